// Global functions of the script API (also called from native code): the root scene's
// layers, colours, construction helpers, files, text, numbers and logging. The node
// geometry helpers the scripts see with them are the toolkit's (ui/Game/src/TzNodeGeometry.h).
#pragma once

#include "core/TzString.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

struct _xmlNode;
typedef _xmlNode* xmlNodePtr;
class GameScene;

namespace TzEngine {

class TzNode;
class TzAnimationNode;
class TzTextBox;

engine::Color4B colorWhite();
engine::Color4B colorBlack();  // alpha 160
engine::Color4B colorRed();
engine::Color4B colorGreen();
engine::Color4B colorSkyBlue();
engine::Color4B colorOrange();  // alpha 123
engine::Color4B colorYellow();
engine::Color4B colorPurple();
engine::Color4B colorBlue();
engine::Color4B colorDeepBlue();
engine::Color4B colorLightYellow();
engine::Color4B colorGray();
engine::Color4B colorTransparent();

// Design size: 800 and 480.
int gWndWidth();
int gWndHeight();
// The display policy, an EnumDisplayPolicy; another value is refused (logged). The change
// shows from the next frame, touches follow at once.
void gSetDisplayPolicy(int policy);
int gGetDisplayPolicy();
// The colour of the bars beside a letterboxed design (black by default).
void gSetBarColor(engine::Color4B colour);
// What the screen shows, in design points (y up, origin at the design's bottom-left): the
// design area when letterboxed, more of the world when filled. The safe rectangle is that
// less the screen's cut-outs and rounded corners (the platform's insets).
engine::Rect gVisibleRect();
engine::Rect gSafeRect();
// The running scene when it is the root scene (tag 8888888), else null.
GameScene* gGS();
// The root scene's bottom, middle and top layer (tags 1, 2, 3 on its UI node), or null.
TzNode* gGBL();
TzNode* gGML();
TzNode* gGTL();
int gX(int v);
int gY(int v);

// Frame animation `group`/`index` in an animation node; null when there is none.
TzAnimationNode* getAniNode(int group, int index, float value = 0, bool flag = false);
// A null font is the default font name, at getFontSize(12).
TzTextBox* createTextBoxWithParser(int width, int height, const char* font);
TzTextBox* createTextBoxWithParser(int width, int height, const char* font, int size);

bool isFileExists(const char* path);
void deleteFile(const char* path);
void requestFromWeb(const char* url);
// Hands the url to the installed opener; a null url is ignored.
void openUrl(const char* url);
// What opens a url on this platform (the application installs the shell's browser at
// launch). Until one is installed, openUrl logs the url it could not open. Returns the
// opener it replaces.
using UrlOpener = void (*)(const char* url);
UrlOpener setUrlOpener(UrlOpener opener);

// Bitwise and / or of the numbers as signed 32-bit integers.
int luaAnd(int a, int b);
int luaOr(int a, int b);
// Byte-for-byte equality; false when either is null.
bool isEqualStr(const char* a, const char* b);
TzString getRealText(const char* text);
bool isANULLXml(xmlNodePtr node);
// Writes the text verbatim as one log line.
void luaLog(const char* text);
// Shows a rising red message on the top layer.
void showMsg(const char* text);

}  // namespace TzEngine
