/*
 * Checks a text box together with the text control inside it: text, line records, content size,
 * parsers, typing and taps. Text set on the box is kept as a plain copy and shown either by the
 * text control directly or through a parser delegate when one is set. Typing enters through the
 * text control, is reported to the script handlers and the input delegate, and lands in the box's
 * text unless the delegate takes it. The input dispatcher and the detach flag are shared between
 * tests, so the fixture resets them around each one.
 */
#include "ui/Game/src/TzTextBox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.h>

#include "ui/Game/src/TextPaser.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzInputFlags.h"
#include "ui/Game/src/TzText.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/base/Array.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/TextureCache.h"

using engine::Point;
using engine::Size;
using TzEngine::TzText;
using TzEngine::TzTextBox;

namespace {

const char* const kFont = "DejaVu Sans";

// Records what a box hands its parser delegate.
class RecordingParser : public TzEngine::TzTextParserDelegate {
public:
    // Nothing is drawn by these callbacks, so while this is the delegate the box's text control
    // gets no runs.
    void setText(TzTextBox*, const char* text) override {
        calls.push_back(std::string("set:") + text);
    }
    void addText(TzTextBox*, const char* text) override {
        calls.push_back(std::string("add:") + text);
    }
    void addLine(TzTextBox*, const char* text) override {
        calls.push_back(std::string("line:") + text);
    }
    void onScriptButtonClicked(TzEngine::TzButton* button) override { clicked = button; }
    std::vector<std::string> calls;
    TzEngine::TzButton* clicked = nullptr;
};

// Logs the input events in order; swallow is what the insert callback answers, and true keeps the
// text out of the box.
class RecordingInput : public TzEngine::TzTextBoxDelegate {
public:
    void onTextBoxBeginInput(TzTextBox*) override { log += "[begin]"; }
    void onTextBoxEndInput(TzTextBox*) override { log += "[end]"; }
    bool onTextBoxInsertText(TzTextBox*, const char* text, int length) override {
        log += "[insert " + std::string(text) + " " + std::to_string(length) + "]";
        return swallow;
    }
    std::string log;
    bool swallow = false;
};

class TzTextBoxTest : public tz_ui_test::ScriptedUiTest {
protected:
    void SetUp() override {
        ScriptedUiTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked again here.
        if (IsSkipped()) return;
        TzEngine::s_can_detach_input = true;
    }
    void TearDown() override {
        // Input still open would leave the shared dispatcher attached to a control of this test,
        // so it is ended before the base teardown runs.
        if (engine::IMEDispatcher::shared().attachedDelegate())
            engine::IMEDispatcher::shared().attachedDelegate()->detachWithIME();
        ScriptedUiTest::TearDown();
        TzEngine::s_can_detach_input = true;
    }

    // A 200 x 100 box with its top-left corner at (0, 480), on the UI node.
    TzTextBox* box(int tag = 0) {
        TzTextBox* b = TzTextBox::boxWithWidthHeightFont(200, 100, kFont, 20);
        EXPECT_NE(b, nullptr);
        b->setPosition(Point(0, 380));
        b->setTag(tag);
        ui()->addChild(b);
        step();
        return b;
    }
    // A script function that appends its arguments to the global `log` and returns false.
    int handler() {
        // table.concat takes strings and numbers only, so an argument of another type would raise
        // a Lua error instead of being logged.
        return retainedFunction(
            "__f = function(...) log = (log or '') .. '[' .. table.concat({...}, ',') .. ']' "
            "return false end");
    }
    std::string scriptLog() { return scriptGlobal("log"); }
};

}  // namespace

TEST_F(TzTextBoxTest, TheTextControlHangsFromTheTopOfTheViewport) {
    TzTextBox* b = box();
    TzText* text = b->getTextControl();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextBox(), b);
    EXPECT_EQ(text->getParent(), b->getContainer());
    EXPECT_EQ(text->getPosition(), Point(0, 100));
    EXPECT_EQ(text->getWidth(), 200u);
    EXPECT_EQ(text->getFontSize(), 20);
    EXPECT_FALSE(b->getScrollHorizontal());
    EXPECT_FALSE(b->getIncreaseRender());
    EXPECT_EQ(b->getContentSize(), Size(200, 100));
    EXPECT_STREQ(b->getRuntimeClass()->m_lpszClassName, "TzTextBox");

    TzTextBox* plain = TzTextBox::boxWithWidthHeight(50, 40);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getTextControl()->getFontName().getData(), TzText::kDefaultFontName);
    EXPECT_GT(plain->getTextControl()->getFontSize(), 0);
}

