#include "script/GlobalFunctions.h"

#include <cstring>
#include <vector>

#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TextPaser.h"
#include "core/TzFile.h"
#include "ui/Game/src/TzTextBox.h"
#include "ui/Game/src/TzNode.h"
#include "app/GameScene.h"
#include "app/DisplayScale.h"
#include "app/JavaBridge.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/actionLabel.h"
#include "net/TzHttpProcessor.h"

namespace TzEngine {

engine::Color4B colorWhite() {
    return {255, 255, 255, 255};
}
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
int gX(int v) {
    return v;
}
int gY(int v) {
    return v;
}

GameScene* gGS() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getTag() != GameScene::kGameSceneTag) return nullptr;
    return static_cast<GameScene*>(scene);
}

namespace {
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

void setPos(TzNode* node, int x, int y) {
    if (node) node->setPosition(float(x), float(y));
}

void setSize(TzNode* node, int width, int height) {
    if (node) node->setContentSize(engine::Size(float(width), float(height)));
}

void setAP(TzNode* node, float x, float y) {
    if (node) node->setAnchorPoint(engine::Point(x, y));
}

engine::Size getNSzie(TzNode* node) {
    return node ? node->getContentSize() : engine::Size();
}

engine::Point getPos(TzNode* node) {
    return node ? node->getPosition() : engine::Point();
}

void centerToNode(TzNode* parent, TzNode* child) {
    if (!parent || !child) return;
    const engine::Size size = parent->getContentSize();
    child->setAnchorPoint(engine::Point(0.5f, 0.5f));
    child->setPosition(float(int(size.width / 2)), float(int(size.height / 2)));
}

TzNode* uiByStrAPare(const char* path, TzNode* start) {
    TzNode* node = start;
    if (!path || !*path) return node;
    const char* part = path;
    while (true) {
        const char* end = std::strchr(part, '_');
        int tag = TzString(part, end ? int(end - part) : int(std::strlen(part))).toInt();
        if (tag == -1) return nullptr;
        if (node) {
            node = node->getChildByTag(tag);
            if (!node) return nullptr;
        }
        if (!end) return node;
        part = end + 1;
    }
}

void moveTo(TzNode* node, int x, int y, float duration) {
    if (node) node->runAction(engine::MoveTo::create(duration, engine::Point(float(x), float(y))));
}

TzAnimationNode* getAniNode(int group, int index, float value, bool flag) {
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(group, index, 0);
    if (!animation) return nullptr;
    if (value != 0) animation->setSpeed(value);
    if (flag) animation->setFlipX(true);
    return TzAnimationNode::nodeWithAnimation(animation);
}

namespace {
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

TzTextBox* createTextBoxWithParser(int width, int height, const char* font) {
    return textBoxWithParser(width, height, font, ::getFontSize(12));
}
void requestFromWeb(const char* url) {
    TzHttpProcessor::getSingleton()->requestFromWeb(url);
}
void showMsg(const char* text) {
    if (!text) return;
    actionLabel* label = actionLabel::createActionText("", ::getDefaultFontName(), 20);
    if (!label) return;
    label->setText(text);
    label->setColor(engine::Color4B(255, 0, 0, 255));
    TzNode* layer = gGTL();
    if (!layer) return;  // the auto-released label is dropped
    centerToNode(layer, label);
    layer->addChild(label);
    label->showActionUp();
}

void openUrl(const char* url) {
    AndroidOpenUrl(url);
}

bool isFileExists(const char* path) {
    return path && TzFile::isFileExists(path);
}

void deleteFile(const char* path) {
    if (path) TzFile::deleteFile(path);
}

int luaAnd(int a, int b) {
    return a & b;
}
int luaOr(int a, int b) {
    return a | b;
}

bool isEqualStr(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

TzString getRealText(const char* text) {
    return TzString(text ? text : "");
}

bool isANULLXml(xmlNodePtr node) {
    return node == nullptr;
}

void luaLog(const char* text) {
    if (text) engine::log("%s", text);
}

long timeWithSec() {
    return long(engine::Clock::nowMicros() / 1000000);
}

long timeWithUsec() {
    return long(engine::Clock::nowMicros() % 1000000);
}

int32_t timeWithMsec() {
    // One clock read: seconds and microseconds read apart could straddle a second and step
    // back by one. The unsigned cast wraps at 32 bits; the signed one gives the value.
    return int32_t(uint32_t(uint64_t(engine::Clock::nowMicros() / 1000)));
}

}  // namespace TzEngine
