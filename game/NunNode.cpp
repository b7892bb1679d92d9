/*
 * Cuts a strip image into equal cells, keeps one tile per character in a map, and draws a stored
 * text by looking up each character and placing its tile at index times advance. Two loaders can
 * fill the map, and each returns early once it holds tiles. Numbers are formatted and then handled
 * as text, and the countdown tick takes the same path. Load the strip before setting the text,
 * because the content size is computed only when text is set while tiles exist.
 */
#include "game/NunNode.h"

#include <string>

#include "ui/Game/src/TzPictureTile.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

namespace {

constexpr int kMaxImgType = 8;

engine::Texture2D* loadStrip(const char* relativePath) {
    const std::unique_ptr<TzString> path = findPicture("NunNode", relativePath);
    return path ? loadPictureImage("NunNode", path->getData()) : nullptr;
}

}  // namespace

NunNode* NunNode::create() {
    NunNode* node = new NunNode();
    node->autorelease();
    // The node is already autoreleased here, so a failed init needs no delete.
    return node->init() ? node : nullptr;
}

NunNode::NunNode() = default;

NunNode::~NunNode() {
    clearGlyphs();
}

bool NunNode::init() {
    return TzNode::init();
}

void NunNode::clearGlyphs() {
    for (auto& glyph : m_glyphs) delete glyph.second;
    m_glyphs.clear();
}

void NunNode::setImgType(int type) {
    if (m_nImgType > 0 || type > kMaxImgType || type < 0) return;
    m_nImgType = type;
    const std::string path = "img/num/num0" + std::to_string(type) + ".png";
    setImgPath(path.c_str());
}

void NunNode::setImgPath(const char* path) {
    if (!path || !m_glyphs.empty()) return;
    engine::Texture2D* texture = loadStrip(path);
    if (!texture) return;
    const float f = engine::Director::shared().getContentScaleFactor();
    const engine::Size strip = texture->contentSize();
    // Integer division drops the remainder: a strip 125 wide gives cells of 10 and leaves the last
    // 5 unused.
    const int w = int(strip.width) / 12;
    m_nPer = int(w * f);
    // Characters "1".."9", "0", ",", "/": the strip's order.
    static const char kChars[12] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', ',', '/'};
    for (int i = 0; i < 12; ++i) {
        m_glyphs[kChars[i]] =
            makePictureTile(texture, engine::Rect(float(w * i), 0, float(w), strip.height));
    }
}

void NunNode::setDictionary(const char* text) {
    if (text) m_strDictionary = text;
}

void NunNode::setImgPathEx(const char* path) {
    if (path) m_strImgPathEx = path;
}

void NunNode::bulid() {
    // Requiring a non-empty dictionary also keeps the division by count below from dividing by
    // zero.
    if (m_strDictionary.isEmpty() || m_strImgPathEx.isEmpty() || !m_glyphs.empty()) return;
    engine::Texture2D* texture = loadStrip(m_strImgPathEx.getData());
    if (!texture) return;
    const float f = engine::Director::shared().getContentScaleFactor();
    const int count = m_strDictionary.length();
    const engine::Size strip = texture->contentSize();
    const int w = int(strip.width) / count;
    // Glyphs are placed in pixels: on a dense screen a glyph is w points, w x f pixels, wide.
    m_nPer = int(w * f);
    for (int i = 0; i < count; ++i) {
        const char c = m_strDictionary[i];
        // Skipping also avoids overwriting an owned tile pointer. The cell index still advances,
        // so in "001" the "1" is cut from cell 2.
        if (m_glyphs.count(c)) continue;  // a repeated character keeps its first glyph
        m_glyphs[c] =
            makePictureTile(texture, engine::Rect(float(i * w), 0, float(w), strip.height));
    }
}

void NunNode::setPer(int advance) {
    engine::setDrawn(m_nPer, advance);
}

void NunNode::setTextNum(const char* text) {
    m_strText = text ? text : "";
    engine::requestRedraw();
    if (m_glyphs.empty()) return;
    const float f = engine::Director::shared().getContentScaleFactor();
    const engine::Rect glyph = m_glyphs.begin()->second->getFrameRect();
    // Uses the glyph width, not the advance, so setPer does not affect the size. Five characters
    // 20 pixels wide at scale 2 give 50 points.
    setContentSize(engine::Size(glyph.size.width * m_strText.length() / f, glyph.size.height / f));
}

TzString NunNode::formatNumber(unsigned int n) {
    const std::string digits = std::to_string(n);
    std::string shown;
    int taken = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        shown.insert(shown.begin(), *it);
        // A comma follows every third digit from the right, so 123456 becomes ",123,456" and the
        // leading comma is erased below.
        if (++taken % 3 == 0) shown.insert(shown.begin(), ',');
    }
    if (shown.size() == 1) shown.insert(shown.begin(), '0');
    if (!shown.empty() && shown[0] == ',') shown.erase(0, 1);
    return TzString(shown);
}

void NunNode::setNum(unsigned int n) {
    m_uNum = n;
    setTextNum(formatNumber(n).getData());
}

void NunNode::countDown() {
    unschedule(schedule_selector(NunNode::countDownTick));
    schedule(schedule_selector(NunNode::countDownTick), 1.0f);
}

void NunNode::countDownTick(float) {
    // The test keeps the unsigned number from wrapping below 0. From 2, ticks show 1 and 0, and
    // the third only stops the timer.
    if (m_uNum > 0) {
        setNum(m_uNum - 1);
    } else {
        unschedule(schedule_selector(NunNode::countDownTick));
    }
}

void NunNode::draw() {
    TzNode::draw();
    if (m_glyphs.empty()) return;
    for (int i = 0; i < m_strText.length(); ++i) {
        auto it = m_glyphs.find(m_strText[i]);
        if (it == m_glyphs.end()) continue;
        // Repeated characters share one tile, so it must be moved and drawn before the next
        // character. A character without a tile leaves a gap.
        it->second->setPosition(engine::Point(float(m_nPer * i), 0));
        it->second->draw();
    }
}

}  // namespace TzEngine
