/*
 * Builds short text labels and animates them with engine action sequences. Each timed sequence
 * ends in vanish, which takes the label out of its parent, so callers add the label to a parent
 * and need not remove it.
 */
#include "game/actionLabel.h"

#include "ui/Game/src/DisplayScale.h"
#include "engine/scene/Actions.h"

namespace TzEngine {

namespace {

constexpr float kRise = 100;
constexpr float kRiseSeconds = 1.0f;
constexpr float kLingerSeconds = 0.7f;

}  // namespace

actionLabel* actionLabel::createActionText(const char* text) {
    // Qualified: TzLabel::getFontSize would hide the display helper.
    return createActionText(text, ::getDefaultFontName(), ::getFontSize(12.0f));
}

actionLabel* actionLabel::createActionText(const char* text, const char* font, float size) {
    actionLabel* label = new actionLabel();
    // Auto-released before initialising, so a failed label is freed by the pool and null can be
    // returned directly.
    label->autorelease();
    return label->initWithString(text, font, size) ? label : nullptr;
}

void actionLabel::showActionUp() {
    // The target is fixed from the position at the call, so place the label first.
    const engine::Point p = getPosition();
    runAction(engine::Sequence::create({
        engine::MoveTo::create(kRiseSeconds, engine::Point(p.x, p.y + kRise)),
        engine::DelayTime::create(kLingerSeconds),
        engine::CallFunc::create(this, callfunc_selector(actionLabel::vanish)),
    }));
}

void actionLabel::moveTo(float x, float y, float duration) {
    runAction(engine::MoveTo::create(duration, engine::Point(x, y)));
}

void actionLabel::forPsSpeAction(float x, float y, float duration, float delay, float scale) {
    // Hidden at once, not after the delay; reappear shows it just before the flight.
    setIsVisible(false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create(this, callfunc_selector(actionLabel::reappear)),
        engine::Spawn::create({
            engine::MoveTo::create(duration, engine::Point(x, y)),
            engine::ScaleTo::create(duration, scale),
        }),
        engine::CallFunc::create(this, callfunc_selector(actionLabel::vanish)),
    }));
}

void actionLabel::reappear() {
    setIsVisible(true);
}

void actionLabel::vanish() {
    // A sequence can end after the label has already been taken from its parent.
    if (getParent()) removeFromParentAndCleanup(true);
}

}  // namespace TzEngine