TEST_F(TzTextBoxTest, PlainTextOperationsKeepACopy) {
    TzTextBox* b = box();
    TzText* text = b->getTextControl();
    b->addLine("one");
    EXPECT_STREQ(b->getText(), "\none");
    EXPECT_EQ(b->getLineCount(), 2u) << "a log built with addLine starts with an empty line";
    b->addText(" more");
    b->addText(nullptr);
    b->addLine(nullptr);
    b->setText(nullptr);
    EXPECT_STREQ(b->getText(), "\none more");
    // The break, "one" and " more" have an entry each; the three null calls add nothing.
    EXPECT_EQ(text->getAtlases()->count(), 3u);

    b->setText("fresh");
    EXPECT_STREQ(b->getText(), "fresh");
    EXPECT_EQ(b->getLineCount(), 1u);
    EXPECT_EQ(text->getAtlases()->count(), 1u);
    // A box may be given its own plain text back.
    b->setText(b->getText());
    EXPECT_STREQ(b->getText(), "fresh");

    // A run that wraps over several visual lines is still one line record.
    b->setText("a long run of words that wraps many times in a narrow box");
    EXPECT_EQ(b->getLineCount(), 1u);
    // The cursor's y goes negative as the text wraps downwards, so it shows the visual lines that
    // the line count leaves out.
    EXPECT_GT(text->getCursor().y, -1000);
    EXPECT_LT(text->getCursor().y, 0) << "it wrapped";

    b->clear();
    EXPECT_STREQ(b->getText(), "");
    EXPECT_EQ(text->getAtlases()->count(), 0u);
}

