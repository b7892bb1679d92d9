/*
 * Drives the shared input method dispatcher with delegates that journal each call, so both the
 * calls and their order can be compared. A delegate attaches after it and the one currently
 * attached agree; from then on inserted, marked and deleted text goes to it until it detaches, is
 * removed or is destroyed. The other tests cover text being composed, how long a reference-counted
 * delegate is held, and the keyboard state passed to a listener. Because the dispatcher outlives
 * each test, changed keyboard settings are put back at the end.
 */
#include "engine/input/IMEDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/IMEDelegate.h"

namespace engine {
namespace {

// Records every call it receives, prefixed with its name, into a shared journal.
class RecordingDelegate : public IMEDelegate {
public:
    RecordingDelegate(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}

    bool allowAttach = true;
    bool allowDetach = true;
    std::string content;

    bool canAttachWithIME() override { return note("canAttach", allowAttach); }
    void didAttachWithIME() override { note("didAttach"); }
    bool canDetachWithIME() override { return note("canDetach", allowDetach); }
    void didDetachWithIME() override { note("didDetach"); }
    void insertText(const char* text, size_t length) override {
        note("insert " + std::string(text, length));
        content.append(text, length);
    }
    // Removes one whole UTF-8 character. Continuation bytes have the top bits 10, so the loop pops
    // them and the last line pops the lead byte: for E4 B8 AD, AD and B8 match the mask, E4 gives
    // 0xC0 and ends the loop. An empty content stays empty.
    void deleteBackward() override {
        note("delete");
        while (!content.empty() && (static_cast<unsigned char>(content.back()) & 0xC0) == 0x80)
            content.pop_back();
        if (!content.empty()) content.pop_back();
    }
    void setMarkedText(const char* text, size_t length) override {
        note("marked '" + std::string(text, length) + "'");
    }
    const char* getContentText() override { return content.c_str(); }

private:
    // Journals the call and hands back the answer, so the two can... questions log and reply in
    // one expression.
    bool note(const std::string& what, bool answer = true) {
        m_journal.push_back(m_name + " " + what);
        return answer;
    }
    std::string m_name;
    std::vector<std::string>& m_journal;
};

class IMEDispatcherTest : public ::testing::Test {
protected:
    IMEDispatcher& ime = IMEDispatcher::shared();
    // Declared before the delegates, which keep a reference to it, so that it is destroyed after
    // them.
    std::vector<std::string> journal;
    std::unique_ptr<RecordingDelegate> a = std::make_unique<RecordingDelegate>("a", journal);
    std::unique_ptr<RecordingDelegate> b = std::make_unique<RecordingDelegate>("b", journal);

    // Hands over the journal and leaves it empty, so each comparison covers just the calls since
    // the last take().
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
};

using Lines = std::vector<std::string>;

TEST_F(IMEDispatcherTest, RefusedAttachLeavesNoDelegateAttached) {
    a->allowAttach = false;
    EXPECT_FALSE(a->attachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), nullptr);
    ime.dispatchInsertText("x", 1);
    ime.dispatchDeleteBackward();
    EXPECT_EQ(take(), (Lines{"a canAttach"})) << "text reached a delegate that is not attached";
    EXPECT_STREQ(ime.getContentText(), "");
}

TEST_F(IMEDispatcherTest, TextReachesOnlyTheAttachedDelegate) {
    ASSERT_TRUE(a->attachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), a.get());
    ime.dispatchInsertText("abc", 2);  // length counts, not the terminator
    ime.dispatchInsertText("\xE4\xB8\xAD\n", 4);
    // Neither a zero length nor null text gets as far as the delegate: the journal below has no
    // entry for these two calls.
    ime.dispatchInsertText("ignored", 0);
    ime.dispatchInsertText(nullptr, 3);
    ime.dispatchDeleteBackward();
    EXPECT_EQ(take(), (Lines{"a canAttach", "a didAttach", "a insert ab", "a insert \xE4\xB8\xAD\n",
                             "a delete"}));
    EXPECT_STREQ(ime.getContentText(), "ab\xE4\xB8\xAD");  // the delete took the line feed
    EXPECT_TRUE(b->content.empty());

    EXPECT_TRUE(a->attachWithIME()) << "attaching the attached delegate again";
    EXPECT_TRUE(take().empty()) << "nothing is asked of a delegate already attached";
}

