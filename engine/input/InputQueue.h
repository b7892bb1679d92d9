// Events that hosts (the simulator, the JNI entry points, tests) push for the engine.
// Thread-safe to push; the director takes them at the start of each frame and hands
// touches to the touch dispatcher and text to the input-method dispatcher.
//
// Touch coordinates are view coordinates in points: origin at the top-left of the design
// area, y downward, as a mouse or a finger reports them. A host that only knows surface
// pixels (a phone) pushes them as such; the director scales them to view points with the
// view it has when it takes the event.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        InsertText,
        DeleteBackward,
        ComposeText,
        FinishComposing,
        DeleteSurrounding,
        Pause,
        Resume,
        Resize,
        SafeAreaInsets,
        KeyBack,
        KeyMenu
    };
    InputEvent() = default;
    explicit InputEvent(Kind k) : kind(k) {}

    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    Point location;                  // touches only
    bool inPixels = false;           // touches only: location is in surface pixels, not view points
    Size size;                       // Resize only: the surface's new size in pixels
    float insets[4] = {0, 0, 0, 0};  // SafeAreaInsets: left, top, right, bottom, pixels
    std::string text;                // InsertText and ComposeText, UTF-8
    int before = 0;                  // DeleteSurrounding: UTF-16 code units before the caret
    int after = 0;                   // DeleteSurrounding: after it
};

class InputQueue {
public:
    static InputQueue& shared();

    void touchBegan(int id, const Point& viewPoints);
    void touchMoved(int id, const Point& viewPoints);
    void touchEnded(int id, const Point& viewPoints);
    void touchCancelled(int id, const Point& viewPoints);
    // A touch of kind TouchBegan ... TouchCancelled at surface pixels (origin top-left).
    void touchInPixels(InputEvent::Kind phase, int id, const Point& pixels);
    void insertText(const std::string& utf8);
    void deleteBackward();
    // What a composing input method does (IMEDispatcher: dispatchSetMarkedText,
    // dispatchFinishComposing, dispatchDeleteSurrounding).
    void composeText(const std::string& utf8);
    void finishComposing();
    void deleteSurrounding(int before, int after);
    void pause();
    void resume();
    // The drawing surface changed size (pixels): the view's frame follows.
    void resize(int pixelWidth, int pixelHeight);
    // The surface's pixels kept clear of cut-outs and rounded corners, from each edge.
    void safeAreaInsets(float left, float top, float right, float bottom);
    // The device's back and menu keys, for the keypad dispatcher.
    void keyBack();
    void keyMenu();

    void push(InputEvent event);
    // Takes every event pushed so far, oldest first.
    std::vector<InputEvent> takeAll();

private:
    std::mutex m_mutex;
    std::vector<InputEvent> m_events;
};

}  // namespace engine
