// TzTextParserDelegate: what a text box hands its text to when it has one, instead of
// adding the text as a plain run. The markup parser (TextPaser) is the one implementation;
// this base does nothing in all four operations. Scripts see the class without operations,
// only so they can pass a delegate to a text box.
//
// Ownership: a text box does not own its delegate. Main thread only.
#pragma once

namespace TzEngine {

class TzButton;
class TzTextBox;

class TzTextParserDelegate {
public:
    virtual ~TzTextParserDelegate() = default;

    // The box's setText / addText / addLine with the text given to it (the box has already
    // decided whether to clear).
    virtual void setText(TzTextBox* box, const char* text) {}
    virtual void addText(TzTextBox* box, const char* text) {}
    virtual void addLine(TzTextBox* box, const char* text) {}
    // An inline button of the box's text control was clicked.
    virtual void onScriptButtonClicked(TzButton* button) {}
};

}  // namespace TzEngine
