// TzHttpProcessor: the scripts' downloads. Wraps one TzHttpClient, records its latest event
// in a DownLoadInfo and then calls the global script function named by setDownRecallFun
// with no arguments; the script reads getDownLoadInfo() inside that call (the next event
// overwrites the record).
//
// Singleton (reference-counted engine object): getSingleton() creates it on first use,
// purgeSingleton() destroys it with its client (a running transfer is aborted). Main
// thread only; the client delivers its events on the main thread.
#pragma once

#include <memory>

#include "net/DownLoadInfo.h"
#include "core/TzHttpClient.h"
#include "core/TzHttpClientDelegate.h"
#include "core/TzString.h"
#include "engine/base/Ref.h"

namespace TzEngine {

class TzHttpProcessor : public engine::Ref, public TzHttpClientDelegate {
public:
    static TzHttpProcessor* getSingleton();
    static void purgeSingleton();

    // Creates the client when needed; a null url requests nothing. The reply reaches no
    // script: only onHttpRequestError is heard, and it does nothing.
    void requestFromWeb(const char* url);
    // Creates the client when needed; when both are not null, downloads url into savePath.
    // An update is code: with `sha256` (64 hex digits, from the game's own server) the file
    // is kept only when its digest matches, and a mismatch (or a `sha256` that is not one)
    // is an error event whose errorText says so. A plain-HTTP url is logged as a warning.
    void downLoad(const char* url, const char* savePath, const char* sha256 = nullptr);
    // The global script function called after each recorded event; null is ignored, ""
    // stops the calls.
    void setDownRecallFun(const char* name);
    const TzString& getDownRecallFun() const { return m_recallFun; }
    // A copy of the record of the latest event (all 0 and "" before the first).
    DownLoadInfo getDownLoadInfo() const { return m_info; }
    // Does nothing.
    void stop() {}

    // The client, or null before the first request.
    TzHttpClient* getHttpClient() const { return m_pClient.get(); }

    void onHttpGetError(TzHttpClient* client, const char* file) override;
    void onHttpGetBegin(TzHttpClient* client, const char* file) override;
    void onHttpGetting(TzHttpClient* client, const char* file, int total, int current) override;
    void onHttpSpeed(TzHttpClient* client, const char* file, int speed) override;
    void onHttpGetCompleted(TzHttpClient* client, const char* file) override;
    void onHttpRequestError(TzHttpClient* client, const char* detail) override;

private:
    TzHttpProcessor() = default;
    ~TzHttpProcessor() override;

    TzHttpClient* client();
    void record(int event, const char* file);
    void callScript();

    TzString m_recallFun;
    std::unique_ptr<TzHttpClient> m_pClient;
    DownLoadInfo m_info;
};

}  // namespace TzEngine
