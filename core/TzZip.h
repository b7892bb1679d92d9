// TzZip: unpacks zip archives into a folder, on a worker thread.
//
// Archives are unpacked one at a time, in the order asked for, on a worker thread the
// unpacker starts with its first archive. The worker touches no engine object: every event
// is posted to the engine's main-thread queue (engine::MainQueue), so the delegate hears of
// it during the director's drain at the start of a frame.
//
// Safety: every entry name is checked before anything is written. The whole archive is
// refused (an error event, nothing written) when an entry name is absolute, climbs out of
// the destination with "..", cleans to nothing, or when an entry is a symbolic link or is
// encrypted. Names are confined with TzPath::cleanRelativePath.
//
// All or nothing: before anything is written the whole archive and destination are
// checked: the unpacked size against the cap (setMaxUnpackedBytes) and against the free
// space, and every name against what the destination holds (refused: a file or symbolic
// link where a folder goes, a folder where a file goes). The entries are then unpacked
// into a hidden staging folder inside the destination (".tzunzip-XXXXXX"), each stopped
// as soon as it runs past its declared size, checksums verified, and only then moved into
// place, replacing existing files of the same names. When a move still fails (a read-only
// folder), the moves already made are taken back. The destination ends complete or as it
// was; a destination folder the unpack created is removed again on failure.
//
// All member functions are for the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "core/TzZipDelegate.h"

namespace TzEngine {

class TzZip {
public:
    TzZip();
    // Stops the running unpack (its staging folder is removed), drops queued ones and joins
    // the worker. Events still waiting in the main-thread queue are dropped.
    ~TzZip();
    TzZip(const TzZip&) = delete;
    TzZip& operator=(const TzZip&) = delete;

    // The receiver of events; not owned, null removes it (events are then dropped). It must
    // stay alive while it is set.
    void setDelegate(TzZipDelegate* delegate) { m_pDelegate = delegate; }
    TzZipDelegate* getDelegate() const { return m_pDelegate; }

    // Queues the unpack of the archive at zipPath into destination (created as needed).
    // Events: onZipUncompressBegin, onZipUncompressing each time the percentage changes
    // (ending at 100), then onZipUncompressCompleted or onZipUncompressError (a missing,
    // unreadable, corrupt or refused archive; the reason is logged). False (logged, no
    // event) for a null or empty zipPath or destination.
    bool uncompressFile(const char* zipPath, const char* destination);

    // Takes back what an unpack into `destination` that a crash or power loss interrupted
    // had changed (every unpack does this first too), so the folder is as it was before
    // that unpack. False when something could not be taken back (logged). Launch calls it
    // for the update folder before anything reads from it. Blocking; any thread that is
    // not unpacking into the same folder.
    static bool recoverInterruptedUnpack(const char* destination);

    // The most bytes one archive may unpack to; a larger one is refused before anything is
    // written. Applies to the archives asked for after the call.
    static constexpr uint64_t kDefaultMaxUnpackedBytes = uint64_t{2} << 30;
    void setMaxUnpackedBytes(uint64_t bytes) { m_maxUnpackedBytes = bytes; }

    // True from a request until the worker has finished every queued archive (their
    // events may still be waiting in the main-thread queue).
    bool isBusy() const;

private:
    struct Worker;
    friend struct Worker;

    std::unique_ptr<Worker> m_worker;
    TzZipDelegate* m_pDelegate = nullptr;
    uint64_t m_maxUnpackedBytes = kDefaultMaxUnpackedBytes;
};

}  // namespace TzEngine
