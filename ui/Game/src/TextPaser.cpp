// TextPaser, in sections:
//   1. singleton, colour table, entry points
//   2. the scan: getNextCmd and the command routines
//   3. the replay on a TzText
#include "ui/Game/src/TextPaser.h"

#include "ui/Game/src/TzText.h"
#include "ui/Game/src/TzTextBox.h"
#include "core/TzDetectLogObject.h"

namespace TzEngine {

namespace {

// Both values lie above 255, so neither can collide with a command letter, which getNextCmd
// returns as an unsigned byte.
constexpr int kItemMade = 256;
constexpr int kErrorPath = 257;

// The body between the "(" at h + 2 and the terminator e.
TzString bodyOf(const TzString& segment, int h, int e) {
    // Skips "#", the letter and "(": in "#c(12)" h is 0 and e is 5, giving "12". Callers run only
    // after getNextCmd has found "(" at h + 2 and a later ")", so the length is never negative.
    return segment.substr(h + 3, e - (h + 3));
}

}  // namespace

// --- 1. singleton, colour table, entry points ---

TextPaser* TextPaser::getSingleton() {
    // Kept for the life of the process: text boxes hold it as their delegate.
    static TextPaser* instance = new TextPaser();
    return instance;
}

TextPaser::TextPaser() {
    loadColor();
}

void TextPaser::loadColor() {
    m_colours = {
        {0, {60, 255, 0, 255}},  {1, {165, 177, 191, 255}}, {2, {255, 255, 255, 255}},
        {3, {255, 0, 0, 255}},   {4, {134, 134, 134, 255}}, {5, {186, 155, 96, 255}},
        {6, {0, 132, 255, 255}}, {7, {228, 0, 255, 255}},   {8, {255, 252, 0, 255}},
        {9, {255, 132, 0, 123}}, {10, {0, 252, 255, 255}},  {11, {0, 0, 0, 160}},
    };
}

engine::Color4B TextPaser::getColorByIndex(int index) const {
    // Looks up with find, so an unknown index adds no entry to the table.
    const auto found = m_colours.find(index);
    return found == m_colours.end() ? engine::Color4B(255, 255, 255, 255) : found->second;
}

void TextPaser::parser(TzText* text, const char* markup) {
    TZ_TRACE_SCOPE();
    if (!text || !markup) return;
    const TzStringMap segments = TzString(markup).split("#l", true);
    for (const auto& entry : segments) {
        // The scan overwrites the shared item list, so each segment has to be replayed before the
        // next one is scanned.
        parserText(entry.second);
        bulidPaserText(text);
        text->addNormalText("\n", engine::Color4B(255, 255, 255, 255));
    }
}

// The box has already decided whether to clear: all three append.
void TextPaser::setText(TzTextBox* box, const char* text) {
    // Only the box is checked here, because it is dereferenced; parser itself handles a null text.
    if (box) parser(box->getTextControl(), text);
}
void TextPaser::addText(TzTextBox* box, const char* text) {
    if (box) parser(box->getTextControl(), text);
}
void TextPaser::addLine(TzTextBox* box, const char* text) {
    if (box) parser(box->getTextControl(), text);
}

// --- 2. the scan ---

void TextPaser::parserText(const TzString& segment) {
    m_items.clear();
    const int length = segment.length();
    int p = 0;
    // Every routine moves p forward or sets it to -1, which is what ends the loop. "ab#c(3)cd"
    // gives text "ab" (p = 2), colour 3 (p = 7), then text "cd" (p = -1).
    while (p != -1 && p < length) {
        parserData item;
        switch (getNextCmd(segment, p, item)) {
            case kItemMade:
                break;
            case 't':
                getText(segment, p, item);
                break;
            case 'b':
                getButton(segment, p, item);
                break;
            case 'i':
                getImage(segment, p, item);
                break;
            case 'c':
                getColor(segment, p, item);
                break;
            case 'a':
                getAni(segment, p, item);
                break;
            default:
                getEerrorCmd(segment, p, item);
                break;
        }
        if (item.getType() != parserData::kNothing) m_items.push_back(item);
    }
}

int TextPaser::getNextCmd(const TzString& segment, int& p, parserData& item) {
    const int start = p;
    const int h = segment.find("#", start);
    // Any later ")" in the segment counts, even one that belongs to another command. With none
    // left, the whole remainder becomes one text item.
    const bool closed = h != -1 && segment.find(")", h) != -1;
    if (h == -1 || !closed) {
        item.setType(parserData::kText);
        item.setText(segment.substr(start));
        p = -1;
        return kItemMade;
    }
    // Plain text ahead of the "#" is made into an item first and p is left on the "#", where the
    // command routines expect it.
    if (h > start) {
        item.setType(parserData::kText);
        item.setText(segment.substr(start, h - start));
        p = h;
        return kItemMade;
    }
    // The length test comes first so that the third byte exists when it is read. "#c(1)" at the
    // very end of a segment has just 5 bytes and stays text, while "#c(12)" has 6 and passes.
    if (segment.length() - start > 5 && segment[h + 2] == '(')
        return static_cast<unsigned char>(segment[h + 1]);
    return kErrorPath;
}

void TextPaser::getEerrorCmd(const TzString& segment, int& p, parserData& item) {
    // Searching from p + 1 steps over the current "#"; finding it again would leave p in place and
    // the scan would never end.
    const int next = segment.find("#", p + 1);
    item.setType(parserData::kText);
    item.setText(next == -1 ? segment.substr(p) : segment.substr(p, next - p));
    p = next;
}

void TextPaser::getText(const TzString& segment, int& p, parserData& item) {
    const int h = p;
    // In "#t(a(b)c)$" the ")$" is found at 8, so the body is "a(b)c" and the scan resumes at 10.
    int e = segment.find(")$", h);
    int resume;
    if (e != -1) {
        resume = e + 2;
    } else {
        // This search can't fail, since getNextCmd has already seen a ")" after the "#".
        e = segment.find(")", h);
        resume = e + 1;
    }
    item.setType(parserData::kText);
    item.setText(bodyOf(segment, h, e));
    p = resume;
}

void TextPaser::getButton(const TzString& segment, int& p, parserData& item) {
    const int h = p;
    const int e = segment.find(")", h);
    const TzString body = bodyOf(segment, h, e);
    bool found = false;
    // The value of `key`, looked for in the whole body; false when it has no closing "]".
    auto valueOf = [&body](const char* key, int keyLength, TzString& value) {
        // For "id[7]name[Go]" and key "id[", k is 0 and the closing bracket is at 4, so the value
        // is "7". The first occurrence of a key wins.
        const int k = body.find(key);
        if (k == -1) return false;
        const int close = body.find("]", k + keyLength);
        if (close == -1) return false;
        value = body.substr(k + keyLength, close - (k + keyLength));
        return true;
    };
    TzString value;
    // One field is enough to make a button. Fields that are absent keep the item's defaults, so a
    // button without "id[...]" carries id 0.
    if (valueOf("path[", 5, value)) item.setPath(value), found = true;
    if (valueOf("id[", 3, value)) item.setId(value.toInt()), found = true;
    if (valueOf("name[", 5, value)) item.setName(value), found = true;
    if (valueOf("col[", 4, value))
        item.setCol(static_cast<unsigned char>(value.toInt() & 0xFF)), found = true;
    if (found) {
        item.setType(parserData::kButton);
    } else {
        item.setType(parserData::kText);
        item.setText(body);
    }
    p = e + 1;
}

void TextPaser::getImage(const TzString& segment, int& p, parserData& item) {
    const int e = segment.find(")", p);
    item.setType(parserData::kImage);
    item.setPath(bodyOf(segment, p, e));
    p = e + 1;
}

void TextPaser::getColor(const TzString& segment, int& p, parserData& item) {
    const int e = segment.find(")", p);
    // The colour becomes an item of its own and takes effect during the replay, at its place among
    // the text runs.
    item.setType(parserData::kColour);
    // The mask keeps the low byte, so 257 selects index 1.
    item.setCol(static_cast<unsigned char>(bodyOf(segment, p, e).toInt() & 0xFF));
    p = e + 1;
}

void TextPaser::getAni(const TzString& segment, int& p, parserData& item) {
    const int e = segment.find(")", p);
    const TzString body = bodyOf(segment, p, e);
    const TzStringMap parts = body.split("_", true);
    // "3_12" splits into group 3 and index 12. The count is checked before at(), which throws on a
    // missing key.
    if (parts.size() == 2) {
        item.setType(parserData::kAnimation);
        item.setGroub(parts.at(0).toInt());
        item.setIndex(parts.at(1).toInt());
    } else {
        item.setType(parserData::kText);
        item.setText(body);
    }
    p = e + 1;
}

// --- 3. the replay ---

void TextPaser::bulidPaserText(TzText* text) {
    if (!text) return;
    // A local variable, so a colour set in one segment doesn't carry over to the next.
    engine::Color4B colour = getColorByIndex(0);
    for (const parserData& item : m_items) {
        switch (item.getType()) {
            case parserData::kButton: {
                // Copied to a local because the button calls take the id as an address and a byte
                // count.
                const int id = item.getId();
                // The title is tried before the path. A button with neither, such as one with just
                // an id, adds nothing to the text.
                if (!item.getName().isEmpty())
                    text->addTextButton(item.getName().getData(), getColorByIndex(item.getCol()),
                                        &id, sizeof id);
                else if (!item.getPath().isEmpty())
                    text->addImageButton(item.getPath().getData(), &id, sizeof id);
                break;
            }
            case parserData::kImage:
                if (!item.getPath().isEmpty()) text->addNormalImage(item.getPath().getData());
                break;
            case parserData::kText:
                if (!item.getText().isEmpty())
                    text->addNormalText(item.getText().getData(), colour);
                break;
            case parserData::kAnimation:
                text->addAnimation(item.getGroub(), item.getIndex());
                break;
            case parserData::kColour:
                // Affects only the text items that follow; button titles use the colour index
                // stored in their own item.
                colour = getColorByIndex(item.getCol());
                break;
            default:
                break;
        }
    }
}

}  // namespace TzEngine
