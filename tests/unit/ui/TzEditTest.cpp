/*
 * Drives a text field the way a user does: queued taps, typed text and deletions go in, a frame is
 * stepped, and the field's content, the input method and the drawn pixels are checked. A tap
 * attaches the field to the shared IME dispatcher, typed text then passes the script handler, the
 * delegate and the length rules before it becomes content, and Return ends the session. The
 * dispatcher, the lift helper and the switch s_can_detach_input are global, so the fixture resets
 * them around each test. A few rule checks call the field directly without a session, and the
 * pixel tests run the same fixture on real GL.
 */
#include "ui/Game/src/TzEdit.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzInputFlags.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

extern "C" {
#include <lua.h>
}

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzEdit;
using TzEngine::TzEditDelegate;
using TzEngine::TzEditLiftHelper;

namespace {

const char* const kFont = "DejaVu Sans";
// Tells bytes and characters apart: getUtf8Length() counts this as one, while getCharCount() and
// the field's minimum and maximum count it as three.
const std::string kHan = "\xE4\xB8\xAD";  // one three-byte character

TEST(TzUtf8Test, CountsAndCutsByLeadBytes) {
    struct Case {
        std::string text;
        int characters;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a" + kHan + "b", 3},
        {"\xE4\xB8", 1},  // truncated sequence: one character, stops at the end
        {"\x80\x80", 2},  // stray continuation bytes count one each
        {"\xF0\x9F\x98\x80z", 2},
        {"\xFE\xFF", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TzEngine::getUtf8Length(c.text.c_str()), c.characters) << c.text;
    EXPECT_EQ(TzEngine::getUtf8Length(nullptr), 0);

    // Four characters in six bytes. The two numbers given to subUtfString() are character
    // positions, the start included and the end not, so (1, 2) yields the three bytes of kHan and
    // (2, 4) yields "bc".
    const std::string mixed = "a" + kHan + "bc";
    EXPECT_STREQ(TzEngine::subUtfString(mixed.c_str(), 1, 2), kHan.c_str());
    // An end past the last character is cut back to it.
    EXPECT_STREQ(TzEngine::subUtfString(mixed.c_str(), 0, 99), mixed.c_str());
    EXPECT_STREQ(TzEngine::subUtfString(mixed.c_str(), 2, 4), "bc");
    // An end before the start gives an empty string, but a start at the character count (4 here)
    // gives null, so callers have to tell the two apart.
    EXPECT_STREQ(TzEngine::subUtfString(mixed.c_str(), 3, 1), "");
    EXPECT_EQ(TzEngine::subUtfString(mixed.c_str(), 4, 5), nullptr);
    EXPECT_EQ(TzEngine::subUtfString(nullptr, 0, 1), nullptr);
    // Despite its name this counts bytes: 1 + 3 + 1 + 1 = 6.
    EXPECT_EQ(TzEngine::_calcCharCount(mixed.c_str()), 6u);

    // Checks the sequence length for each possible lead byte. 0xE4, which starts kHan, lies below
    // 0xF0 and gives 3. Continuation bytes (0x80 to 0xBF) and the two values 0xFE and 0xFF give 1,
    // so a scan that lands on one still moves forward.
    for (int lead = 0; lead < 256; ++lead) {
        const int expected = lead < 0xC0   ? 1
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF8 ? 4
                             : lead < 0xFC ? 5
                             : lead < 0xFE ? 6
                                           : 1;
        EXPECT_EQ(TzEngine::utf8_look_for_table[lead], expected) << lead;
    }
    // There is no fixture here and so no frame that would empty the pool; it is drained by hand
    // once the returned strings are no longer read.
    engine::AutoreleasePool::shared().drain();
}

// Writes each call into one string, so a single comparison checks the calls, their order and their
// arguments: a begin followed by "ok" reads "bi(ok,2)".
class RecordingDelegate : public TzEditDelegate {
public:
    void onEditBeginInput(TzEdit*) override { seen += "b"; }
    void onEditEndInput(TzEdit*) override { seen += "e"; }
    bool onEditInsertText(TzEdit*, const char* text, int length) override {
        // The text is read up to its zero byte while the length is logged as it was passed, so a
        // mismatch between the two would show in the log.
        seen += "i(" + std::string(text) + "," + std::to_string(length) + ")";
        return swallow;
    }
    std::string seen;
    // When true the delegate claims the text, and the field leaves its content as it was.
    bool swallow = false;
};

// Fixture with a script engine and helpers that send input through the queue. type(), backspace()
// and compose() name no field: they reach whichever one is attached, so a test has to tap its
// field first.
class TzEditTest : public tz_ui_test::ScriptedUiTest {
protected:
    using ScriptedUiTest::ScriptedUiTest;

    void SetUp() override {
        ScriptedUiTest::SetUp();
        // A skip in the base SetUp() does not end this one, so it has to be asked for here.
        if (IsSkipped()) return;
        resetInputState();
    }
    void TearDown() override {
        // The input state is reset last, so that whatever the scene's end or the helper's purge
        // changes in it is put back too.
        ScriptedUiTest::TearDown();
        TzEditLiftHelper::purgeSingleton();
        resetInputState();
    }
    static void resetInputState() {
        // A switch left false by a field below its minimum would keep the fields of the next test
        // from taking the input method.
        TzEngine::s_can_detach_input = true;
        engine::IMEDispatcher& ime = engine::IMEDispatcher::shared();
        ime.setKeyboardType(0);
        ime.setReturnKeyType(0);
        ime.hideKeyboard();
    }

    // A 200 x 30 field at `at` on the UI node, drawn once.
    TzEdit* field(const Point& at, int tag = 0) {
        TzEdit* edit = TzEdit::editWithFont(kFont, 20);
        EXPECT_NE(edit, nullptr);
        edit->setContentSize(Size(200, 30));
        edit->setPosition(at);
        edit->setTag(tag);
        ui()->addChild(edit);
        // This frame counts for tests that measure time: the caret test begins with one frame
        // already spent.
        step();
        return edit;
    }
    void type(const std::string& text) {
        engine::InputQueue::shared().insertText(text);
        step();
    }
    void backspace() {
        engine::InputQueue::shared().deleteBackward();
        step();
    }
    void compose(const std::string& text) {
        // Each call hands over the whole marked text, not an addition: "ni" followed by "nih"
        // leaves "nih".
        engine::InputQueue::shared().composeText(text);
        step();
    }
    static bool attached(TzEdit* edit) {
        return engine::IMEDispatcher::shared().attachedDelegate() == edit;
    }
    // Makes a script function (returning `result`) that appends its arguments to `log`.
    int handler(const std::string& result) {
        // `result` is pasted in as Lua source, so "1" makes the function return the number 1. A
        // call with 5, 2 and "hi" appends "[5,2,hi]". `log or ''` keeps the earlier entries when a
        // test makes several handlers, which therefore share one log in call order. table.concat
        // accepts strings and numbers alone, so handlers logged this way must not be passed
        // booleans or nil.
        return retainedFunction(
            "log = log or '' __f = function(...) log = log .. '[' .. table.concat({...}, ',') "
            ".. ']' return " +
            result + " end");
    }
    std::string scriptLog() { return scriptGlobal("log"); }
};

using TzEditPixelTest = testing_support::OnGL<TzEditTest>;

TEST_F(TzEditTest, FactoriesAndDefaults) {
    TzEdit* edit = TzEdit::edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isKindOfClass(&TzEdit::classTzEdit));
    EXPECT_TRUE(edit->isKindOfClass(&TzEngine::TzNode::classTzNode));
    EXPECT_STREQ(edit->getFontName().getData(), "MarkerFelt-Wide");
    EXPECT_GT(edit->getFontSize(), 0);
    EXPECT_EQ(edit->getMaxCharCount(), 1000u);
    EXPECT_EQ(edit->getMinCharCount(), 0u);
    EXPECT_EQ(edit->getBottomColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(edit->getFontColor(), Color4B(0, 0, 0, 255));
    EXPECT_NE(edit->getStarTexture(), nullptr);
    EXPECT_TRUE(edit->getIsTouchenabled());
    EXPECT_FALSE(edit->init()) << "a second init fails";

    TzEdit* sized = TzEdit::editWithFont(kFont, 300.7f);
    ASSERT_NE(sized, nullptr);
    // uint8_t(300) is 300 - 256 = 44, so a size above 255 does not come back as it was given.
    EXPECT_EQ(sized->getFontSize(), uint8_t(300)) << "kept in one byte";
    EXPECT_STREQ(sized->getContentText(), "");
}

// The field has to survive its own callback: the handler takes it off the scene while the field is
// still in the middle of the call. Afterwards nothing may stay attached, the switch must be free,
// and the object must be gone.
TEST_F(TzEditTest, AHandlerRemovingItsFieldEndsTheInputAndFreesTheField) {
    struct Case {
        const char* handler;  // the one that removes the field
        const char* typed;    // Return ends the input
    } cases[] = {{"insert", "a"}, {"begin", "a"}, {"end", "a\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        TzEdit* edit = field(Point(100, 100));
        const int remover = handlerRemoving(scripts, edit);
        const std::string which = c.handler;
        if (which == "insert") edit->luaSetSelectorOnInsertText(remover);
        if (which == "begin") edit->luaSetSelectorOnBeginInput(remover);
        if (which == "end") edit->luaSetSelectorOnEndInput(remover);

        // Counted when the field and its handler already exist, so a lower count at the end means
        // that objects from before the tap were freed.
        const size_t before = engine::Ref::liveObjectCount();
        tap(Point(150, 110));
        // For "begin" the field is already removed by the tap, so the letter finds no receiver.
        // For "end" the letter is inserted first and the line feed then ends the input, which runs
        // the handler.
        type(c.typed);
        // Objects awaiting the pool still count as live, so it is emptied before the count is
        // compared.
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(engine::IMEDispatcher::shared().attachedDelegate(), nullptr);
        EXPECT_TRUE(TzEngine::s_can_detach_input);
        EXPECT_LT(engine::Ref::liveObjectCount(), before) << "the removed field is freed";
    }
}

TEST_F(TzEditTest, TapAttachesAndTypedTextArrivesThroughTheBridge) {
    TzEdit* edit = field(Point(100, 100), 7);
    edit->setKeyboardType(TzEngine::VNKeyboardTypeNumberPad);
    edit->setReturnKeyType(TzEngine::VNReturnKeyDone);
    // The field covers x 100 to 300 and y 100 to 130, so this point misses it and (150, 110) hits
    // it.
    tap(Point(400, 300));
    EXPECT_FALSE(attached(edit)) << "a tap outside does nothing";

    tap(Point(150, 110));
    ASSERT_TRUE(attached(edit));
    EXPECT_TRUE(edit->getIsInputing());
    const engine::KeyboardState& keyboard = engine::IMEDispatcher::shared().keyboardState();
    EXPECT_TRUE(keyboard.visible);
    EXPECT_EQ(keyboard.keyboardType, TzEngine::VNKeyboardTypeNumberPad);
    EXPECT_EQ(keyboard.returnKeyType, TzEngine::VNReturnKeyDone);

    type("ab");
    type(kHan);
    EXPECT_EQ(std::string(edit->getContentText()), "ab" + kHan);
    // "ab" is 2 bytes and kHan is 3, which makes 5 for three characters.
    EXPECT_EQ(edit->getCharCount(), 5u) << "byte counts";
    ASSERT_NE(edit->getContentTexture(), nullptr);

    type("\n");
    EXPECT_FALSE(attached(edit)) << "Return ends the input";
    EXPECT_FALSE(edit->getIsInputing());
    EXPECT_FALSE(engine::IMEDispatcher::shared().keyboardState().visible);
    EXPECT_EQ(std::string(edit->getContentText()), "ab" + kHan);

    type("zz");
    EXPECT_EQ(edit->getCharCount(), 5u) << "nothing arrives without the input method";
}

// Each row starts with `before` in the field, inserts `piece` and expects `after`. Length is
// judged in bytes, and an over-long piece is cut only if the field is empty: 1200 letters become
// 1000, but "cde" after "ab" would make 5 of 4 and is dropped whole. A cut never splits a
// character: of two three-byte characters under a maximum of 4, one stays. Number fields look at
// the first byte alone, so "7a" passes.
TEST_F(TzEditTest, InsertionRulesTable) {
    struct Case {
        const char* name;
        uint32_t max;
        bool number;
        std::string before, piece, after;
    } cases[] = {
        {"plain", 1000, false, "x", "yz", "xyz"},
        {"over-long piece into empty field is cut", 1000, false, "", std::string(1200, 'a'),
         std::string(1000, 'a')},
        {"cut keeps whole characters", 4, false, "", kHan + kHan, kHan},
        {"a piece that would exceed is dropped whole", 4, false, "ab", "cde", "ab"},
        {"exactly the maximum fits", 4, false, "ab", "cd", "abcd"},
        {"number: first byte a digit", 1000, true, "", "7a", "7a"},
        {"number: first byte a letter", 1000, true, "", "a7", ""},
        {"line feed cuts what follows", 1000, false, "a", "b\nc", "ab"},
        {"zero byte ends the piece", 1000, false, "", std::string("q\0r", 3), "q"},
    };
    for (const Case& c : cases) {
        TzEdit* edit = TzEdit::editWithFont(kFont, 20);
        edit->setMaxCharCount(c.max);
        edit->setIsNumberText(c.number);
        edit->setContentText(c.before.c_str());
        // Called directly, so the rules are checked without a session. The size is passed along
        // because the last piece holds a zero byte: three bytes go in and the field itself has to
        // stop at "q".
        edit->insertText(c.piece.data(), c.piece.size());
        EXPECT_EQ(std::string(edit->getContentText()), c.after) << c.name;
        EXPECT_EQ(edit->getCharCount(), c.after.size()) << c.name;
    }
}

// Below its minimum a field holds on to the input method through the global switch, which blocks
// both Return and a tap on another field.
TEST_F(TzEditTest, MinimumKeepsTheInputMethodOnTheField) {
    TzEdit* first = field(Point(100, 100));
    TzEdit* second = field(Point(100, 200));
    first->setMinCharCount(3);
    tap(Point(150, 110));
    ASSERT_TRUE(attached(first));

    type("a");
    EXPECT_FALSE(TzEngine::s_can_detach_input);
    // The line feed is counted in: 1 + 1 = 2 bytes, still under 3.
    type("\n");
    EXPECT_TRUE(attached(first)) << "Return is ignored below the minimum";
    tap(Point(150, 210));
    EXPECT_TRUE(attached(first)) << "another field cannot take the input method";
    EXPECT_FALSE(second->getIsInputing());

    type("b");
    type("\n");  // 2 bytes + the line feed reach the minimum
    EXPECT_FALSE(attached(first));
    EXPECT_TRUE(TzEngine::s_can_detach_input);
    // The line feed helped to reach the minimum but is not stored.
    EXPECT_STREQ(first->getContentText(), "ab");

    // The switch is free again, so the same tap that failed above now works.
    tap(Point(150, 210));
    EXPECT_TRUE(attached(second));
}

TEST_F(TzEditTest, DeleteBackwardRemovesWholeCharactersAndGuardsTheMinimum) {
    TzEdit* edit = field(Point(100, 100));
    edit->setMinCharCount(1);
    tap(Point(150, 110));
    // Four bytes. The first backspace takes the three bytes of kHan and leaves 1, which still
    // meets the minimum of 1; the second leaves 0, and the switch closes.
    type("a" + kHan);
    backspace();
    EXPECT_STREQ(edit->getContentText(), "a");
    EXPECT_EQ(edit->getCharCount(), 1u);
    EXPECT_TRUE(TzEngine::s_can_detach_input);
    backspace();
    EXPECT_STREQ(edit->getContentText(), "");
    EXPECT_EQ(edit->getCharCount(), 0u);
    // Empty content has no texture, so code that draws the content must allow for null here.
    EXPECT_EQ(edit->getContentTexture(), nullptr);
    EXPECT_FALSE(TzEngine::s_can_detach_input);
    EXPECT_FALSE(edit->detachWithIME()) << "leaving is blocked until a byte is typed";
    backspace();  // empty: nothing
    // One byte meets the minimum again and opens the switch, so the detach that was refused before
    // now succeeds.
    type("z");
    EXPECT_TRUE(edit->detachWithIME());

    TzEdit* odd = TzEdit::editWithFont(kFont, 20);
    odd->setContentText("\x80\x80");  // only continuation bytes: all of it goes
    odd->deleteBackward();
    EXPECT_EQ(odd->getCharCount(), 0u);
}

// Follows one piece of text through its stages: the script handler is asked first and can take it
// with 1; after a 2 the delegate is asked and can swallow it; what passes both is inserted.
TEST_F(TzEditTest, ScriptHandlersAndDelegateSeeTheSession) {
    TzEdit* edit = field(Point(100, 100), 5);
    RecordingDelegate delegate;
    edit->setDelegate(&delegate);
    // A baseline, since the registry may hold handlers that are not this field's.
    const int before = scripts->registryHandlerCount();
    edit->luaSetSelectorOnBeginInput(handler("0"));
    edit->luaSetSelectorOnEndInput(handler("0"));
    const int keep = handler("1");
    edit->luaSetSelectorOnInsertText(keep);
    EXPECT_EQ(scripts->registryHandlerCount(), before + 3);

    tap(Point(150, 110));
    type("hi");
    EXPECT_STREQ(edit->getContentText(), "") << "handler result 1 keeps the content";
    EXPECT_EQ(delegate.seen, "b") << "the delegate is not asked after the handler took it";

    // Setting a handler hands it over to the field, which releases the one it held. The id in
    // `keep` is not valid after this.
    edit->luaSetSelectorOnInsertText(handler("2"));
    EXPECT_FALSE(scripts->hasHandler(keep)) << "the replaced handler is released";
    type("ok");
    EXPECT_STREQ(edit->getContentText(), "ok");
    EXPECT_EQ(delegate.seen, "bi(ok,2)");

    delegate.swallow = true;
    type("no");
    EXPECT_STREQ(edit->getContentText(), "ok");
    delegate.swallow = false;
    // Return is offered to the handler and the delegate as a one-byte insertion before the end is
    // reported, so a handler sees "\n" as well.
    type("\n");
    EXPECT_EQ(delegate.seen, "bi(ok,2)i(no,2)i(\n,1)e");
    // The first argument is the field's tag, 5. Begin and end pass nothing more, while an
    // insertion adds the byte length and the text. "hi" and "no" are logged although neither
    // became content.
    EXPECT_EQ(scriptLog(), "[5][5,2,hi][5,2,ok][5,2,no][5,1,\n][5]");

    // The delegate lives on this test's stack, so the field's pointer to it is cleared before
    // either goes away.
    edit->setDelegate(nullptr);
    edit->removeFromParentAndCleanup(true);
    // The field's handlers are released when it is destroyed, so a frame is run to let it go
    // before the count.
    step();
    EXPECT_EQ(scripts->registryHandlerCount(), before) << "released with the field";
}

// The blink runs from the moment the field enters the stage, so no tap is needed.
TEST_F(TzEditTest, CaretBlinksEveryHalfSecondOnTheManualClock) {
    TzEdit* edit = field(Point(100, 100));
    const bool start = edit->getIsFocusVisible();  // one frame since it entered the stage
    // With the frame spent in field() this makes 1 + 13 = 14 frames, one short of the half second;
    // the next one flips the caret.
    step(13);
    EXPECT_EQ(edit->getIsFocusVisible(), start);
    step(1);  // 15 frames of 1/30 s
    EXPECT_NE(edit->getIsFocusVisible(), start);
    step(14);
    EXPECT_NE(edit->getIsFocusVisible(), start);
    step(1);
    EXPECT_EQ(edit->getIsFocusVisible(), start);
}

// Auto lift works through the delegate slot: switching it on installs the shared helper there, and
// switching it off leaves null. A field therefore cannot have a delegate of its own and auto lift
// at the same time.
TEST_F(TzEditTest, AutoLiftMovesTheSceneWhileEditing) {
    TzEdit* edit = field(Point(100, 100));
    edit->setLiftHeight(120);
    edit->setAutoLift(true);
    EXPECT_EQ(edit->getDelegate(), TzEditLiftHelper::getSingleton());
    tap(Point(150, 110));
    // Gives the move time to finish; only the resting position is checked, not the way there.
    step(5);
    EXPECT_EQ(scene->getPosition(), Point(0, 120));
    edit->detachWithIME();
    step(5);
    EXPECT_EQ(scene->getPosition(), Point(0, 0));

    edit->setAutoLift(false);
    EXPECT_EQ(edit->getDelegate(), nullptr);
}

TEST_F(TzEditTest, TouchesOutsideTheClipAndScrolledPressesDoNothing) {
    TzEdit* edit = field(Point(100, 100));
    edit->m_bClip = true;
    // The clip ends at x 120. The tap at x 150 is inside the field and still has to be refused.
    edit->m_clipRect = Rect(0, 0, 120, 480);
    tap(Point(150, 110));
    EXPECT_FALSE(attached(edit)) << "outside the clip rectangle";

    edit->m_clipRect = Rect(0, 0, 800, 480);
    began(Point(150, 110));
    EXPECT_TRUE(edit->getIsPressed());
    // The clip moves by 11 while the finger moves by 1 and stays inside both the field and the
    // clip, so it is the scrolling that cancels the press.
    edit->m_clipRect.origin = Point(0, 11);  // the viewport scrolled under the finger
    moved(Point(150, 111));
    EXPECT_FALSE(edit->getIsPressed());
    ended(Point(150, 111));
    EXPECT_FALSE(attached(edit));

    edit->setIsVisible(false);
    edit->m_clipRect = Rect(0, 0, 800, 480);
    // Called past the dispatcher with no touch at all: a hidden field has to turn the event away
    // before it reads the touch.
    edit->touchesBegan(nullptr);
    EXPECT_FALSE(edit->getIsPressed());
}

// One byte of a minimum of 5 closes the global switch. If the field went away without opening it,
// no other field could take the input method again.
TEST_F(TzEditTest, DestroyingTheEditedFieldFreesTheInputSwitch) {
    TzEdit* edit = field(Point(100, 100));
    edit->setMinCharCount(5);
    tap(Point(150, 110));
    type("a");
    ASSERT_FALSE(TzEngine::s_can_detach_input);
    edit->removeFromParentAndCleanup(true);
    step();
    EXPECT_TRUE(TzEngine::s_can_detach_input);
    EXPECT_EQ(engine::IMEDispatcher::shared().attachedDelegate(), nullptr);
    EXPECT_FALSE(engine::IMEDispatcher::shared().keyboardState().visible);
}

// A pinyin keyboard: "ni", "nih", then the chosen characters replace the marks.
TEST_F(TzEditTest, ComposedTextIsMarkedUntilCommittedAndOnlyCommittedTextCounts) {
    TzEdit* edit = field(Point(100, 100));
    edit->setMaxCharCount(8);
    tap(Point(150, 110));
    ASSERT_TRUE(attached(edit));
    compose("ni");
    compose("nih");
    EXPECT_EQ(edit->getMarkedText(), "nih");
    EXPECT_STREQ(edit->getContentText(), "") << "marks are not content";
    EXPECT_EQ(edit->getCharCount(), 0u);
    // The commit takes the place of the marks instead of following them: six bytes of content,
    // nothing of "nih".
    type("\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_STREQ(edit->getContentText(), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(edit->getMarkedText(), "");

    // The limit judges the commit, not the marks: 6 + 3 bytes > 8.
    compose("wodetian");
    EXPECT_EQ(edit->getMarkedText(), "wodetian");
    type("\xE6\x88\x91");
    EXPECT_EQ(edit->getCharCount(), 6u);
    EXPECT_EQ(edit->getMarkedText(), "") << "the dropped commit still ends composing";

    compose("ab");
    // Commits the marks as they stand. 6 + 2 = 8 bytes is exactly the maximum, so "ab" is kept.
    engine::InputQueue::shared().finishComposing();
    step();
    EXPECT_STREQ(edit->getContentText(),
                 "\xE4\xBD\xA0\xE5\xA5\xBD"
                 "ab");
}

// While composing, the marks stand underlined after the content and the caret after them.
TEST_F(TzEditPixelTest, ComposedTextIsUnderlinedAfterTheContent) {
    TzEdit* edit = field(Point(20, 100));
    edit->setContentText("ab");
    tap(Point(60, 110));
    ASSERT_TRUE(attached(edit));
    // The longest run of dark pixels on any row of the field's lower half.
    auto longestDarkRun = [&] {
        while (!edit->getIsFocusVisible()) step();
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        int longest = 0;
        // Covers the lower 15 rows and the full 200 columns of the field, where the underline is
        // expected. Node space has y up and the image has its first row at the top, hence the
        // flipped row below.
        for (int y = 100; y < 115; ++y) {
            int run = 0;
            for (int x = 20; x < 220; ++x) {
                const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
                // A pixel is dark when all three channels are below 64, and a lighter one starts
                // the run again from 0. Strokes of letters give short runs, while an underline
                // gives one run about as wide as the marks.
                run = p[0] < 64 && p[1] < 64 && p[2] < 64 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    EXPECT_LT(longestDarkRun(), 12) << "no underline before composing";
    compose("nihao");
    EXPECT_GT(longestDarkRun(), 40) << "the marks are underlined";
}

TEST_F(TzEditPixelTest, DrawsBoxContentStarsPlaceholderAndCaret) {
    // The fields are 30 high and 60 apart, so that no box or outline touches the next and each
    // point checked below belongs to one field.
    TzEdit* plain = field(Point(20, 400));
    plain->setContentText("Hello");
    TzEdit* password = field(Point(20, 340));
    password->setIsPasswordText(true);
    password->setContentText(kHan.c_str());  // three bytes, three stars
    TzEdit* holder = field(Point(20, 280));
    holder->setPlaceHolder("name");
    holder->setBottomColor(Color4B(200, 220, 255, 255));
    holder->setFontColor(Color4B(0, 0, 128, 255));
    // This is the field that gets tapped, so it also shows where the caret goes when the content
    // is wider than the box.
    TzEdit* wide = field(Point(20, 220));
    wide->setContentText("A long line that cannot fit in the box");
    TzEdit* bare = field(Point(20, 160));
    // An alpha of 0 in the bottom colour leaves out the box, and the text stands on the clear
    // colour.
    bare->setBottomColor(Color4B(0, 0, 0, 0));
    bare->setFontColor(Color4B(255, 255, 0, 255));
    bare->setContentText("no box");

    tap(Point(60, 230));
    ASSERT_TRUE(attached(wide));
    while (!wide->getIsFocusVisible()) step();
    step();

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    auto at = [&image](int x, int y) {
        const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(120, 415), Color4B(255, 255, 255, 255)) << "box fill";
    // x 19 is one column left of the box, and 127 is half of the white fill's 255, rounded down.
    EXPECT_EQ(at(19, 415), Color4B(127, 127, 127, 255)) << "darker outline, outside the box";
    // The box spans columns 20 to 219, so the caret is held in its last column and does not run
    // out with the text.
    EXPECT_EQ(at(219, 235), Color4B(0, 0, 255, 255)) << "caret at the right edge";
    EXPECT_EQ(at(120, 175), Color4B(0, 0, 0, 255)) << "no box: the clear colour";

    // The points above cover the fill, outline and caret; the stars, the placeholder and the
    // glyphs are checked by comparing the whole picture.
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/edit_fields.png"), 2, 0.002, &report))
        << report;
}

}  // namespace
