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
// All-or-nothing where the file system allows it: entries are first unpacked into a
// hidden staging folder inside the destination (".tzunzip-XXXXXX"), their checksums
// verified, and only then moved into place, replacing existing files of the same names. A
// failure while unpacking (corrupt data, a full disk) removes the staging folder and
// leaves the destination as it was. Moving into place fails, and stops, on a folder of the
// destination that is a symbolic link or on a name that is taken by a folder.
//
// All member functions are for the main thread.
#pragma once

#include <memory>

#include "TzZipDelegate.h"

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

    // True from a request until the worker has finished every queued archive (their
    // events may still be waiting in the main-thread queue).
    bool isBusy() const;

private:
    struct Worker;
    friend struct Worker;

    std::unique_ptr<Worker> m_worker;
    TzZipDelegate* m_pDelegate = nullptr;
};

}  // namespace TzEngine
