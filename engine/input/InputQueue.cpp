/*
 * Turns host calls into InputEvent records and holds them in one mutex-guarded list until the
 * consumer collects them. Each named method fills in the fields its kind uses, leaves the others
 * at their defaults and goes through push(), so events of different kinds keep the order they were
 * pushed in. Nothing is merged or validated here; takeAll() hands over the whole backlog at once.
 */
#include "engine/input/InputQueue.h"

#include <algorithm>

namespace engine {

// Initialising a local static is thread-safe, so the first call may come from any thread.
InputQueue& InputQueue::shared() {
    static InputQueue queue;
    return queue;
}

namespace {
InputEvent touchEvent(InputEvent::Kind kind, int id, const Point& at) {
    InputEvent e{kind};
    e.touchId = id;
    e.location = at;
    return e;
}
}  // namespace

void InputQueue::touchBegan(int id, const Point& p) {
    push(touchEvent(InputEvent::Kind::TouchBegan, id, p));
}
void InputQueue::touchMoved(int id, const Point& p) {
    push(touchEvent(InputEvent::Kind::TouchMoved, id, p));
}
void InputQueue::touchEnded(int id, const Point& p) {
    push(touchEvent(InputEvent::Kind::TouchEnded, id, p));
}
void InputQueue::touchCancelled(int id, const Point& p) {
    push(touchEvent(InputEvent::Kind::TouchCancelled, id, p));
}

void InputQueue::touchInPixels(InputEvent::Kind phase, int id, const Point& pixels) {
    InputEvent e = touchEvent(phase, id, pixels);
    e.inPixels = true;
    push(std::move(e));
}

void InputQueue::insertText(const std::string& utf8) {
    InputEvent e{InputEvent::Kind::InsertText};
    e.text = utf8;
    push(std::move(e));
}

void InputQueue::deleteBackward() {
    push(InputEvent{InputEvent::Kind::DeleteBackward});
}

void InputQueue::composeText(const std::string& utf8) {
    InputEvent e{InputEvent::Kind::ComposeText};
    e.text = utf8;
    push(std::move(e));
}

// Carries no text: what gets committed is the marked text held when the event is handled, so
// composeText("ab") followed by this commits "ab".
void InputQueue::finishComposing() {
    push(InputEvent{InputEvent::Kind::FinishComposing});
}

void InputQueue::deleteSurrounding(int before, int after) {
    InputEvent e{InputEvent::Kind::DeleteSurrounding};
    e.before = before;
    e.after = after;
    push(std::move(e));
}
void InputQueue::pause() {
    push(InputEvent{InputEvent::Kind::Pause});
}
void InputQueue::resume() {
    push(InputEvent{InputEvent::Kind::Resume});
}
void InputQueue::keyBack() {
    push(InputEvent{InputEvent::Kind::KeyBack});
}
void InputQueue::keyMenu() {
    push(InputEvent{InputEvent::Kind::KeyMenu});
}

void InputQueue::safeAreaInsets(float left, float top, float right, float bottom) {
    InputEvent e{InputEvent::Kind::SafeAreaInsets};
    const float given[4] = {left, top, right, bottom};
    std::copy(given, given + 4, e.insets);
    push(std::move(e));
}

void InputQueue::resize(int pixelWidth, int pixelHeight) {
    InputEvent e{InputEvent::Kind::Resize};
    e.size = Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    push(std::move(e));
}

void InputQueue::push(InputEvent event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(event));
}

std::vector<InputEvent> InputQueue::takeAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Swapping with an empty vector keeps the lock short and copies no events. A push made while
    // the returned events are being handled waits for the next call.
    std::vector<InputEvent> events;
    events.swap(m_events);
    return events;
}

}  // namespace engine
