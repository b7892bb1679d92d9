/*
 * Runs endless or one-off actions on a single picture. Each starter clears the running actions and
 * hands one new action to the engine, so the class keeps no timer or state of its own. The two
 * swinging loops share one helper and differ only in the offset they pass.
 */
#include "game/SingleFrameAni.h"

#include "ui/Game/src/TzPictureTile.h"
#include "core/TzString.h"
#include "engine/scene/Actions.h"

namespace TzEngine {

namespace {

constexpr float kSwing = 20;
constexpr float kSwingSeconds = 0.2f;
constexpr float kPulseScale = 0.8f;
constexpr float kPulseSeconds = 0.3f;

}  // namespace

SingleFrameAni* SingleFrameAni::create(const char* path) {
    const std::unique_ptr<TzString> resolved = findPicture("SingleFrameAni", path);
    if (!resolved) return nullptr;
    // Given to the pool before loading, so a picture that fails to load is released there.
    SingleFrameAni* image = new SingleFrameAni();
    image->autorelease();
    return image->initWithFile(resolved->getData()) ? image : nullptr;
}

void SingleFrameAni::swing(const engine::Point& offset) {
    stopAllActions();
    // Read after the stop, this becomes the point to return to. From (100, 50) with offset (0, 20)
    // the picture goes to (100, 30) and back; a restart halfway takes the halfway point as its new
    // centre.
    const engine::Point p = getPosition();
    runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(kSwingSeconds, engine::Point(p.x - offset.x, p.y - offset.y)),
        engine::MoveTo::create(kSwingSeconds, p),
    })));
}

void SingleFrameAni::actionTaB() {
    swing(engine::Point(0, kSwing));
}

void SingleFrameAni::actionLaR() {
    swing(engine::Point(kSwing, 0));
}

void SingleFrameAni::actionSaB() {
    stopAllActions();
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kPulseSeconds, kPulseScale),
        engine::ScaleTo::create(kPulseSeconds, 1.0f),
    })));
}

void SingleFrameAni::rotate(float secondsPerTurn) {
    stopAllActions();
    runAction(engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360)));
}

void SingleFrameAni::moveTo(int x, int y, float duration) {
    stopAllActions();
    runAction(engine::MoveTo::create(duration, engine::Point(float(x), float(y))));
}

}  // namespace TzEngine