TEST_F(TzTextBoxTest, ContentGrowsWithTheTextAndNeverShrinks) {
    TzTextBox* b = box();
    for (int i = 0; i < 8; ++i) b->addLine(("line " + std::to_string(i)).c_str());
    const float grown = b->getContentSize().height;
    EXPECT_GT(grown, 100);
    EXPECT_EQ(grown, float(b->getTextControl()->getTextHeight()));
    EXPECT_EQ(b->getContentSize().width, 200);

    b->removeTopLine();  // the empty first line
    EXPECT_STREQ(b->getText(), "line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7");
    b->removeTopLine();
    EXPECT_STREQ(b->getText(), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7");
    EXPECT_EQ(b->getLineCount(), 7u);
    EXPECT_EQ(b->getContentSize().height, grown);
    b->setText("no break");
    b->removeTopLine();
    EXPECT_STREQ(b->getText(), "") << "no line break: the whole copy goes";
    EXPECT_EQ(b->getContentSize().height, grown);
}

TEST_F(TzTextBoxTest, AParserDelegateTakesTheTextUntilInputIsSwitched) {
    TzTextBox* b = box();
    RecordingParser parser;
    b->setParserDelegate(&parser);
    EXPECT_EQ(b->getParserDelegate(), &parser);
    b->setText("s");
    b->addText("a");
    b->addLine("l");
    EXPECT_EQ(parser.calls, (std::vector<std::string>{"set:s", "add:a", "line:l"}));
    EXPECT_STREQ(b->getText(), "sa\nl");
    EXPECT_EQ(b->getTextControl()->getAtlases()->count(), 0u);

    // Inline button clicks reach the parser delegate.
    b->getTextControl()->addTextButton("Shop", engine::Color4B(0, 132, 255, 255), "x", 1);
    TzEngine::TzButton* button =
        static_cast<TzEngine::TzButton*>(b->getTextControl()->getChildren()->lastObject());
    b->getTextControl()->onButtonClicked(button);
    EXPECT_EQ(parser.clicked, button);

    // Switching input drops the parser even when input is switched off, so the next text goes
    // straight to the text control.
    b->setInputEnabled(false);
    EXPECT_EQ(b->getParserDelegate(), nullptr);
    b->addText("plain");
    EXPECT_EQ(parser.calls.size(), 3u);
    EXPECT_EQ(b->getTextControl()->getAtlases()->count(), 1u);
}

TEST_F(TzTextBoxTest, TheMarkupParserAppendsOnSetText) {
    TzTextBox* b = box();
    b->setParserDelegate(TzEngine::TextPaser::getSingleton());
    b->setText("#c(3)#t(red)$ first");
    const unsigned shown = b->getTextControl()->getAtlases()->count();
    EXPECT_GE(shown, 3u);  // two runs and the segment's line break
    b->setText("second");
    EXPECT_STREQ(b->getText(), "second") << "the copy is the last text set";
    EXPECT_GT(b->getTextControl()->getAtlases()->count(), shown) << "the display keeps both";
    // Two segments, each ending in a break, leave an empty third record.
    EXPECT_EQ(b->getLineCount(), 3u);
}

TEST_F(TzTextBoxTest, TypingReportsToHandlersAndTheDelegate) {
    TzTextBox* b = box(7);
    RecordingInput input;
    b->setInputDelegate(&input);
    b->luaSetSelectorOnBeginInput(handler());
    b->luaSetSelectorOnEndInput(handler());
    b->luaSetSelectorOnInsertText(handler());
    TzText* text = b->getTextControl();

    ASSERT_TRUE(text->attachWithIME());
    EXPECT_TRUE(b->getIsInputing());
    // The length counts, not the terminator: two bytes of the longer text go in, and the handlers
    // are given "hi" alone.
    text->insertText("hi there", 2);
    EXPECT_STREQ(b->getText(), "hi") << "the handler's result does not stop typing";
    EXPECT_EQ(b->getCharCount(), 2u);
    input.swallow = true;
    text->insertText("no", 2);
    EXPECT_STREQ(b->getText(), "hi") << "a delegate that handles the text stops it";
    EXPECT_EQ(b->getCharCount(), 2u);
    b->stopInput();
    EXPECT_FALSE(b->getIsInputing());
    // The box's tag 7 is the first argument of each call. The insert handler runs for "no" as
    // well, although the delegate keeps that text out of the box.
    EXPECT_EQ(scriptLog(), "[7][7,2,hi][7,2,no][7]");
    EXPECT_EQ(input.log, "[begin][insert hi 2][insert no 2][end]");

    // Replacing a handler releases the old one; the box releases the rest when it dies.
    const int before = scripts->registryHandlerCount();
    b->luaSetSelectorOnBeginInput(handler());
    EXPECT_EQ(scripts->registryHandlerCount(), before);
    b->removeFromParentAndCleanup(true);
    // The pool may still hold a reference to the box, so the handlers are counted after the drain.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(scripts->registryHandlerCount(), before - 3);
}

TEST_F(TzTextBoxTest, AHandlerRemovingItsBoxEndsTheInputAndFreesTheBox) {
    struct Case {
        const char* handler;  // the one that removes the box
        bool detach;          // the input is ended from outside
    } cases[] = {{"insert", false}, {"begin", false}, {"end", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        TzTextBox* b = box();
        const int remover = handlerRemoving(scripts, b);
        const std::string which = c.handler;
        if (which == "insert") b->luaSetSelectorOnInsertText(remover);
        if (which == "begin") b->luaSetSelectorOnBeginInput(remover);
        if (which == "end") b->luaSetSelectorOnEndInput(remover);

        // Taken while the box is alive, so a lower count at the end means that objects of the box
        // have been freed.
        const size_t before = engine::Ref::liveObjectCount();
        TzText* text = b->getTextControl();
        text->attachWithIME();
        // The other cases leave the text control alone from here on; a begin handler has already
        // taken its box away.
        if (c.detach) text->detachWithIME();
        // The character waits in the queue until step() delivers it. In the "insert" case it sets
        // off the removal; in the other two it comes after the removing handler has run.
        engine::InputQueue::shared().insertText("a");  // one typed character
        step();
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(engine::IMEDispatcher::shared().attachedDelegate(), nullptr);
        EXPECT_LT(engine::Ref::liveObjectCount(), before) << "the removed box is freed";
    }
}

TEST_F(TzTextBoxTest, TypingLimitAndDeleteBackwardWorkInBytes) {
    TzTextBox* b = box();
    TzText* text = b->getTextControl();
    text->insertText("ab\xe4\xb8\xad", 5);  // "ab" and a three-byte character
    EXPECT_EQ(b->getCharCount(), 5u);
    // One delete takes the whole character, so the count falls by 3 bytes, from 5 to 2; taking a
    // single byte would leave broken UTF-8.
    text->deleteBackward();
    EXPECT_STREQ(b->getText(), "ab");
    EXPECT_EQ(b->getCharCount(), 2u);
    EXPECT_EQ(text->getAtlases()->count(), 1u) << "rebuilt as one run";
    text->deleteBackward();
    text->deleteBackward();
    EXPECT_STREQ(b->getText(), "");
    EXPECT_EQ(text->getAtlases()->count(), 0u);
    text->deleteBackward();  // empty: nothing
    EXPECT_STREQ(text->getContentText(), "");

    // 9997 bytes typed: three more fit the default limit, four do not.
    b->setText("");
    const std::string many(9997, 'x');
    text->insertText(many.c_str(), many.size());
    ASSERT_EQ(b->getCharCount(), 9997u);
    // 9997 + 4 = 10001 is over the limit, and the text is refused whole, not cut to fit; 9997 + 3
    // = 10000 is still allowed.
    text->insertText("abcd", 4);
    EXPECT_EQ(b->getCharCount(), 9997u);
    text->insertText("abc", 3);
    EXPECT_EQ(b->getCharCount(), 10000u);
    EXPECT_EQ(std::string(b->getText()).size(), 10000u);
}

TEST_F(TzTextBoxTest, ATapOnTheTextInsideTheBoxOpensTheKeyboard) {
    TzTextBox* b = box();
    b->setText("tap me");
    b->setInputEnabled(true);
    step();
    // The box spans y 380 to 480, and 470 lies in the first line of the text, which has size 20
    // and hangs from the top.
    tap(Point(20, 470));
    EXPECT_TRUE(b->getIsInputing());
    EXPECT_EQ(engine::IMEDispatcher::shared().attachedDelegate(), b->getTextControl());
    b->stopInput();

    // A tap below the viewport is outside the clip: nothing opens.
    tap(Point(20, 300));
    EXPECT_FALSE(b->getIsInputing());

    b->setInputEnabled(false);
    // The same point opened the keyboard before, so the input switch alone makes the difference.
    tap(Point(20, 470));
    EXPECT_FALSE(b->getIsInputing()) << "input disabled";
}
