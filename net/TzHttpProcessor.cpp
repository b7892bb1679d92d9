/*
 * Turns the callbacks of one lazily created TzHttpClient into a record that a script function then
 * reads. Download events share one path: record() stamps m_info, the handler adds its own fields,
 * and callScript() runs last. That order matters, because record() blanks the error text and the
 * script reads m_info during the call. A digest refused at once takes the same path from inside
 * downLoad().
 */
#include "net/TzHttpProcessor.h"

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/lua/ScriptHandler.h"
#include "net/TzNetConstants.h"

namespace TzEngine {

namespace {
TzHttpProcessor* g_httpProcessor = nullptr;
}

TzHttpProcessor* TzHttpProcessor::getSingleton() {
    if (!g_httpProcessor) g_httpProcessor = new TzHttpProcessor();
    return g_httpProcessor;
}

void TzHttpProcessor::purgeSingleton() {
    if (!g_httpProcessor) return;
    TzHttpProcessor* processor = g_httpProcessor;
    // Cleared before the release, so a getSingleton() call made during destruction can't return
    // the dying object.
    g_httpProcessor = nullptr;
    processor->release();
}

TzHttpProcessor::~TzHttpProcessor() {
    // The client must stop delivering to this delegate before the delegate part is gone.
    m_pClient.reset();
}

TzHttpClient* TzHttpProcessor::client() {
    if (!m_pClient) {
        m_pClient = std::make_unique<TzHttpClient>();
        m_pClient->setDelegate(this);
    }
    return m_pClient.get();
}

void TzHttpProcessor::requestFromWeb(const char* url) {
    TzHttpClient* http = client();
    if (url) http->requestSrvMsg(url);
}

void TzHttpProcessor::downLoad(const char* url, const char* savePath, const char* sha256) {
    TzHttpClient* http = client();
    if (!url || !savePath) return;
    if (std::strncmp(url, "http://", 7) == 0)
        engine::logWarning(
            "TzHttpProcessor: %s comes over plain HTTP: nothing guards it on the "
            "way%s",
            url, sha256 ? "" : " and no SHA-256 checks it");
    if (http->getFile(url, savePath, sha256)) return;
    // Only a digest that is none fails here: url and savePath are given.
    record(httpGetError, url);
    m_info.errorText = (std::string("'") + sha256 + "' is not a SHA-256 (64 hex digits)").c_str();
    callScript();
}

void TzHttpProcessor::setDownRecallFun(const char* name) {
    if (name) m_recallFun = name;
}

void TzHttpProcessor::record(int event, const char* file) {
    m_info.errorType = event;
    if (file) m_info.usrlFile = file;
    // An earlier failure's text must not show up beside a later event; total, current and speed do
    // carry over, so a completed event still shows the last progress figures.
    m_info.errorText = "";
}

// Callers make this their last step and touch no member afterwards.
void TzHttpProcessor::callScript() {
    // The script may replace the name, or purge this processor, during the call.
    engine::callGlobalFunction(this, m_recallFun.str().c_str());
}

void TzHttpProcessor::onHttpGetError(TzHttpClient* client, const char* file) {
    record(httpGetError, file);
    // Set after record(), which would wipe it; without a client the text stays empty.
    if (client) m_info.errorText = client->getLastError().c_str();
    callScript();
}

void TzHttpProcessor::onHttpGetBegin(TzHttpClient*, const char* file) {
    record(httpGetBegin, file);
    callScript();
}

void TzHttpProcessor::onHttpGetting(TzHttpClient*, const char* file, int total, int current) {
    record(httpGetIng, file);
    m_info.total = total;
    m_info.current = current;
    callScript();
}

void TzHttpProcessor::onHttpSpeed(TzHttpClient*, const char* file, int speed) {
    record(httpGetSpeed, file);
    m_info.speed = speed;
    callScript();
}

void TzHttpProcessor::onHttpGetCompleted(TzHttpClient*, const char* file) {
    record(httpGetCompleted, file);
    callScript();
}

void TzHttpProcessor::onHttpRequestError(TzHttpClient*, const char*) {}

}  // namespace TzEngine
