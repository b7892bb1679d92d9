// Notices when a script (*.lua) below a folder is added, removed or changed, by comparing
// each file's size and modification time with the previous look. Used for hot reload.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace tzgame {

class ScriptWatcher {
public:
    // Takes the first look at once.
    explicit ScriptWatcher(std::string folder);

    // True when the scripts differ from the previous look (which this call replaces).
    bool changed();

private:
    using Snapshot = std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>;
    Snapshot look() const;

    std::string m_folder;
    Snapshot m_last;
};

}  // namespace tzgame
