/*
 * Free helper functions for colours, display settings, the root layers, text boxes, messages,
 * files and small text and bit tests. The installed url opener is the only variable kept here; the
 * rest works on its arguments or on engine and toolkit objects. The layer getters start from gGS()
 * and showMsg() from gGTL(), so they return null, or show nothing, unless a GameScene is running.
 */
#include "script/GlobalFunctions.h"

#include <cstring>
#include <utility>

#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TextPaser.h"
#include "core/TzFile.h"
#include "ui/Game/src/TzTextBox.h"
#include "ui/Game/src/TzNode.h"
#include "ui/Game/src/TzNodeGeometry.h"
#include "ui/Game/src/TzUiConstants.h"
#include "script/GameScene.h"
#include "ui/Game/src/DisplayScale.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "game/actionLabel.h"
#include "net/TzHttpProcessor.h"

namespace TzEngine {

engine::Color4B colorWhite() {
    return {255, 255, 255, 255};
}
// Translucent: alpha 160 of 255 is about 63 percent opaque.
engine::Color4B colorBlack() {
    return {0, 0, 0, 160};
}
engine::Color4B colorRed() {
    return {255, 0, 0, 255};
}
engine::Color4B colorGreen() {
    return {60, 255, 0, 255};
}
engine::Color4B colorSkyBlue() {
    return {0, 252, 255, 255};
}
// Translucent too: alpha 123 of 255 is about 48 percent.
engine::Color4B colorOrange() {
    return {255, 132, 0, 123};
}
engine::Color4B colorYellow() {
    return {255, 252, 0, 255};
}
engine::Color4B colorPurple() {
    return {228, 0, 255, 255};
}
engine::Color4B colorBlue() {
    return {165, 177, 191, 255};
}
engine::Color4B colorDeepBlue() {
    return {0, 132, 255, 255};
}
engine::Color4B colorLightYellow() {
    return {186, 155, 96, 255};
}
engine::Color4B colorGray() {
    return {134, 134, 134, 255};
}
engine::Color4B colorTransparent() {
    return {255, 255, 255, 0};
}

int gWndWidth() {
    return ENGINE_DESIGN_WIDTH;
}
int gWndHeight() {
    return ENGINE_DESIGN_HEIGHT;
}
// No scaling is applied here or in gY(): gX(100) is 100.
int gX(int v) {
    return v;
}
int gY(int v) {
    return v;
}

void gSetDisplayPolicy(int policy) {
    engine::View& view = engine::View::shared();
    switch (policy) {
        case EnumDisplayLetterbox:
            view.setPolicy(engine::View::Policy::Letterbox);
            break;
        case EnumDisplayFill:
            view.setPolicy(engine::View::Policy::Fill);
            break;
        default:
            engine::logWarning("gSetDisplayPolicy: unknown policy %d, kept", policy);
            return;
    }
}

// Any policy other than Fill is reported as letterbox.
int gGetDisplayPolicy() {
    return engine::View::shared().getPolicy() == engine::View::Policy::Fill ? EnumDisplayFill
                                                                            : EnumDisplayLetterbox;
}

void gSetBarColor(engine::Color4B colour) {
    engine::View::shared().setBarColor(colour);
}

engine::Rect gVisibleRect() {
    return engine::Director::shared().getVisibleRect();
}

engine::Rect gSafeRect() {
    return engine::Director::shared().getSafeRect();
}

GameScene* gGS() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // The tag is what makes the static_cast below valid, so no scene of another class may carry
    // kGameSceneTag.
    if (!scene || scene->getTag() != GameScene::kGameSceneTag) return nullptr;
    return static_cast<GameScene*>(scene);
}

namespace {
// Looks the layer up again on each call instead of keeping a pointer, so the result belongs to the
// scene running now. Null when that scene has no UI node or no child with the tag.
TzNode* rootLayer(int tag) {
    GameScene* scene = gGS();
    if (!scene || !scene->getUINode()) return nullptr;
    return scene->getUINode()->getChildByTag(tag);
}
}  // namespace

