// Receiver of a TzHttpClient's events. A plain interface: every callback does nothing by
// default. Callbacks arrive on the engine's main thread, during the director's drain of the
// main-thread queue, never on the client's worker.
#pragma once

#include "core/TzString.h"

namespace TzEngine {

class TzHttpClient;

class TzHttpClientDelegate {
public:
    virtual ~TzHttpClientDelegate() = default;

    // getFile events. `file` is the URL of the download (never null here; receivers still
    // accept null). Order per download: Begin, then Getting / Speed any number of times,
    // then exactly one of Completed or Error.
    virtual void onHttpGetError(TzHttpClient* client, const char* file) {
        (void)client, (void)file;
    }
    virtual void onHttpGetBegin(TzHttpClient* client, const char* file) {
        (void)client, (void)file;
    }
    // Progress in bytes: `total` is the expected size (0 while unknown), `current` the bytes
    // received so far.
    virtual void onHttpGetting(TzHttpClient* client, const char* file, int total, int current) {
        (void)client, (void)file, (void)total, (void)current;
    }
    // Average download speed over the last period, in bytes per second.
    virtual void onHttpSpeed(TzHttpClient* client, const char* file, int speed) {
        (void)client, (void)file, (void)speed;
    }
    virtual void onHttpGetCompleted(TzHttpClient* client, const char* file) {
        (void)client, (void)file;
    }

    // requestSrvMsg results: the reply body on success (HTTP status below 400), or a short
    // readable detail of what failed.
    virtual void onHttpRequestCompleted(TzHttpClient* client, const TzString& reply) {
        (void)client, (void)reply;
    }
    virtual void onHttpRequestError(TzHttpClient* client, const char* detail) {
        (void)client, (void)detail;
    }
};

}  // namespace TzEngine
