// TzText: the rich text control.
//
// Lays out, left to right within a fixed width and wrapping to new lines, coloured text
// runs, inline images, inline buttons and inline frame animations. Each text run is
// rendered once (TzTexture2D) and cut into one quad per glyph (a TzTextAtlas batch), so
// wrapping happens at exactly the control's width, glyph by glyph.
//
// Units: the width is given in points; the layout (cursor, line heights, removed height)
// works in pixels = points x the director's content scale factor; getTextHeight() is in
// points. The cursor is the top-left corner of the next item relative to the control's
// origin: y is 0 on the first line and goes negative downward, so the text hangs below the
// control's position (a text box places it at the top of its viewport).
//
// Layout rules:
//  - wrap: an item whose right edge would pass the width (strictly) starts the next line
//    first, even at the start of a line (an item wider than the control leaves an empty
//    visual line above it). Wrapping adds the line height to the current line record but
//    makes no new record;
//  - a '\n' in a run ends the line record and starts a new one;
//  - the line height is a running maximum over every item placed since clear(): item height
//    truncated + 2 (image buttons: + 0).
//
// Ownership: the factories return auto-released controls. Inline images, buttons and
// animations are children of the control; glyph batches are held by the control only.
// Line records point at both without owning them.
//
// Input: the control is also an input-method delegate (typing into a text box); the owning
// text box (setTextBox) supplies handlers, the plain text and its parser delegate. Without a
// box typed text is appended as white runs. While touch-enabled a caret blinks every 0.5 s.
// Main thread only.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"
#include "engine/base/Config.h"
#include "ui/Game/src/TzInputControl.h"
#include "ui/Game/src/TzUiConstants.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

namespace TzEngine {

class TzTextAtlas;
class TzTextBox;

// One line record: the batches and inline nodes registered on it (not owned) and the pixel
// height the cursor travelled down while it was the last record (0 until then). A record
// spans every visual line wrapped inside it.
struct TzTextLine {
    std::vector<engine::Node*> nodes;
    int height = 0;
};

class TzText : public TzInputControl {
    DECLARE_TZ_CLASS(TzText)

    // Font of textWithWidth and of the text box's default.
    static constexpr const char* kDefaultFontName = ENGINE_DEFAULT_FONT;
    static constexpr float kDefaultFontSize = 13;
    // Bytes typing may add by default.
    static constexpr unsigned kDefaultMaxCharCount = 10000;
    // Seconds between caret blinks.
    static constexpr float kCaretBlinkInterval = 0.5f;

    // init(): opaque magenta background, as wide as the window (points, truncated).
    static TzText* text();
    // initWithWidth(width): the default font and size.
    static TzText* textWithWidth(unsigned width);
    // Null when the init fails.
    static TzText* textWithWidthFont(unsigned width, const char* fontName, float fontSize);

    TzText();
    ~TzText() override;

    // --- input side (typing through the input method) ---
    virtual unsigned getMaxCharCount() const { return m_maxCharCount; }
    virtual void setMaxCharCount(unsigned count) { m_maxCharCount = count; }
    // Bytes typed since the last clear().
    virtual unsigned getCharCount() const { return m_charCount; }
    virtual int getKeyboardType() const { return m_keyboardType; }
    virtual void setKeyboardType(int type) { m_keyboardType = VNKeyboardType(type); }
    virtual int getReturnKeyType() const { return m_returnKeyType; }
    virtual void setReturnKeyType(int type) { m_returnKeyType = VNReturnKeyType(type); }

    // --- initialisation ---
    // The node base init (false when already initialised), then width, font and size;
    // content size (width, fontSize); cursor (0, 0).
    virtual bool initWithWidth(unsigned width);
    virtual bool initWithWidthFont(unsigned width, const char* fontName, float fontSize);

    // --- input-method delegate ---
    // Input begins and ends as TzInputControl says, telling the box's input delegate and
    // then its begin (end) handler.
    // The first `length` bytes of text, as typed: dropped whole when they would pass the
    // byte limit; else appended in white (through the box when there is one).
    void insertText(const char* text, size_t length) override;
    // Removes the last UTF-8 character of the box's plain text by rebuilding the text; does
    // nothing without a box.
    void deleteBackward() override;
    // The owning box's plain text; "" without a box.
    const char* getContentText() override;

