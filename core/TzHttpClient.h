// TzHttpClient: file downloads and short text requests over HTTP(S), on a worker thread.
//
// Requests run one at a time, in the order they were asked for, on a worker thread the
// client starts with its first request. The worker touches no engine object: every event
// is posted to the engine's main-thread queue (engine::MainQueue), so the delegate hears of
// it during the director's drain at the start of a frame.
//
// Transfers go through libcurl with TLS certificate and host verification on (the system's
// certificate store), HTTP and HTTPS only (redirects too, at most 5 followed), a connect
// limit and an abort when less than 1 byte/s arrives for a while (Limits: 15 s and 30 s
// unless set). An HTTP status of 400 or more is a failure.
//
// getFile writes into "<savePath>.part" beside the target (folders are created as needed)
// and renames it over savePath only once the whole body arrived and, when an expected
// SHA-256 was given, its digest matched; a failed download removes the part file and leaves
// an existing savePath untouched.
//
// All member functions are for the main thread.
#pragma once

#include <memory>
#include <string>

#include "core/TzHttpClientDelegate.h"

namespace TzEngine {

class TzHttpClient {
public:
    TzHttpClient();
    // Aborts the running transfer (its part file is removed), drops queued ones and joins
    // the worker. Events of this client still waiting in the main-thread queue are dropped.
    ~TzHttpClient();
    TzHttpClient(const TzHttpClient&) = delete;
    TzHttpClient& operator=(const TzHttpClient&) = delete;

    // The receiver of events; not owned, null removes it (events are then dropped). It must
    // stay alive while it is set.
    void setDelegate(TzHttpClientDelegate* delegate) { m_pDelegate = delegate; }
    TzHttpClientDelegate* getDelegate() const { return m_pDelegate; }

    // Time limits of a transfer, in seconds; a request takes the limits set when it is made.
    struct Limits {
        long connectSeconds = 15;
        long stallSeconds = 30;  // less than 1 byte/s for this long ends the transfer
    };
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& getLimits() const { return m_limits; }

    // Queues a download of url into savePath. Events: onHttpGetBegin, onHttpGetting (at
    // most about ten a second, and once more with the final size before completing),
    // onHttpSpeed (once a second while it lasts), then onHttpGetCompleted or
    // onHttpGetError; all name the url. With `sha256` (64 hex digits, either case) the
    // body must have that digest: a mismatch is an error and keeps nothing. False (logged,
    // no event) for a null or empty url or savePath, or a `sha256` that is not one.
    bool getFile(const char* url, const char* savePath, const char* sha256 = nullptr);

    // Queues a GET of url whose body (at most 16 MiB) is handed to onHttpRequestCompleted;
    // any failure goes to onHttpRequestError with a readable detail. False (logged, no
    // event) for a null or empty url.
    bool requestSrvMsg(const char* url);

    // Why the last failed download or request failed, set just before its error event
    // reaches the delegate ("" before the first failure).
    const std::string& getLastError() const { return m_lastError; }

    // True from a request until the worker has finished every queued request (their
    // events may still be waiting in the main-thread queue).
    bool isBusy() const;

private:
    struct Worker;
    friend struct Worker;

    std::unique_ptr<Worker> m_worker;
    TzHttpClientDelegate* m_pDelegate = nullptr;
    Limits m_limits;
    std::string m_lastError;
};

}  // namespace TzEngine
