// Saved game data for scripts, in engine.save (script/pkg/script/SaveStore.pkg): a
// key-value store and files, both in the per-user save folder (TzPath::getSavePath).
//
// Store: "store.json" in the save folder. Keys are strings; values are strings, finite
// numbers, booleans and tables of them (keys strings or numbers, nested at most 32 deep,
// at most 4 MiB in all), handed back as copies. set and remove change the store in memory
// and write it at the start of the next frame; flush writes it at once; going to the
// background and shutting down write what is pending. Every write replaces the file
// atomically (TzFile::writeAtomically). A store file that cannot be read as one (or is
// larger than 4 MiB) is moved aside to "store.json.corrupt", logged once, and the store
// starts empty.
//
// Files: readFile/writeFile/removeFile(name) work on "files/<name>" in the save folder.
// `name` is relative, with "/" between folders (created on writing); a name that would
// leave that folder (absolute, "..", a symbolic link on the way) is refused, with a log
// line. Files are at most 16 MiB.
//
// Without a save folder (none configured) the store lives in memory only and the files
// are refused. Main thread only.
#pragma once

#include <string>

#include <json/value.h>

struct lua_State;

namespace TzEngine {

class SaveStore {
public:
    static SaveStore& shared();

    // The folder in use changes with TzPath::getSavePath(): what was pending is written to
    // the old folder first, then the new one is read.
    // Pushes the value of `key` (a copy), or the value at stack slot `fallback` (0 or nil:
    // nil) when there is none; returns the pushed slot.
    int get(lua_State* L, const char* key, int fallback);
    // Stores the value at stack slot `value` (nil removes the key). False, with the reason
    // reported as a script error, for a value of another kind or too large.
    bool set(lua_State* L, const char* key, int value);
    void remove(const char* key);
    // Writes the store now when it changed; false (logged) when the write failed.
    bool flush();

    // Pushes the bytes of files/<name> or nil; returns the pushed slot.
    int readFile(lua_State* L, const char* name);
    // Writes the bytes (a string) at stack slot `bytes` atomically.
    bool writeFile(lua_State* L, const char* name, int bytes);
    bool removeFile(const char* name);

    // Forgets what was read (pending changes are dropped), for tests and restarts.
    void forget();

private:
    SaveStore() = default;
    // Reads the folder's store when the folder changed.
    void useCurrentFolder();
    void changed();
    // The full path of files/<name>, or "" (logged) when `name` may not be used.
    std::string filePath(const char* call, const char* name, bool forWriting);

    std::string m_folder;  // with its trailing '/'; "" without a save folder
    bool m_loaded = false;
    Json::Value m_values{Json::objectValue};
    bool m_dirty = false;
    bool m_writeQueued = false;
};

int saveGet(lua_State* L, const char* key, int fallback);
bool saveSet(lua_State* L, const char* key, int value);
void saveRemove(const char* key);
bool saveFlush();
int saveReadFile(lua_State* L, const char* name);
bool saveWriteFile(lua_State* L, const char* name, int bytes);
bool saveRemoveFile(const char* name);

}  // namespace TzEngine