// A pinyin keyboard: "ni", "nih", then the chosen characters commit in place of the marks.
TEST_F(IMEDispatcherTest, ComposedTextIsMarkedUntilCommittedOrDropped) {
    ime.dispatchSetMarkedText("lost");  // nobody attached
    EXPECT_EQ(ime.markedText(), "");
    ASSERT_TRUE(a->attachWithIME());
    take();
    ime.dispatchSetMarkedText("ni");
    ime.dispatchSetMarkedText("nih");
    ime.dispatchSetMarkedText("nih");  // no change, no call
    EXPECT_EQ(ime.markedText(), "nih");
    // Six bytes, two characters. The delegate is told that the marks are empty before it gets the
    // insert, so marked and committed text do not overlap.
    ime.dispatchInsertText("\xE4\xBD\xA0\xE5\xA5\xBD", 6);
    EXPECT_EQ(ime.markedText(), "");
    ime.dispatchSetMarkedText("ma");
    // Commits in the same order: the marks are cleared first, then "ma" arrives as an ordinary
    // insert.
    ime.dispatchFinishComposing();  // commits the marks as they stand
    ime.dispatchFinishComposing();  // nothing left
    ime.dispatchSetMarkedText("x");
    ime.dispatchSetMarkedText("");  // composing ends without a commit
    EXPECT_EQ(take(), (Lines{"a marked 'ni'", "a marked 'nih'", "a marked ''",
                             "a insert \xE4\xBD\xA0\xE5\xA5\xBD", "a marked 'ma'", "a marked ''",
                             "a insert ma", "a marked 'x'", "a marked ''"}));
    EXPECT_EQ(a->content, "\xE4\xBD\xA0\xE5\xA5\xBDma");

    // Marks belong to the delegate that has the input method: switching drops them.
    ime.dispatchSetMarkedText("zh");
    // The marks go after a has agreed to detach and before its didDetach, and "zh" is not inserted
    // anywhere.
    ASSERT_TRUE(b->attachWithIME());
    EXPECT_EQ(ime.markedText(), "");
    ime.dispatchSetMarkedText("y");
    ASSERT_TRUE(b->detachWithIME());
    EXPECT_EQ(take(),
              (Lines{"a marked 'zh'", "b canAttach", "a canDetach", "a marked ''", "a didDetach",
                     "b didAttach", "b marked 'y'", "b canDetach", "b marked ''", "b didDetach"}));
}

// Android counts the text to delete in UTF-16 code units: an emoji is two of them.
TEST_F(IMEDispatcherTest, DeleteSurroundingCountsUtf16UnitsBeforeTheCaret) {
    const struct {
        int before;
        const char* left;
    } cases[] = {
        {0, "a\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {1, "a\xE4\xB8\xAD"},  // half an emoji takes the whole of it
        {2, "a\xE4\xB8\xAD"},
        {3, "a"},
        {99, ""},
    };
    ASSERT_TRUE(a->attachWithIME());
    for (const auto& c : cases) {
        a->content = "a\xE4\xB8\xAD\xF0\x9F\x98\x80";
        // The content is a (one unit), a Chinese character (one) and an emoji (two). A count of 3
        // therefore takes the emoji and the Chinese character and leaves "a", while 99 stops at
        // the empty text. The 5 units after the caret change nothing, as this delegate's text ends
        // at the caret.
        ime.dispatchDeleteSurrounding(c.before, 5);
        EXPECT_EQ(a->content, c.left) << "before " << c.before;
    }
}

TEST_F(IMEDispatcherTest, SwitchingNeedsTheAttachedDelegateToAgree) {
    ASSERT_TRUE(a->attachWithIME());
    take();

    a->allowDetach = false;
    // The newcomer is asked first and then the attached delegate; a refusal from either leaves a
    // attached, with no didDetach sent.
    EXPECT_FALSE(b->attachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), a.get());
    EXPECT_EQ(take(), (Lines{"b canAttach", "a canDetach"}));

    b->allowAttach = false;
    a->allowDetach = true;
    EXPECT_FALSE(b->attachWithIME());
    EXPECT_EQ(take(), (Lines{"b canAttach"})) << "a is not asked to leave for a refusing b";

    b->allowAttach = true;
    EXPECT_TRUE(b->attachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), b.get());
    ime.dispatchInsertText("z", 1);
    EXPECT_EQ(take(),
              (Lines{"b canAttach", "a canDetach", "a didDetach", "b didAttach", "b insert z"}));
}

TEST_F(IMEDispatcherTest, DetachAsksTheAttachedDelegateOnly) {
    EXPECT_FALSE(a->detachWithIME()) << "not attached";
    EXPECT_TRUE(take().empty());
    ASSERT_TRUE(a->attachWithIME());
    // b is not the attached delegate, so this fails without a question to either and a stays
    // attached.
    EXPECT_FALSE(b->detachWithIME());
    take();

    a->allowDetach = false;
    EXPECT_FALSE(a->detachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), a.get());
    a->allowDetach = true;
    EXPECT_TRUE(a->detachWithIME());
    EXPECT_EQ(ime.attachedDelegate(), nullptr);
    EXPECT_EQ(take(), (Lines{"a canDetach", "a canDetach", "a didDetach"}));
}

