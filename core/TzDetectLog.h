// TzDetectLog: the trace stack of the core services.
//
// Code marks the scopes it runs in (TzDetectLogObject, TZ_TRACE_SCOPE()) and logs trace
// texts (pushLog); the stack of open entries can be dumped to the log when something goes
// wrong, to show where the main thread was. Recording has no effect on behaviour.
//
// The stack belongs to the thread that created the singleton (the main thread: the first
// call makes it). Pushes and pops from other threads leave the stack alone; pushLog's text
// is still written to the log from any thread.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TzEngine {

class TzDetectLog {
public:
    // Deepest stack kept. Deeper pushes are counted, not stored, so pops stay balanced.
    static constexpr int kMaxDepth = 512;

    // Created on first use; purgeSingleton() destroys it with its stack.
    static TzDetectLog* getSingleton();
    static void purgeSingleton();

    // The static functions below work on getSingleton().

    // Pushes a text entry and, while echo is on (the default), writes text verbatim as one
    // line of the engine's log. A null text pushes an empty entry and writes nothing.
    static void pushLog(const char* text);
    // Pushes a scope entry (source file, function, line); writes nothing. The two texts must
    // outlive the entry (string literals from __FILE__ and __func__ do).
    static void pushScope(const char* file, const char* function, int line);
    // Removes the newest entry; nothing when the stack is empty.
    static void popLog();

    // Whether pushLog writes its text to the log.
    static void setEcho(bool echo);
    static bool getEcho();

    // Entries on the stack, the uncounted overflow included.
    static int depth();
    // Entry `index` (0 = oldest) as dump() writes it: the text of a text entry, or
    // "function (file:line)" for a scope; "" outside the stored range.
    static std::string entryText(int index);
    // Writes the stack through the engine's log, oldest entry first, one line each, after a
    // header line with the depth.
    static void dump();

    TzDetectLog(const TzDetectLog&) = delete;
    TzDetectLog& operator=(const TzDetectLog&) = delete;

private:
    struct Entry {
        std::string text;
        const char* file = nullptr;
        const char* function = nullptr;
        int line = 0;
    };

    TzDetectLog();
    ~TzDetectLog() = default;
    friend struct std::default_delete<TzDetectLog>;

    bool onOwnerThread() const { return std::this_thread::get_id() == m_owner; }
    void push(Entry entry);

    std::thread::id m_owner;
    std::vector<Entry> m_entries;
    int m_overflow = 0;
    bool m_bEcho = true;
};

}  // namespace TzEngine
