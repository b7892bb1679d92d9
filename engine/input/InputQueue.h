// Events that hosts (the simulator, the JNI entry points, tests) push for the engine.
// Thread-safe to push; the director takes them at the start of each frame and hands
// touches to the touch dispatcher and text to the input-method dispatcher.
//
// Touch coordinates are view coordinates in points: origin at the top-left of the design
// area, y downward, as a mouse or a finger reports them.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, InsertText,
                      DeleteBackward, Pause, Resume };
    InputEvent() = default;
    explicit InputEvent(Kind k) : kind(k) {}

    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    Point location;    // touches only
    std::string text;  // InsertText only, UTF-8
};

class InputQueue {
public:
    static InputQueue& shared();

    void touchBegan(int id, const Point& viewPoints);
    void touchMoved(int id, const Point& viewPoints);
    void touchEnded(int id, const Point& viewPoints);
    void touchCancelled(int id, const Point& viewPoints);
    void insertText(const std::string& utf8);
    void deleteBackward();
    void pause();
    void resume();

    void push(InputEvent event);
    // Takes every event pushed so far, oldest first.
    std::vector<InputEvent> takeAll();

private:
    std::mutex m_mutex;
    std::vector<InputEvent> m_events;
};

}  // namespace engine
