// TzTextBox: a vertical scroll box holding one rich text control (TzText) as wide as the
// box: the toolkit's chat log, message pane and multi-line input area.
//
// Text is appended in runs (addText) or lines (addLine), or replaces what is shown
// (setText). With a parser delegate (the markup parser, TextPaser) the box hands the text
// to it instead of adding a plain run; the parser appends, so setText through it does not
// clear what is shown. Either way the box keeps a plain copy of the text it was given
// (getText). The scrollable height grows with the text and never shrinks here, not even
// after removeTopLine. Horizontal scrolling is off.
//
// Input mode (setInputEnabled): a tap on the text inside the visible area opens the
// keyboard; the text control reports to the input delegate and the script handlers (begin
// and end: the box's tag; insert: tag, length, text) and appends typed text through addText
// in opaque white. Enabling or disabling input drops the parser delegate.
//
// Ownership: the factories return auto-released boxes; the text control is a child of the
// box's container. The parser and input delegates are not owned. The three script handlers
// are owned: released when replaced and when the box dies. Units: points. Main thread only.
#pragma once

#include <string>

#include "ui/Game/src/TzScrollBox.h"
#include "engine/base/Color.h"
#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

class TzText;
class TzTextBox;
class TzTextParserDelegate;

// Native listener of a text box in input mode.
class TzTextBoxDelegate {
public:
    virtual ~TzTextBoxDelegate() = default;
    virtual void onTextBoxBeginInput(TzTextBox* box) {}
    virtual void onTextBoxEndInput(TzTextBox* box) {}
    // True when the delegate handled the typed text: the box then does not append it.
    virtual bool onTextBoxInsertText(TzTextBox* box, const char* text, int length) { return false; }
};

class TzTextBox : public TzScrollBox {
    DECLARE_TZ_CLASS(TzTextBox)

    // The default font at content scale x 13 x the horizontal ui scale. Null on failure.
    static TzTextBox* boxWithWidthHeight(unsigned width, unsigned height);
    static TzTextBox* boxWithWidthHeightFont(unsigned width, unsigned height, const char* fontName,
                                             float fontSize);

    TzTextBox();
    ~TzTextBox() override;

    virtual TzTextParserDelegate* getParserDelegate() const { return m_pParserDelegate; }
    virtual void setParserDelegate(TzTextParserDelegate* delegate) { m_pParserDelegate = delegate; }
    virtual TzTextBoxDelegate* getInputDelegate() const { return m_pInputDelegate; }
    virtual void setInputDelegate(TzTextBoxDelegate* delegate) { m_pInputDelegate = delegate; }
    // Scroll box of width x height, then the text control (width points wide, placed at the
    // top of the viewport). False when either fails (the control is then null).
    virtual bool initWithWidthHeightFont(unsigned width, unsigned height, const char* fontName,
                                         float fontSize);
    bool initWithWidthHeight(unsigned width, unsigned height) override;

    // Null when init failed.
    TzText* getTextControl() const { return m_pText; }

    // Each does nothing for a null text. setText replaces (without a parser delegate) and
    // makes the plain copy `text`; addText appends; addLine appends a line break, then the
    // text (so a log built with addLine starts with an empty line).
    void setText(const char* text,
                 const engine::Color4B& colour = engine::Color4B(255, 255, 255, 255));
    void addText(const char* text,
                 const engine::Color4B& colour = engine::Color4B(255, 255, 255, 255));
    void addLine(const char* text,
                 const engine::Color4B& colour = engine::Color4B(255, 255, 255, 255));
    // Drops the control's first line record, and the plain copy up to and including its
    // first "\n" (all of it when there is none).
    void removeTopLine();
    // Line records of the text control (wrapped lines without a break count as one); 0
    // without a control.
    unsigned getLineCount() const;
    // The plain copy of the text given to the box.
    const char* getText() const { return m_content.c_str(); }
    // Empties the text control (and so the plain copy); the content size keeps its height.
    void clear();
    // Empties the plain copy only (the text control's clear() calls this).
    void clearContent() { m_content.clear(); }

    // Raises the scrollable height to the text's height when that is taller.
    void resetContentSize();

    // Enables or disables the text control's touches (its caret timer follows) and drops
    // the parser delegate either way.
    void setInputEnabled(bool enabled);
    bool getIsInputing() const;
    // The text control gives up the input method.
    void stopInput();

    // Forwarded to the text control (0 without one).
    void setMaxCharCount(unsigned count);
    unsigned getMaxCharCount() const;
    unsigned getCharCount() const;
    void setKeyboardType(int type);
    int getKeyboardType() const;
    void setReturnKeyType(int type);
    int getReturnKeyType() const;

    // Script handlers, owned by the box (a previous one is released first; 0 clears).
    void luaSetSelectorOnBeginInput(int handler);
    void luaSetSelectorOnEndInput(int handler);
    void luaSetSelectorOnInsertText(int handler);
    const engine::ScriptHandler& getBeginInputHandler() const { return m_beginInputHandler; }
    const engine::ScriptHandler& getEndInputHandler() const { return m_endInputHandler; }
    const engine::ScriptHandler& getInsertTextHandler() const { return m_insertTextHandler; }

private:
    TzTextParserDelegate* m_pParserDelegate = nullptr;
    TzTextBoxDelegate* m_pInputDelegate = nullptr;
    TzText* m_pText = nullptr;  // a child of the container, retained: scripts can remove it
    engine::ScriptHandler m_beginInputHandler;
    engine::ScriptHandler m_endInputHandler;
    engine::ScriptHandler m_insertTextHandler;
    std::string m_content;
};

}  // namespace TzEngine