TEST_F(IMEDispatcherTest, RemovedOrDestroyedDelegatesLoseTheInputMethod) {
    ASSERT_TRUE(a->attachWithIME());
    a->allowDetach = false;  // removal does not ask
    // Skips canDetach but still sends didDetach, so the delegate can put away whatever it set up
    // on attaching.
    ime.removeDelegate(a.get());
    EXPECT_FALSE(ime.hasDelegate(a.get()));
    EXPECT_EQ(ime.attachedDelegate(), nullptr);
    EXPECT_EQ(take(), (Lines{"a canAttach", "a didAttach", "a didDetach"}));
    EXPECT_FALSE(a->attachWithIME()) << "an unregistered delegate cannot attach";
    EXPECT_TRUE(take().empty());
    // The second add must not make a second entry, or the one removeDelegate at the end would
    // leave a still registered.
    ime.addDelegate(a.get());
    ime.addDelegate(a.get());

    ASSERT_TRUE(b->attachWithIME());
    // Destroying the attached delegate clears the attachment; the dispatches that follow must
    // reach neither the freed object nor a, which is registered but not attached.
    b.reset();
    EXPECT_EQ(ime.attachedDelegate(), nullptr);
    ime.dispatchInsertText("late", 4);
    ime.dispatchDeleteBackward();
    EXPECT_TRUE(a->content.empty());
    ime.removeDelegate(a.get());
    EXPECT_FALSE(ime.hasDelegate(a.get())) << "added twice, registered once";
}

// An engine object that takes text, as the edit fields are; typing "drop" makes it let go of
// its owner's reference, as a script handler removing the field does.
class RefDelegate : public Ref, public IMEDelegate {
public:
    explicit RefDelegate(bool* destroyed) : m_destroyed(destroyed) {}
    ~RefDelegate() override { *m_destroyed = true; }
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, size_t length) override {
        // Gives up the creator's reference in the middle of the call. The append below still uses
        // members, so the reference taken on attaching has to keep the object alive until this
        // returns.
        if (std::string(text, length) == "drop") release();
        EXPECT_FALSE(*m_destroyed) << "freed while its own call runs";
        typed.append(text, length);
    }
    std::string typed;

private:
    // Points outside the object, so the flag can still be read after the object is gone.
    bool* m_destroyed;
};

TEST_F(IMEDispatcherTest, TheAttachedDelegateIsHeldUntilItLosesTheInputMethod) {
    bool destroyed = false;
    RefDelegate* field = new RefDelegate(&destroyed);
    ASSERT_TRUE(field->attachWithIME());
    // One reference from new and one held by the dispatcher while attached.
    EXPECT_EQ(field->retainCount(), 2u);
    ime.dispatchInsertText("drop", 4);  // the owner lets go while typing
    EXPECT_FALSE(destroyed);
    ime.dispatchInsertText("!", 1);
    EXPECT_EQ(field->typed, "drop!");
    // After "drop" the dispatcher held the last reference, so replacing the field as attached
    // delegate destroys it.
    ASSERT_TRUE(a->attachWithIME());  // the next attach releases it
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ime.attachedDelegate(), a.get());
}

TEST_F(IMEDispatcherTest, KeyboardRequestsReachTheListenerOncePerChange) {
    std::vector<KeyboardState> seen;
    // Each change passes the whole state, not just the changed part: setting type 2 reports {2, 0,
    // false}, then return key 3 reports {2, 3, false}. Setting a value it already has reports
    // nothing.
    ime.setKeyboardListener([&seen](const KeyboardState& s) { seen.push_back(s); });
    ime.setKeyboardType(2);
    ime.setReturnKeyType(3);
    ime.showKeyboard();
    ime.showKeyboard();  // no change
    ime.setKeyboardType(2);
    ime.hideKeyboard();
    // The listener writes to a local vector, so it is taken off before that goes away. The next
    // call still changes the state but adds no fifth entry.
    ime.setKeyboardListener(nullptr);
    ime.setIMEKeyboardState(true);

    const std::vector<KeyboardState> expected = {
        {2, 0, false}, {2, 3, false}, {2, 3, true}, {2, 3, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ime.keyboardState(), (KeyboardState{2, 3, true}));
    ime.setIMEKeyboardState(false);
    ime.setKeyboardType(0);
    ime.setReturnKeyType(0);
}

}  // namespace
}  // namespace engine
