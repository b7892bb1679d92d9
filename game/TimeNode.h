// TimeNode: a remaining time, counted down against the wall clock (timeWithSec), shown as
// seconds, minutes:seconds or hours:minutes:seconds, either drawn from a glyph strip
// (image mode) or as a label child with tag 100 (text mode). When the time is up, the
// countdown calls a global script function by name.
//
// Image mode strip (setImgInfo): `count` equally wide glyphs; the first twelve are "1" to
// "9", "0", ":" and "/". Built once; later loads are ignored; without glyphs nothing is
// drawn. Paths are relative resource paths, resolved through TzPath.
//
// Formats (TimeFormatType): 0 seconds ("90"), 1 minutes:seconds ("01:30" in text mode,
// "001:30" in image mode), 2 hours:minutes:seconds ("01:02:05"); other values leave the
// text as it was.
//
// Units: the advance and glyph tiles are in pixels of the node's space (TzTile), sizes in
// points. The node has no runtime class record of its own (it answers classTzNode).
// Ownership: the factories return auto-released nodes; the glyph tiles are owned. Main
// thread only.
#pragma once

#include <map>

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"

namespace TzEngine {

class TzTile;

class TimeNode : public TzNode {
public:
    // Tag of the label child of a text-mode node.
    static constexpr int kLabelTag = 100;

    // Image mode; null when init fails.
    static TimeNode* createImgTime();
    // Text mode: a label "00:00" in `font` (null: the default font) and `size` (handed to
    // the label as it is), tinted with `colour` (null: white); the node takes its size.
    // Null when the label cannot be made.
    static TimeNode* createTextTime(const char* font = nullptr, float size = 12,
                                    const engine::Color4B* colour = nullptr);

    TimeNode();
    ~TimeNode() override;

    bool init() override;

    // Builds the strip (nothing for a null path, a count below 1, existing glyphs or a
    // file that is not found or does not load), then sizes the node to the current text.
    void setImgInfo(const char* path, int count);
    // Starts the time from now: seconds + 60 minutes + 3600 hours; formats it.
    void setTime(int seconds, int minutes, int hours);
    void setTimeFromat(unsigned char format);
    // Restarts the tick: every 1.0 s the time is formatted again; on the tick whose
    // formatting finds no time left (or on the first one when none was left), the tick
    // stops and the callback runs.
    void countDown();
    // Name of a global script function; null leaves it unchanged.
    void setLuaCallback(const char* name);
    // The node whose callback is running, null outside a callback.
    static TimeNode* getcurTimeNode();

    const char* getText() const { return m_strText.getData(); }
    bool getIsTextMode() const { return m_bTextMode; }
    // Seconds to run from the start time; 0 once a formatting found none left.
    unsigned int getTotal() const { return m_uTotal; }
    unsigned glyphCount() const { return unsigned(m_glyphs.size()); }

    void draw() override;

    void countDownTick(float dt);

private:
    void formatTime();

    TzString m_strText;
    std::map<char, TzTile*> m_glyphs;  // owned tiles
    int m_nPer = 0;
    TzString m_strCallback;
    bool m_bTextMode = false;
    unsigned char m_ucFormat = 0;
    unsigned int m_uTotal = 0;
    int64_t m_nStartTime = 0;  // timeWithSec() at setTime
};

}  // namespace TzEngine
