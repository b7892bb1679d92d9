/*
 * Detects script edits by folding the .lua files below a folder into a map from path to size and
 * write time, then comparing each new map with the one kept from the look before.
 */
#include "host/desktop/ScriptWatcher.h"

namespace tzgame {

namespace fs = std::filesystem;

// m_folder is declared ahead of m_last in the class, so it is already set when look() walks it
// here.
ScriptWatcher::ScriptWatcher(std::string folder) : m_folder(std::move(folder)), m_last(look()) {}

bool ScriptWatcher::changed() {
    Snapshot now = look();
    const bool differs = now != m_last;
    m_last = std::move(now);
    return differs;
}

ScriptWatcher::Snapshot ScriptWatcher::look() const {
    Snapshot snapshot;
    std::error_code error;
    // A file that vanishes mid-walk, or an unreadable folder, is simply not in this look.
    for (fs::recursive_directory_iterator
             it(m_folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".lua") continue;
        std::error_code fileError;
        const uintmax_t size = it->file_size(fileError);
        const fs::file_time_type time = it->last_write_time(fileError);
        if (!fileError) snapshot[it->path().string()] = {size, time};
    }
    return snapshot;
}

}  // namespace tzgame
