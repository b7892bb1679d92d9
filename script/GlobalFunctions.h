// Global functions of the script API (also called from native code): the root scene's
// layers, node geometry, colours, construction helpers, files, text, numbers, logging,
// and the time of day on the engine's clock.
//
// Every function that takes a node does nothing (or returns a zero point or size) for a
// null node.
#pragma once

#include <cstdint>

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
// The running scene when it is the root scene (tag 8888888), else null.
GameScene* gGS();
// The root scene's bottom, middle and top layer (tags 1, 2, 3 on its UI node), or null.
TzNode* gGBL();
TzNode* gGML();
TzNode* gGTL();
int gX(int v);
int gY(int v);

void setPos(TzNode* node, int x, int y);
void setSize(TzNode* node, int width, int height);
void setAP(TzNode* node, float x, float y);
engine::Size getNSzie(TzNode* node);
engine::Point getPos(TzNode* node);
// Centres the child on the parent: anchor (0.5, 0.5), position half the parent's size,
// each coordinate truncated to a whole number.
void centerToNode(TzNode* parent, TzNode* child);
// The node at a path of tags joined by "_" below `start` ("3_12": the child tagged 12 of
// the child tagged 3). Null when a child is missing or a tag is -1; `start` for "".
TzNode* uiByStrAPare(const char* path, TzNode* start);
// Runs the engine's move-to action on the node.
void moveTo(TzNode* node, int x, int y, float duration);

// Frame animation `group`/`index` in an animation node; null when there is none.
TzAnimationNode* getAniNode(int group, int index, float value = 0, bool flag = false);
// A null font is the default font name, at getFontSize(12).
TzTextBox* createTextBoxWithParser(int width, int height, const char* font);
TzTextBox* createTextBoxWithParser(int width, int height, const char* font, int size);

bool isFileExists(const char* path);
void deleteFile(const char* path);
void requestFromWeb(const char* url);
void openUrl(const char* url);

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

// The engine clock's time of day: whole seconds, the microseconds part (0-999999), and
// seconds * 1000 + microseconds / 1000 in wrapping signed 32-bit arithmetic (only the
// differences of its values mean something).
long timeWithSec();
long timeWithUsec();
int32_t timeWithMsec();

}  // namespace TzEngine
