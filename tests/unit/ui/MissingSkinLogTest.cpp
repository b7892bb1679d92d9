// A widget whose skin or picture is missing still works, and the log names each missing
// file once per run with who wanted it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzDragNode.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzMultiPage.h"
#include "ui/Game/src/TzPageHint.h"
#include "ui/Game/src/TzSlider.h"
#include "ui/Game/src/TzUiConstants.h"
#include "ui/Game/src/TzWindow.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/base/LogOnce.h"

using TzEngine::TzButton;
using TzEngine::TzNode;

namespace {

// A data folder with no kernal/ skins and no pictures.
class MissingSkinLogTest : public tz_ui_test::UiTest {
protected:
    // A skip in the base SetUp() returns only from that function, so it has to be checked again
    // here. The old TzPath is dropped before the data path is pointed at the scratch folder, where
    // the skins cannot be found.
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        root = testing_support::scratchDir("missing_skins");
        TzEngine::TzPath::purgeSingleton();
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
    // The scratch data folder. Picture paths are built from it, and so are the full names expected
    // in the log.
    std::string root;
};

// One way to make a widget and the log lines it must cause. make() receives the root because the
// folder is known only once the fixture has been set up.
struct Case {
    const char* name;
    std::function<TzNode*(const std::string& root)> make;
    // (owner, what, file); a file under the data folder when it starts with '/'.
    std::vector<std::vector<std::string>> lines;
};

TEST_F(MissingSkinLogTest, EachMissingFileIsNamedOnceWithItsOwner) {
    const std::vector<Case> cases = {
        {"button type 1",
         [](const std::string&) { return TzButton::button(1); },
         {{"TzButton", "skin", "kernal/ButtonNormal.png"},
          {"TzButton", "skin", "kernal/ButtonSelect.png"},
          {"TzButton", "skin", "kernal/Button.txt"}}},
        {"button type 2",
         [](const std::string&) { return TzButton::button(2); },
         {{"TzButton", "skin", "kernal/Form.png"},
          {"TzButton", "skin", "kernal/FormSelect.png"},
          {"TzButton", "skin", "kernal/Form.txt"}}},
        {"button pictures",
         [](const std::string& root) {
             TzButton* button = TzButton::button(0);
             button->setBackgroundImage((root + "/img/bg.png").c_str());
             button->setSelectedImage((root + "/img/sel.png").c_str());
             button->setTitle((root + "/img/title.png").c_str());
             return button;
         },
         {{"TzButton", "picture", "/img/bg.png"},
          {"TzButton", "picture", "/img/sel.png"},
          {"TzButton", "picture", "/img/title.png"}}},
        {"window",
         [](const std::string& root) {
             TzEngine::TzWindow* window = TzEngine::TzWindow::window();
             window->setTitleWithImage((root + "/img/caption.png").c_str());
             return window;
         },
         {{"TzWindow", "skin", "kernal/close-normal.png"},
          {"TzWindow", "skin", "kernal/close-selected.png"},
          {"TzWindow", "picture", "/img/caption.png"}}},
        {"drag node frames",
         [](const std::string&) {
             TzEngine::TzDragNode* node = TzEngine::TzDragNode::node();
             // Both frame types are set in turn on one node, so that the picture and text files of
             // each are asked for.
             node->setFrameType(TzEngine::EnumFrameTypeRound);
             node->setFrameType(TzEngine::EnumFrameTypeLine);
             return node;
         },
         {{"TzDragNode", "skin", "kernal/frame.png"},
          {"TzDragNode", "skin", "kernal/frame.txt"},
          {"TzDragNode", "skin", "kernal/Tip.png"},
          {"TzDragNode", "skin", "kernal/Tip.txt"}}},
        {"multi-page tabs",
         [](const std::string&) {
             TzEngine::TzMultiPage* pages =
                 TzEngine::TzMultiPage::pageWithType(TzEngine::EnumMultiPageTypeSmall);
             // Two pages give one that can be current and one that is not, so both tab pictures
             // are wanted.
             pages->addPage(TzNode::node());
             pages->addPage(TzNode::node());
             return pages;
         },
         {{"TzMultiPage", "skin", "kernal/multi-page-small-current.png"},
          {"TzMultiPage", "skin", "kernal/multi-page-small-other.png"}}},
        {"slider and page dots",
         [](const std::string&) {
             // The slider and the page hint are not made at all without their pictures and return
             // null. The loop below needs a node to add, so an empty one stands in for them.
             TzNode* holder = TzNode::node();
             EXPECT_EQ(TzEngine::TzSlider::sliderWithType(TzEngine::SliderTypeVertical, 60),
                       nullptr);
             EXPECT_EQ(TzEngine::TzPageHint::hintWithType(TzEngine::EnumPgaeHintTypeHorizontal),
                       nullptr);
             return holder;
         },
         {{"TzSlider", "skin", "kernal/v-slider-up.png"},
          {"TzPageHint", "skin", "kernal/page-current.png"},
          {"TzPageHint", "skin", "kernal/page-other.png"}}},
        {"resource picture",
         [](const std::string&) {
             // A relative name is logged as it was given, so the expected line has no leading
             // slash and gets no root in front.
             EXPECT_EQ(TzEngine::TzImage::createImageEx("img/gone.png"), nullptr);
             return TzNode::node();
         },
         {{"TzImage", "picture", "img/gone.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files already logged are remembered for the whole run. Without forgetting them, a file
        // named earlier, by another test or a repeated run, would be counted 0 times here.
        engine::forgetLoggedFiles();
        testing_support::CapturedLog log;
        // The widget is made twice while the expected count stays 1, which proves that the second
        // one adds no line.
        for (int twice = 0; twice < 2; ++twice) {
            TzNode* widget = c.make(root);
            ASSERT_NE(widget, nullptr) << "the widget is made without its skins";
            ui()->addChild(widget);
        }
        // Lets two frames pass with both widgets in the tree, so that a line logged while they
        // update or draw would be counted too.
        step(2);
        for (const std::vector<std::string>& line : c.lines) {
            // "/img/bg.png" becomes a full path under the root, while "kernal/Form.png" is
            // expected just as it stands.
            const std::string file = line[2][0] == '/' ? root + line[2] : line[2];
            // The whole line is matched, for example "TzButton: cannot load skin kernal/Form.png",
            // so the owner and the kind of file have to be right.
            EXPECT_EQ(log.count(line[0] + ": cannot load " + line[1] + " " + file), 1)
                << log.text();
            // Counting the bare name as well catches a second line about the same file with other
            // wording or from another owner.
            EXPECT_EQ(log.count(file), 1) << "named by one line only\n" << log.text();
        }
        // Takes this case's widgets out of the tree, so that they play no part in the frames of
        // the next one.
        ui()->removeAllChildrenWithCleanup(true);
    }
}

// A skin that is there but will not decode is named by the image loader, and by no second
// line from the widget or the nine-patch.
TEST_F(MissingSkinLogTest, AnUnreadableSkinIsNamedOnce) {
    std::filesystem::create_directories(root + "/kernal");
    // The files exist but hold plain text, so opening them works and decoding fails. Each stream
    // is a temporary that closes at the end of its statement, so the text is on disk before a
    // button reads it.
    for (const char* name : {"ButtonNormal.png", "ButtonSelect.png"})
        std::ofstream(root + "/kernal/" + name) << "not a picture";
    // The text file that belongs to the skin is present, which leaves the pictures as the only
    // thing wrong.
    std::ofstream(root + "/kernal/Button.txt") << "insets 10 10 10 10\n";
    testing_support::CapturedLog log;
    // The button must still be made when its skin cannot be decoded, and making it again must not
    // repeat the line.
    for (int twice = 0; twice < 2; ++twice) ASSERT_NE(TzButton::button(1), nullptr);
    const std::string normal = root + "/kernal/ButtonNormal.png";
    // The path may appear once in all, and the next check shows that this one line is the decoding
    // failure and not a "cannot load" line from the widget.
    EXPECT_EQ(log.count(normal), 1) << log.text();
    EXPECT_EQ(log.count("cannot decode " + normal), 1) << log.text();
}

}  // namespace
