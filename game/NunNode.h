// NunNode: a number (with thousands separators), or any text made of a glyph strip's
// characters, drawn one quad per character; it can count the number down once a second.
//
// Glyph strips are one image of equally wide glyphs side by side:
//  - setImgPath: 12 glyphs, "1" to "9", "0", "," and "/";
//  - bulid: one glyph per character of the dictionary (setDictionary, setImgPathEx).
// Paths are relative resource paths, resolved through TzPath. The glyphs are built once;
// later strip loads are ignored. Without glyphs nothing is drawn.
//
// Units: the advance (distance between characters) and the glyph tiles are in pixels of
// the node's space (TzTile); the content size is in points. The node has no runtime class
// record of its own (it answers classTzNode).
// Ownership: create() returns an auto-released node; the glyph tiles are owned. Main thread
// only.
#pragma once

#include <map>

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"

namespace TzEngine {

class TzTile;

class NunNode : public TzNode {
public:
    // New, initialised, auto-released; null when init fails.
    static NunNode* create();

    NunNode();
    ~NunNode() override;

    bool init() override;

    // Types 0 to 8 load "img/num/num0<type>.png" with setImgPath. Ignored once a positive
    // type was set, or for a type above 8 (type 0 leaves the type unset).
    void setImgType(int type);
    int getImgType() const { return m_nImgType; }
    // The 12-glyph strip; nothing for a null path, when glyphs exist, or when the file is
    // not found or does not load. The advance becomes the glyph width in pixels.
    void setImgPath(const char* path);
    // The custom strip's characters (one byte each) and image; null leaves them unchanged.
    void setDictionary(const char* text);
    void setImgPathEx(const char* path);
    // Builds the custom strip when both are set and no glyphs exist; the advance becomes the
    // glyph width.
    void bulid();
    // Distance between characters, pixels.
    void setPer(int advance);
    int getPer() const { return m_nPer; }

    // The text to draw (null: empty). With glyphs, the node's size becomes (glyph width x
    // characters, glyph height) in points, measured on the glyph of the lowest character.
    void setTextNum(const char* text);
    const char* getTextNum() const { return m_strText.getData(); }
    // Stores the number and shows formatNumber(n).
    void setNum(unsigned int n);
    unsigned int getNum() const { return m_uNum; }
    // Restarts the countdown: every 1.0 s the number drops by one and is shown, until it is
    // 0; then the countdown stops.
    void countDown();

    // Decimal with "," between groups of three digits, at least two characters: 0 "00",
    // 7 "07", 1234 "1,234".
    static TzString formatNumber(unsigned int n);

    unsigned glyphCount() const { return unsigned(m_glyphs.size()); }

    void draw() override;

    void countDownTick(float dt);

private:
    void clearGlyphs();

    int m_nImgType = 0;
    TzString m_strText;
    std::map<char, TzTile*> m_glyphs;  // owned tiles
    int m_nPer = 0;
    unsigned int m_uNum = 0;
    TzString m_strDictionary;
    TzString m_strImgPathEx;
};

}  // namespace TzEngine
