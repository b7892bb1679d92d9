/*
 * Drives one unpacker and passes its progress on to a script function. unZip() only starts the
 * work; what happens afterwards arrives through the four delegate callbacks, each of which fills
 * the record before it runs callScript(). The unpacker is made in the constructor, so m_pZip is
 * set for the whole life of the processor.
 */
#include "net/TzUnZipProcessor.h"

#include "core/TzPath.h"
#include "engine/lua/ScriptHandler.h"
#include "net/TzNetConstants.h"

namespace TzEngine {

namespace {
TzUnZipProcessor* g_unZipProcessor = nullptr;
}

TzUnZipProcessor* TzUnZipProcessor::getSingleton() {
    if (!g_unZipProcessor) g_unZipProcessor = new TzUnZipProcessor();
    return g_unZipProcessor;
}

void TzUnZipProcessor::purgeSingleton() {
    if (!g_unZipProcessor) return;
    TzUnZipProcessor* processor = g_unZipProcessor;
    // The pointer is cleared first, so code running during the release can't reach this instance
    // through getSingleton().
    g_unZipProcessor = nullptr;
    processor->release();
}

TzUnZipProcessor::TzUnZipProcessor()
    : m_pZip(std::make_unique<TzZip>()), m_unZipPath(TzPath::getUncompressPath()) {
    m_pZip->setDelegate(this);
}

TzUnZipProcessor::~TzUnZipProcessor() {
    // The unpacker must stop delivering to this delegate before the delegate part is gone.
    m_pZip.reset();
}

void TzUnZipProcessor::unZip(const char* zipPath, const char* destination) {
    m_pZip->uncompressFile(zipPath, destination);
}

void TzUnZipProcessor::setLuaRecallFun(const char* name) {
    if (name) m_recallFun = name;
}

// A null file empties the name, so the record never shows a file from an earlier event. proGress
// is left alone here: after a progress event of 40, the next error or completed event still reads
// 40.
void TzUnZipProcessor::record(int event, const char* file) {
    m_info.uzZipType = event;
    m_info.zipFile = file ? file : "";
}

void TzUnZipProcessor::callScript() {
    // The script may replace the name, or purge this processor, during the call.
    engine::callGlobalFunction(this, m_recallFun.str().c_str());
}

void TzUnZipProcessor::onZipUncompressError(TzZip*, const char* file) {
    record(unZipError, file);
    callScript();
}

void TzUnZipProcessor::onZipUncompressBegin(TzZip*, const char* file) {
    record(unZipBegin, file);
    callScript();
}

void TzUnZipProcessor::onZipUncompressing(TzZip*, const char* file, int progress) {
    record(unZipIng, file);
    m_info.proGress = progress;
    callScript();
}

void TzUnZipProcessor::onZipUncompressCompleted(TzZip*, const char* file) {
    record(unZipCompleted, file);
    callScript();
}

}  // namespace TzEngine
