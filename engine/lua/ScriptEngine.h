// The engine's script service: one Lua 5.1 state, script handlers and protected calls.
//
// Every call into Lua made here is protected: an error (a syntax error, a runtime error,
// an error raised inside a handler) is logged through engine::log (at Error) as one entry
// "[LUA ERROR] <message>" followed by a Lua stack traceback, handed to the error listener,
// and the call returns its failure value. A script error never ends the process, and every call
// leaves the Lua stack as it found it.
//
// Script handlers: a script function handed to native code is kept in the Lua registry
// (luaL_ref) and represented by a positive integer handle; 0 means "no handler". Whoever
// retains a handle releases it with releaseHandler() when it replaces or drops it.
//
// Main thread only, like every engine object.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

namespace engine {

// One argument handed to a script function: nil, a number, a boolean or a string (bytes,
// may hold zeros); a native function's result may also be a list, which the script receives
// as an array (a table indexed from 1).
class ScriptValue {
public:
    enum class Kind { Nil, Number, Boolean, String, List };

    ScriptValue() = default;
    ScriptValue(double number) : m_kind(Kind::Number), m_number(number) {}
    ScriptValue(int number) : m_kind(Kind::Number), m_number(number) {}
    ScriptValue(unsigned number) : m_kind(Kind::Number), m_number(number) {}
    ScriptValue(long number) : m_kind(Kind::Number), m_number(static_cast<double>(number)) {}
    ScriptValue(unsigned long number)
        : m_kind(Kind::Number), m_number(static_cast<double>(number)) {}
    ScriptValue(float number) : m_kind(Kind::Number), m_number(number) {}
    ScriptValue(bool flag) : m_kind(Kind::Boolean), m_boolean(flag) {}
    // A null text becomes nil.
    ScriptValue(const char* text)
        : m_kind(text ? Kind::String : Kind::Nil), m_string(text ? text : "") {}
    ScriptValue(std::string text) : m_kind(Kind::String), m_string(std::move(text)) {}

    static ScriptValue list(std::vector<ScriptValue> items) {
        ScriptValue value;
        value.m_kind = Kind::List;
        value.m_items = std::move(items);
        return value;
    }

    Kind kind() const { return m_kind; }
    double number() const { return m_number; }
    bool boolean() const { return m_boolean; }
    const std::string& string() const { return m_string; }
    const std::vector<ScriptValue>& items() const { return m_items; }

private:
    Kind m_kind = Kind::Nil;
    double m_number = 0;
    bool m_boolean = false;
    std::string m_string;
    std::vector<ScriptValue> m_items;
};

// A native function scripts can call: it gets the arguments (tables, functions and
// userdata arrive as nil) and returns its results.
using NativeFunction = std::function<std::vector<ScriptValue>(const std::vector<ScriptValue>&)>;

class ScriptEngine {
public:
    // A new state with the standard libraries open (base, table, string, math, os, io,
    // package, debug). Null when Lua cannot allocate its state. The caller owns the result;
    // ScriptEngineManager::setScriptEngine() takes it over.
    static ScriptEngine* create();
    // Closes the state; handles still retained at that point are logged and become invalid.
    ~ScriptEngine();

    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // A number no other script engine of this process had: tells a handle of this engine
    // from one of an engine that is gone (ScriptHandler).
    unsigned serial() const { return m_serial; }

    // The state, for the binding layer. Owned by this engine; valid until it is destroyed.
    lua_State* getLuaState() const { return m_state; }

    // Loads and runs a text chunk; its results are dropped. `chunkName` names the chunk in
    // error messages, with Lua's conventions: "=name" is shown as is, "@path" as a file,
    // anything else as [string "..."]. False on a syntax or runtime error (logged).
    bool executeString(const std::string& code, const std::string& chunkName = "=[string]");
    // Runs a script file read from `path` (used as given, shown as "@path" in messages).
    // False when the file cannot be read or the script fails (both logged).
    bool executeFile(const std::string& path);

    // Calls the global function `name`, with no argument or with `args` in order. False
    // when the global is not a function or the call fails (both logged). `result`, when
    // given, receives the function's first result as an integer (see executeHandler).
    bool executeGlobalFunction(const std::string& name);
    bool executeGlobalFunction(const std::string& name, const std::vector<ScriptValue>& args,
                               int* result = nullptr);

