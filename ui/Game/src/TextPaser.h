// TextPaser: the rich-text markup codec, and the parser delegate of text boxes.
//
// Markup (bytes; UTF-8 passes through untouched):
//   "#l"               line break: the string is split into segments at every "#l", and
//                      every segment, the last included, ends with a line break;
//   "#t(text)$"        a text run in the current colour; without ")$" after the "#" the
//                      first ")" closes it, so ")" may appear inside only with ")$";
//   "#c(n)"            the colour of the following runs of the segment: index n & 0xFF of
//                      the colour table (getColorByIndex); each segment starts at index 0;
//   "#i(path)"         an inline image;
//   "#b(fields)"       an inline button from "path[...]", "id[...]", "name[...]",
//                      "col[...]" (any order; a title wins over a path); no field: the body
//                      is plain text;
//   "#a(group_index)"  an inline frame animation; any other shape is plain text;
// everything else, malformed commands included, is plain text. A command needs more than
// five bytes left in the segment from its "#" and a "(" as its third byte.
//
// parserText() is the pure scan (segment -> item list); bulidPaserText() replays the list as
// calls on a TzText; parser() does both for a whole string. Nothing ever fails: whatever is
// not a well-formed command is shown as text.
//
// Ownership: getSingleton() makes the one parser on first use and keeps it for the life of
// the process. Main thread only; parsing is not reentrant (one shared item list).
#pragma once

#include <map>
#include <vector>

#include "ui/Game/src/TzTextParserDelegate.h"
#include "core/TzString.h"
#include "engine/base/Color.h"

namespace TzEngine {

class TzText;

// One parsed item, copied by value into the item list. String setters ignore null.
class parserData {
public:
    enum Type : unsigned char {
        kButton = 0,
        kImage = 1,
        kText = 2,
        kAnimation = 3,
        kColour = 4,
        kNothing = 5,
    };

    parserData() = default;

    // Back to type 5 (nothing), empty strings, zero numbers.
    void reSet() { *this = parserData(); }

    unsigned char getType() const { return m_type; }
    void setType(unsigned char type) { m_type = type; }
    const TzString& getName() const { return m_name; }
    void setName(const char* name) {
        if (name) m_name = name;
    }
    void setName(const TzString& name) { m_name = name; }
    const TzString& getText() const { return m_text; }
    void setText(const char* text) {
        if (text) m_text = text;
    }
    void setText(const TzString& text) { m_text = text; }
    const TzString& getPath() const { return m_path; }
    void setPath(const char* path) {
        if (path) m_path = path;
    }
    void setPath(const TzString& path) { m_path = path; }
    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    int getGroub() const { return m_groub; }
    void setGroub(int group) { m_groub = group; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    unsigned char getCol() const { return m_col; }
    void setCol(unsigned char col) { m_col = col; }

private:
    unsigned char m_type = kNothing;
    TzString m_name;          // button title
    TzString m_text;          // text of a text item
    TzString m_path;          // image file of an image or image button
    int m_id = 0;             // button id, the button's script content (4 bytes, machine order)
    int m_groub = 0;          // animation group
    int m_index = 0;          // animation index
    unsigned char m_col = 0;  // colour index of a colour item or button title
};

class TextPaser : public TzTextParserDelegate {
public:
    static TextPaser* getSingleton();

    // Parses `markup` and appends it to `text`; nothing when either is null. Does not clear.
    void parser(TzText* text, const char* markup);

    // Each is parser(box's text control, markup).
    void setText(TzTextBox* box, const char* text) override;
    void addText(TzTextBox* box, const char* text) override;
    void addLine(TzTextBox* box, const char* text) override;
    // Does nothing.
    void onScriptButtonClicked(TzButton* button) override {}

    // The scan of one segment (no "#l" inside): replaces the item list.
    void parserText(const TzString& segment);
    // Replays the item list on `text`, starting in colour 0.
    void bulidPaserText(TzText* text);
    const std::vector<parserData>& getItemList() const { return m_items; }

    // The table's colour, or opaque white for an index not in the table.
    engine::Color4B getColorByIndex(int index) const;

private:
    TextPaser();
    ~TextPaser() override = default;

    // What starts at p: a command letter whose routine runs from p, kItemMade when the
    // item was made here (p moved on), or kErrorPath.
    int getNextCmd(const TzString& segment, int& p, parserData& item);
    void getText(const TzString& segment, int& p, parserData& item);
    void getButton(const TzString& segment, int& p, parserData& item);
    void getImage(const TzString& segment, int& p, parserData& item);
    void getColor(const TzString& segment, int& p, parserData& item);
    void getAni(const TzString& segment, int& p, parserData& item);
    void getEerrorCmd(const TzString& segment, int& p, parserData& item);
    void loadColor();

    std::vector<parserData> m_items;
    std::map<int, engine::Color4B> m_colours;
};

}  // namespace TzEngine
