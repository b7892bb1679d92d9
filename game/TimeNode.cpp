/*
 * Turns a stored total and a start time into display text and draws it with picture glyphs or
 * hands it to a label. setTime fixes both numbers; formatTime works out what is left from the
 * clock, so a late or lost tick cannot make the display drift. A total of 0 is the sign that time
 * is up: formatTime sets it, and countDownTick reads it to stop the timer and call the script. In
 * image mode draw reads the text by itself on each frame, while in text mode formatTime pushes it
 * into the label.
 */
#include "game/TimeNode.h"

#include <cstdio>
#include <cstdint>

#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/base/Numbers.h"
#include "engine/base/Redraw.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "core/TzTime.h"

namespace TzEngine {

namespace {

// Set only while a callback runs, so that a script function called by name can ask which node
// called it.
TimeNode* s_pCurrentTimeNode = nullptr;

}  // namespace

TimeNode* TimeNode::createImgTime() {
    TimeNode* node = new TimeNode();
    node->autorelease();
    // The node is already in the release pool here, so a failed init needs no delete.
    return node->init() ? node : nullptr;
}

TimeNode* TimeNode::createTextTime(const char* font, float size, const engine::Color4B* colour) {
    TimeNode* node = new TimeNode();
    node->autorelease();
    if (!node->init()) return nullptr;
    node->m_bTextMode = true;
    TzLabel* label =
        TzLabel::labelWithStringFont("00:00", font ? font : getDefaultFontName(), size);
    if (!label) return nullptr;
    label->setColor(colour ? *colour : engine::Color4B(255, 255, 255, 255));
    // formatTime finds the label again through this tag.
    node->addChild(label, 0, kLabelTag);
    node->setContentSize(label->getContentSize());
    return node;
}

TimeNode::TimeNode() = default;

TimeNode::~TimeNode() {
    // Keeps getcurTimeNode from returning a dead node.
    if (s_pCurrentTimeNode == this) s_pCurrentTimeNode = nullptr;
    for (auto& glyph : m_glyphs) delete glyph.second;
}

bool TimeNode::init() {
    return TzNode::init();
}

TimeNode* TimeNode::getcurTimeNode() {
    return s_pCurrentTimeNode;
}

void TimeNode::setImgInfo(const char* path, int count) {
    if (!path || count < 1 || !m_glyphs.empty()) return;
    const std::unique_ptr<TzString> resolved = findPicture("TimeNode", path);
    if (!resolved) return;
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(resolved->getData());
    if (!texture) return;
    const float f = engine::Director::shared().getContentScaleFactor();
    const engine::Size strip = texture->contentSize();
    // Whole points only: a strip 125 wide with 12 glyphs gives w = 10, and the last 5 points go
    // unused.
    const int w = int(strip.width) / count;
    const float stripHeight = strip.height;
    // Glyphs are placed in pixels: on a dense screen a glyph is w points, w x f pixels, wide.
    m_nPer = int(w * f);
    static const char kChars[12] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', ':', '/'};
    for (int i = 0; i < count && i < 12; ++i) {
        m_glyphs[kChars[i]] =
            makePictureTile(texture, engine::Rect(float(i * w), 0, float(w), stripHeight));
    }
    // formatTime does not resize an image-mode node, so the text present now decides the width:
    // "001:30" with w = 10 gives 60.
    setContentSize(engine::Size(float(m_strText.length() * w), stripHeight));
}

void TimeNode::setTime(int seconds, int minutes, int hours) {
    // Summed wide: each part may be anything a script passes. A total below 0 is up at once.
    m_uTotal =
        engine::clampTo<unsigned>(int64_t(seconds) + 60 * int64_t(minutes) + 3600 * int64_t(hours));
    // Must come before formatTime, which measures the elapsed time from it.
    m_nStartTime = timeWithSec();
    formatTime();
}

// The text itself changes at the next formatTime, not here.
void TimeNode::setTimeFromat(unsigned char format) {
    engine::setDrawn(m_ucFormat, format);
}

void TimeNode::setLuaCallback(const char* name) {
    if (name) m_strCallback = name;
}

void TimeNode::formatTime() {
    const int64_t now = timeWithSec();
    const int64_t elapsed = now - m_nStartTime;
    int64_t remaining = 0;
    // With a total of 90 started at 1000, the clock at 1030 leaves 60; from 1090 on the total
    // drops to 0.
    if (int64_t(m_uTotal) <= elapsed) {
        m_uTotal = 0;
    } else {
        remaining = int64_t(m_uTotal) + m_nStartTime - now;
    }
    // The unsigned total can exceed the largest int, so the value is capped before it is printed.
    const int r = engine::clampTo<int>(remaining);
    char text[64];
    // Minutes are not wrapped in format 1: 3725 seconds give "62:05" in text mode, "062:05" in
    // image mode, and "01:02:05" in format 2.
    switch (m_ucFormat) {
        case 0:
            std::snprintf(text, sizeof text, "%d", r);
            break;
        case 1:
            std::snprintf(text, sizeof text, m_bTextMode ? "%02d:%02d" : "%03d:%02d", r / 60,
                          r % 60);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", r / 3600, (r % 3600) / 60, r % 60);
            break;
        default:
            return;
    }
    m_strText = text;
    engine::requestRedraw();
    if (!m_bTextMode) return;
    if (TzLabel* label = dynamic_cast<TzLabel*>(getChildByTag(kLabelTag))) {
        label->setText(text);
        setContentSize(label->getContentSize());
    }
}

// Leaves the total and start time alone, so seconds that passed since setTime already count.
void TimeNode::countDown() {
    unschedule(schedule_selector(TimeNode::countDownTick));
    schedule(schedule_selector(TimeNode::countDownTick), 1.0f);
}

void TimeNode::countDownTick(float) {
    // The tick that shows the last second gone calls back: a 45 s countdown ends at 45 s.
    if (m_uTotal != 0) formatTime();
    // Tested again because formatTime may just have cleared the total.
    if (m_uTotal != 0) return;
    // Stopped before the callback, so a countDown() made by the script stays in force.
    unschedule(schedule_selector(TimeNode::countDownTick));
    if (m_strCallback.isEmpty()) return;
    // The callback may drop the last other reference to this node.
    TimeNode* previous = s_pCurrentTimeNode;
    s_pCurrentTimeNode = this;
    engine::callGlobalFunction(this, m_strCallback.str().c_str());
    // Putting back the earlier node, not null, keeps nested callbacks right.
    s_pCurrentTimeNode = previous;
}

void TimeNode::draw() {
    TzNode::draw();
    if (m_bTextMode || m_glyphs.empty()) return;
    for (int i = 0; i < m_strText.length(); ++i) {
        auto it = m_glyphs.find(m_strText[i]);
        // A character without a glyph still takes up its column, such as ":" with a strip of ten
        // glyphs.
        if (it == m_glyphs.end()) continue;
        it->second->setPosition(engine::Point(float(m_nPer * i), 0));
        it->second->draw();
    }
}

}  // namespace TzEngine