TzNode* gGBL() {
    return rootLayer(GameScene::kBottomLayerTag);
}
TzNode* gGML() {
    return rootLayer(GameScene::kMiddleLayerTag);
}
TzNode* gGTL() {
    return rootLayer(GameScene::kTopLayerTag);
}

TzAnimationNode* getAniNode(int group, int index, float value, bool flag) {
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(group, index, 0);
    if (!animation) return nullptr;
    // A value of 0 means "keep the speed the animation came with", so it cannot be used to ask for
    // speed 0.
    if (value != 0) animation->setSpeed(value);
    if (flag) animation->setFlipX(true);
    return TzAnimationNode::nodeWithAnimation(animation);
}

namespace {
// Width and height must not be negative: the unsigned cast would wrap -1 to a huge size. All boxes
// made here share the one TextPaser as their parser.
TzTextBox* textBoxWithParser(int width, int height, const char* font, float size) {
    TzTextBox* box = TzTextBox::boxWithWidthHeightFont(unsigned(width), unsigned(height),
                                                       font ? font : ::getDefaultFontName(), size);
    if (box) box->setParserDelegate(TextPaser::getSingleton());
    return box;
}
}  // namespace

TzTextBox* createTextBoxWithParser(int width, int height, const char* font, int size) {
    return textBoxWithParser(width, height, font, float(size));
}

// The default size goes through ::getFontSize(), whereas a size passed to the overload above is
// used as given.
TzTextBox* createTextBoxWithParser(int width, int height, const char* font) {
    return textBoxWithParser(width, height, font, ::getFontSize(12));
}
void requestFromWeb(const char* url) {
    TzHttpProcessor::getSingleton()->requestFromWeb(url);
}
// Also receives the texts of failed replies, as GameScene's constructor installs it as their sink.
// Null text is ignored, but an empty text still makes a label.
void showMsg(const char* text) {
    if (!text) return;
    actionLabel* label = actionLabel::createActionText("", ::getDefaultFontName(), 20);
    if (!label) return;
    label->setText(text);
    label->setColor(engine::Color4B(255, 0, 0, 255));
    TzNode* layer = gGTL();
    if (!layer) return;  // the auto-released label is dropped
    // Centred before it is added, so the upward action started last begins from the middle of the
    // top layer.
    centerToNode(layer, label);
    layer->addChild(label);
    label->showActionUp();
}

namespace {
UrlOpener g_urlOpener = nullptr;
}  // namespace

void openUrl(const char* url) {
    if (!url) return;
    if (g_urlOpener)
        g_urlOpener(url);
    else
        engine::logWarning("openUrl: no url opener installed, not opening %s", url);
}

// Returns the opener that was installed before, so a caller can put it back later. Passing null
// removes the opener, after which openUrl() only logs a warning.
UrlOpener setUrlOpener(UrlOpener opener) {
    return std::exchange(g_urlOpener, opener);
}

bool isFileExists(const char* path) {
    return path && TzFile::isFileExists(path);
}

void deleteFile(const char* path) {
    if (path) TzFile::deleteFile(path);
}

// Bitwise, not logical: luaAnd(6, 3) is 2 and luaOr(6, 3) is 7.
int luaAnd(int a, int b) {
    return a & b;
}
int luaOr(int a, int b) {
    return a | b;
}

// Compares bytes, so case matters. A null equals nothing, not even another null.
bool isEqualStr(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

TzString getRealText(const char* text) {
    return TzString(text ? text : "");
}

// Tests the pointer alone: an existing node without content gives false.
bool isANULLXml(xmlNodePtr node) {
    return node == nullptr;
}

void luaLog(const char* text) {
    // The text is passed as an argument, not as the format, so a "%" in it is printed as it
    // stands.
    if (text) engine::log("%s", text);
}

}  // namespace TzEngine
