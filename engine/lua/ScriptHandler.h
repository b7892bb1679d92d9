// A script function kept by native code.
//
// ScriptHandler owns one handle of the script engine's function registry (see
// ScriptEngine.h) and releases it when it is reset, assigned or destroyed, so no holder
// releases by hand. It is move-only: one holder, one release. A handle belongs to the script
// engine that was current when it was taken over; once that engine is gone the handler is
// empty in effect (calls do nothing, nothing is released).
//
// Calls go through callOut (engine/base/CallOut.h): the object that owns the handler is kept
// alive across the call, and the result says whether it is still held afterwards.
#pragma once

#include <vector>

#include "engine/lua/ScriptEngine.h"

namespace engine {

class Ref;

class ScriptHandler {
public:
    ScriptHandler() = default;
    // Takes over `handle` (0 = none), a handle of the current script engine, as the binding
    // layer hands it to a native setter.
    explicit ScriptHandler(int handle);
    ~ScriptHandler() { reset(); }

    ScriptHandler(ScriptHandler&& other) noexcept;
    ScriptHandler& operator=(ScriptHandler&& other) noexcept;
    ScriptHandler(const ScriptHandler&) = delete;
    ScriptHandler& operator=(const ScriptHandler&) = delete;

    // Releases the handle held, if any, and takes over `handle`.
    void reset(int handle = 0);

    // The registry handle, 0 when none (or when its script engine is gone).
    int handle() const;
    explicit operator bool() const { return handle() != 0; }

    // Calls the function with `arguments`, keeping `owner` (may be null) alive across the
    // call. Returns false when `owner` is gone afterwards (see callOut); an empty handler
    // calls nothing and returns true. `result`, when given, receives the function's first
    // result as an integer (ScriptEngine::executeHandler), 0 when nothing was called.
    bool call(Ref* owner, const std::vector<ScriptValue>& arguments = {},
              int* result = nullptr) const;

private:
    ScriptEngine* engine() const;

    int m_handle = 0;
    unsigned m_engineSerial = 0;
};

// Calls the global script function `name` (nothing when null or empty, or without a script
// engine) with `owner` kept alive across the call; the result is callOut's.
bool callGlobalFunction(Ref* owner, const char* name);

}  // namespace engine
