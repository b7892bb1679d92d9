/*
 * Builds a small question window and reduces each way of answering it to one number. init() puts
 * up the background and then, by type, buttons or a countdown. Clicks on the buttons and the close
 * button arrive in onButtonClicked(), the expired timer in countdownTick(); both go on to
 * answer(), which calls the script handler before the window is removed.
 */
#include "game/TwoConfirmationWnd.h"

#include <string>

#include "ui/Game/src/TextPaser.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/TzTextBox.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzString.h"
#include "engine/lua/ScriptEngine.h"
#include "core/LanguageTextParser.h"

namespace TzEngine {

namespace {

// Serves the first text and the later ticks alike, so the label keeps one wording.
std::string countdownText(int seconds) {
    return std::to_string(seconds) + _LTParser("str00004");
}

}  // namespace

TwoConfirmationWnd* TwoConfirmationWnd::create(int type) {
    TwoConfirmationWnd* window = new TwoConfirmationWnd();
    window->autorelease();
    return window->init(type) ? window : nullptr;
}

TwoConfirmationWnd::TwoConfirmationWnd() = default;

TwoConfirmationWnd::~TwoConfirmationWnd() {
    setCloseLua(0);
}

bool TwoConfirmationWnd::init(int type) {
    if (!TzWindow::init()) return false;
    if (TzImage* background = TzImage::createImageEx("img/img00500.png")) {
        const engine::Size image = background->getContentSize();
        // The margins are twice the offsets (14, 5), which centres the picture: 280 x 150 gives a
        // window of 308 x 160. Without the background the size stays as the base init left it, and
        // init() still succeeds.
        setContentSize(engine::Size(image.width + 28, image.height + 10));
        background->setPosition(engine::Point(14, 5));
        addChild(background);
    }
    struct ButtonSpec {
        const char* image;
        int tag;
        engine::Point position;
    };
    auto addButton = [this](const ButtonSpec& spec) {
        const std::unique_ptr<TzString> path = findPicture("TwoConfirmationWnd", spec.image);
        if (!path) return;
        TzButton* button = TzButton::button(0);
        if (!button) return;
        button->setTitle(path->getData());
        button->setPosition(spec.position);
        button->setSelectorOnButtonClicked(this,
                                           callfuncN_selector(TwoConfirmationWnd::onButtonClicked));
        addChild(button, 0, spec.tag);
    };
    switch (type) {
        case kTypeTwoButtons:
            addButton({"img/img00501.png", 1, engine::Point(60, 18)});
            addButton({"img/img00502.png", 0, engine::Point(230, 18)});
            break;
        case kTypeAutoClose:
            startAutoClose(kAutoCloseSeconds);
            break;
        case kTypeOneButton:
            addButton({"img/img00333.png", 1, engine::Point(138, 18)});
            break;
        // An unknown type gets neither a button nor a countdown and is not an error; the close
        // button still answers 0.
        default:
            break;
    }
    setCloseButtonSelector(this, callfuncN_selector(TwoConfirmationWnd::onButtonClicked));
    return true;
}

void TwoConfirmationWnd::setCloseLua(int handler) {
    m_handler.reset(handler);
}

void TwoConfirmationWnd::setText(const char* text) {
    if (!text) return;
    TzTextBox* box =
        TzTextBox::boxWithWidthHeightFont(280, 100, getDefaultFontName(), getFontSize(15.0f));
    if (!box) return;
    box->setParserDelegate(TextPaser::getSingleton());
    box->setText(text, engine::Color4B(255, 255, 255, 255));
    // The centring relies on the size set in init(): in a 308 x 160 window the box goes to (14,
    // 30).
    const engine::Size& size = getContentSize();
    box->setPosition(engine::Point((size.width - 280) / 2, (size.height - 100) / 2));
    addChild(box);
}

void TwoConfirmationWnd::startAutoClose(int seconds) {
    // Keeps a second call from adding another label or restarting the count. The lookup goes by
    // tag alone, so a button with tag 1 also makes this return.
    if (getChildByTag(kCountdownLabelTag)) return;
    TzLabel* label = TzLabel::labelWithStringFont(countdownText(seconds).c_str(),
                                                  getDefaultFontName(), float(gFontSizeMake(12)));
    if (label) {
        label->setColor(engine::Color4B(255, 132, 0, 123));
        label->setPosition(engine::Point(200, 45));
        addChild(label, 0, kCountdownLabelTag);
    }
    // Set even when no label could be made; the window then counts down without showing the
    // seconds.
    m_nCountdown = seconds;
    unschedule(schedule_selector(TwoConfirmationWnd::countdownTick));
    schedule(schedule_selector(TwoConfirmationWnd::countdownTick), 1.0f);
}

void TwoConfirmationWnd::countdownTick(float) {
    // From 5, the ticks show 4, 3, 2 and 1, and the fifth answers 0. If the window has no parent
    // at that point, the first tick that finds one answers.
    --m_nCountdown;
    if (m_nCountdown <= 0 && getParent()) {
        answer(0);
        // The window may be gone after the answer, so no member may be used past this point.
        return;
    }
    if (auto* label = dynamic_cast<TzLabel*>(getChildByTag(kCountdownLabelTag)))
        label->setText(countdownText(m_nCountdown).c_str());
}

void TwoConfirmationWnd::onButtonClicked(engine::Node* node) {
    answer(node && node->getTag() == 1 ? 1 : 0);
}

// Common end of clicks and countdown. A false result from the call ends the method before
// getParent() is reached; otherwise the window is removed only if the handler has not already done
// so.
void TwoConfirmationWnd::answer(int value) {
    // The handler may close the window itself and drop its last reference.
    if (!m_handler.call(this, {value})) return;
    if (getParent()) removeFromParentAndCleanup(true);
}

}  // namespace TzEngine