    // TzNode::init, opaque magenta background, then initWithWidth(window width).
    bool init() override;
    // Background, then every glyph batch twice, then the caret while typing.
    void draw() override;
    // Sets the touch flag; the caret blink timer runs while touches are enabled.
    void setIsTouchEnabled(bool enabled) override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;

    // --- content (each appends at the cursor; failures leave the control unchanged) ---
    // A run of text (UTF-8) in one colour.
    void addNormalText(const char* text, const engine::Color4B& colour);
    // An inline picture, whole or the part `rect` (points of the picture); `path` is
    // resolved through TzPath.
    void addNormalImage(const char* path);
    void addNormalImage(const char* path, const engine::Rect& rect);
    // An underlined text button in the control's font carrying `size` bytes of `data` as its
    // script content; its clicks reach onButtonClicked. Nothing for a null or empty text.
    void addTextButton(const char* text, const engine::Color4B& colour, const void* data,
                       unsigned size);
    // An underlined image button, whole picture or `rect` of it; script content as above.
    void addImageButton(const char* path, const void* data, unsigned size);
    void addImageButton(const char* path, const engine::Rect& rect, const void* data,
                        unsigned size);
    // A frame animation of the animation factory (alternative anchor), speed 7.
    void addAnimation(int group, int index);

    // Drops the first line record with its children and batches, and moves the control up
    // by the record's height so the rest stays where it was on screen.
    void removeTopLine();
    // Empties the control: one empty line record, no batches or children, cursor (0, 0),
    // line height 0, typed count 0; the owning box's plain text too. The control moves back
    // down by what removeTopLine moved it up, so new text starts where the first text did.
    void clear();
    // Height of the laid-out content in points (truncated), 0 for a fresh control.
    unsigned getTextHeight() const;
    // The line records, first line first; never empty.
    const std::list<TzTextLine>& getTextTypeList() const { return m_lines; }
    // The wrap test before placing an item `width` pixels wide; true when it wrapped.
    bool adjustmentFocusWithWidth(float width);

    // Click target of the inline buttons: forwarded to the owning box's parser delegate.
    void onButtonClicked(engine::Node* button);
    // Caret blink timer.
    void visibleFocus(float dt);

    // The text box this control belongs to (not retained); set by the box.
    void setTextBox(TzTextBox* box) { m_pTextBox = box; }
    TzTextBox* getTextBox() const { return m_pTextBox; }

    // Layout state, for the text box and the tests.
    const engine::Point& getCursor() const { return m_cursor; }
    unsigned getLineHeight() const { return m_lineHeight; }
    int getRemovedHeight() const { return m_removedHeight; }
    unsigned getWidth() const { return m_width; }
    const TzString& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    // The glyph batches (owned by the control), in the order they were added.
    engine::Array* getAtlases() const { return m_atlases; }

private:
    bool onBeginInput() override;
    void onEndInput() override;
    // Anchor top-left, add as a child, wrap, place at the cursor, advance, line height,
    // register on the last line record.
    void placeNode(TzNode* node, float pixelWidth, float pixelHeight, int heightExtra);
    void lineBreak();
    void raiseLineHeight(float pixelHeight, int extra);
    void removeLineNode(engine::Node* node);
    bool clipContains(const engine::Point& world) const;
    // Calls out on behalf of the owning text box, keeping this control and the box alive
    // across the call; false when either is gone afterwards or the box let go of this control.
    bool callOutForBox(const std::function<void()>& call);

    unsigned m_maxCharCount = kDefaultMaxCharCount;
    unsigned m_charCount = 0;
    TzString m_fontName;
    float m_fontSize = kDefaultFontSize;
    unsigned m_lineHeight = 0;
    unsigned m_width = 0;
    engine::Point m_cursor;
    engine::Array* m_atlases = nullptr;  // retained
    int m_removedHeight = 0;
    std::list<TzTextLine> m_lines;
    TzTextBox* m_pTextBox = nullptr;
};

}  // namespace TzEngine
