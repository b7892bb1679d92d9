// TzDetectLogObject: a trace-stack entry for the lifetime of a scope (see TzDetectLog).
#pragma once

#include "core/TzDetectLog.h"

namespace TzEngine {

class TzDetectLogObject {
public:
    // Pushes a scope entry; file and function must outlive the object (literals do).
    TzDetectLogObject(const char* file, const char* function, int line) {
        TzDetectLog::pushScope(file, function, line);
    }
    // Pops the newest entry: the one pushed above when scopes nest properly.
    ~TzDetectLogObject() { TzDetectLog::popLog(); }

    TzDetectLogObject(const TzDetectLogObject&) = delete;
    TzDetectLogObject& operator=(const TzDetectLogObject&) = delete;
};

}  // namespace TzEngine

#define TZ_TRACE_CONCAT_(a, b) a##b
#define TZ_TRACE_CONCAT(a, b) TZ_TRACE_CONCAT_(a, b)

// Marks the enclosing scope on the trace stack until it ends.
#define TZ_TRACE_SCOPE()                                                                       \
    ::TzEngine::TzDetectLogObject TZ_TRACE_CONCAT(tzTraceScope_, __LINE__)(__FILE__, __func__, \
                                                                           __LINE__)