    // Keeps the function at stack slot `index` of `L` (this engine's state or one of its
    // threads; the stack is not changed). Returns its handle (> 0), or 0 when the slot does
    // not hold a function. Each call makes a new handle, even for the same function.
    int retainHandler(lua_State* L, int index);
    // Drops a handle. 0 is ignored; a handle this engine does not hold is logged and ignored
    // (so a double release cannot corrupt the registry).
    void releaseHandler(int handle);
    // Pushes the handler's function onto `L` (this engine's state). False, with nothing
    // pushed, for a handle this engine does not hold.
    bool pushHandler(lua_State* L, int handle);
    // True while `handle` is retained.
    bool hasHandler(int handle) const {
        return handle > 0 && size_t(handle) < m_retained.size() && m_retained[size_t(handle)];
    }
    // Number of handles currently retained (leak checks).
    int registryHandlerCount() const { return m_retainedCount; }

    // Calls a handler with no argument, one integer, a list of numbers, or any arguments.
    // Returns the function's first result as an integer: a number is truncated toward zero,
    // true is 1; false, nil, no result, a failed call (logged) or an unknown handle
    // (logged) give 0.
    int executeHandler(int handle);
    int executeHandler(int handle, int argument);
    int executeHandler(int handle, const std::vector<double>& arguments);
    int executeHandlerWithArgs(int handle, const std::vector<ScriptValue>& arguments);

    // The protected-call helper the calls above share, for the binding layer: calls the
    // function lying below `numArgs` arguments on top of the stack, with debug.traceback as
    // the message handler. On success the function and arguments are replaced by
    // `numResults` results (LUA_MULTRET for all) and true is returned; on failure they are
    // removed, the error and traceback are logged and false is returned.
    bool protectedCall(int numArgs, int numResults);

    // Makes `function` callable from scripts as `<table>.<name>`, creating the global table
    // when needed. The engine keeps the function until it is destroyed. For hosts and
    // tests (the simulator's `host` table); the game's own API is the binding layer's.
    void registerFunction(const std::string& table, const std::string& name,
                          NativeFunction function);

    // Told every script error this engine reports, with the text it logged after
    // "[LUA ERROR] " (message, then the traceback when there is one). Called in the middle
    // of a script call: a listener only notes the error. Hosts use it to stop a strict run
    // or to show the error on screen.
    using ErrorListener = std::function<void(const std::string& message)>;
    void setErrorListener(ErrorListener listener) { m_errorListener = std::move(listener); }
    // Logs and hands on an error found by whoever runs scripts (for example a script file
    // that a list names but that does not exist), the same way as a script's own errors.
    void reportError(const std::string& message);

    // Puts `directory` first in package.path ("<directory>/?.lua"), so require() finds
    // scripts below it.
    void addSearchPath(const std::string& directory);

private:
    explicit ScriptEngine(lua_State* state);
    // A call pushes the message handler first, then the function and its arguments, so
    // nothing is moved on the stack. Returns the message handler's index.
    int pushMessageHandler();
    // Calls the function above `handlerIndex` with the `numArgs` arguments on top. False
    // (logged, the stack back to below the message handler) on an error.
    bool callAbove(int handlerIndex, int numArgs, int numResults);
    // The call's one result as an integer; the stack back to below the message handler.
    int takeIntegerResult(int handlerIndex);
    // Pushes the message handler and the handler's function: the message handler's index,
    // or 0 (logged, nothing pushed) for an unknown handle or a full stack.
    int beginHandlerCall(int handle, int numArgs);
    int finishHandlerCall(int handlerIndex, int numArgs);

    lua_State* m_state;
    unsigned m_serial;
    int m_messageHandler = 0;  // registry reference, 0 until first used
    // By handle: luaL_ref hands out small integers and reuses freed ones, and a handler
    // call checks its handle, so a flag vector beats a hash set.
    std::vector<bool> m_retained;
    int m_retainedCount = 0;
    std::deque<NativeFunction> m_nativeFunctions;  // stable addresses for the closures
    ErrorListener m_errorListener;
};

// The current script engine of the process.
class ScriptEngineManager {
public:
    static ScriptEngineManager& shared();

    // Makes `engine` current and takes ownership of it; the previous engine, if another one,
    // is destroyed. Null is the same as removeScriptEngine().
    void setScriptEngine(ScriptEngine* engine);
    // The current engine, or null.
    ScriptEngine* getScriptEngine() const { return m_engine; }
    // Destroys the current engine, if any.
    void removeScriptEngine();

private:
    // Never destroyed: closing the state during static destruction would run script
    // collectors against objects that are already gone.
    ScriptEngineManager() = default;
    ~ScriptEngineManager() = delete;

    ScriptEngine* m_engine = nullptr;
};

}  // namespace engine
