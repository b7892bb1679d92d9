// Receiver of a TzZip's events. A plain interface: every callback does nothing by default.
// Callbacks arrive on the engine's main thread, during the director's drain of the
// main-thread queue, never on the unpacker's worker.
#pragma once

namespace TzEngine {

class TzZip;

class TzZipDelegate {
public:
    virtual ~TzZipDelegate() = default;

    // Order per archive: Begin, Uncompressing any number of times, then exactly one of
    // Completed or Error. Begin, Completed and Error name the archive path as given to
    // uncompressFile; Uncompressing names the entry being unpacked.
    virtual void onZipUncompressError(TzZip* zip, const char* file) { (void)zip, (void)file; }
    virtual void onZipUncompressBegin(TzZip* zip, const char* file) { (void)zip, (void)file; }
    // `progress`: percent (0..100) of the archive's uncompressed bytes written so far.
    virtual void onZipUncompressing(TzZip* zip, const char* file, int progress) {
        (void)zip, (void)file, (void)progress;
    }
    virtual void onZipUncompressCompleted(TzZip* zip, const char* file) { (void)zip, (void)file; }
};

}  // namespace TzEngine
