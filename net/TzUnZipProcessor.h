// TzUnZipProcessor: the scripts' unpacking of zip packages. Wraps one TzZip, records its
// latest event in an unZipInfo and then calls the global script function named by
// setLuaRecallFun with no arguments; the script reads getUnZipInfo() inside that call (the
// next event overwrites the record).
//
// Singleton (reference-counted engine object): getSingleton() creates it on first use with
// its unpacker and copies TzPath::getUncompressPath() as the unpack folder;
// purgeSingleton() destroys it with the unpacker (a running unpack is stopped and leaves
// nothing behind). Main thread only; the unpacker delivers its events on the main thread.
#pragma once

#include <memory>

#include "core/TzString.h"
#include "core/TzZip.h"
#include "core/TzZipDelegate.h"
#include "engine/base/Ref.h"
#include "net/unZipInfo.h"

namespace TzEngine {

class TzUnZipProcessor : public engine::Ref, public TzZipDelegate {
public:
    static TzUnZipProcessor* getSingleton();
    static void purgeSingleton();

    // Unpacks the archive at zipPath into destination (see TzZip::uncompressFile); a null
    // argument is logged and unpacks nothing.
    void unZip(const char* zipPath, const char* destination);
    // The global script function called after each recorded event; null is ignored, ""
    // stops the calls.
    void setLuaRecallFun(const char* name);
    const TzString& getLuaRecallFun() const { return m_recallFun; }
    // A copy of the record of the latest event (0 and "" before the first).
    unZipInfo getUnZipInfo() const { return m_info; }
    // The unpack folder as it was when the processor was made ("" when unset).
    const char* getUnZipPath() const { return m_unZipPath.getData(); }

    TzZip* getZip() const { return m_pZip.get(); }

    void onZipUncompressError(TzZip* zip, const char* file) override;
    void onZipUncompressBegin(TzZip* zip, const char* file) override;
    void onZipUncompressing(TzZip* zip, const char* file, int progress) override;
    void onZipUncompressCompleted(TzZip* zip, const char* file) override;

private:
    TzUnZipProcessor();
    ~TzUnZipProcessor() override;

    void record(int event, const char* file);
    void callScript();

    unZipInfo m_info;
    std::unique_ptr<TzZip> m_pZip;
    TzString m_recallFun;
    TzString m_unZipPath;
};

}  // namespace TzEngine
