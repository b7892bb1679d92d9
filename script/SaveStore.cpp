/*
 * Keeps script values in a JSON object in memory, mirrors it to one store file in the save folder,
 * and reads and writes separate files beside it. The store calls get, set and remove first check
 * the current save folder, which loads or switches the store when it changed; flush works on the
 * folder loaded last. Changes mark the store dirty and queue a single write on the main queue, so
 * many changes before it runs cost one write. Values cross between the Lua stack and JSON through
 * encode and push, and valid checks a loaded file before push may touch it. File calls go through
 * filePath, which turns a name into a full path or refuses it.
 */
#include "script/SaveStore.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/TzFile.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "script/ScriptError.h"

namespace TzEngine {

namespace {

// Shared by encode and valid, so whatever was saved is accepted again on loading. The outermost
// table has depth 0, so 32 nested tables pass (depths 0 to 31) and a 33rd is refused.
constexpr int kMaxDepth = 32;
constexpr size_t kMaxStoreBytes = 4u << 20;
// Escapes can make the file up to six times its text; more than this is no store of ours.
constexpr size_t kMaxStoreFileBytes = 6 * kMaxStoreBytes;
constexpr size_t kMaxFileBytes = 16u << 20;
const char* const kStoreName = "store.json";
const char* const kFilesFolder = "files/";

// The bytes of a regular file of at most `limit` bytes; false when it is not there (`error`
// empty) or cannot be read whole (`error` set).
bool readWhole(const std::string& path, size_t limit, std::string& out, std::string& error) {
    struct stat info;
    // A failed stat counts as "not there": false with an empty error, which callers take as normal
    // and do not log.
    if (::stat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        error = "not a file";
        return false;
    }
    if (size_t(info.st_size) > limit) {
        error = "larger than " + std::to_string(limit >> 20) + " MiB";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot be opened";
        return false;
    }
    // The buffer takes the size stat gave, and a shorter read is a failure. An empty file succeeds
    // with empty bytes, as zero bytes asked for equal zero bytes read.
    out.assign(size_t(info.st_size), '\0');
    if (std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// A table is saved as an array of [key, value] pairs, so number and string keys stay apart
// and every Lua value has one form.
bool encode(lua_State* L, int index, Json::Value& out, int depth, size_t& budget,
            std::string& error) {
    // A flat charge per value, on top of string lengths, bounds tables of many small values too.
    // For {[1]="abc"} the table costs 16, the key 16 and the value 19, 51 in all.
    budget += 16;
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            budget += length;
            // Built from begin and end pointers so that zero bytes inside a Lua string are kept.
            out = Json::Value(text, text + length);
            break;
        }
        case LUA_TNUMBER: {
            const double number = lua_tonumber(L, index);
            // JSON has no form for infinity or NaN, so such a number is refused before it can
            // spoil the file.
            if (!std::isfinite(number)) {
                error = "a number that is not finite cannot be saved";
                return false;
            }
            out = number;
            break;
        }
        case LUA_TBOOLEAN:
            out = lua_toboolean(L, index) != 0;
            break;
        case LUA_TTABLE: {
            // The depth limit also ends the recursion for a table that holds itself. The three
            // stack slots are for the key, the value and the copy of the key.
            if (depth >= kMaxDepth || !lua_checkstack(L, 3)) {
                error = "tables nested deeper than 32 (or holding themselves) cannot be saved";
                return false;
            }
            out = Json::Value(Json::arrayValue);
            lua_pushnil(L);
            // lua_next needs an absolute index here, because the pushes below would shift a
            // relative one.
            while (lua_next(L, index)) {
                const int key = lua_gettop(L) - 1;
                Json::Value pair(Json::arrayValue);
                if (lua_type(L, key) != LUA_TSTRING && lua_type(L, key) != LUA_TNUMBER) {
                    error = std::string("a table key of type ") + luaL_typename(L, key) +
                            " cannot be saved";
                    // Drops key and value, so a refusal leaves the stack as it was on entry.
                    lua_pop(L, 2);
                    return false;
                }
                // A copy of the key: lua_tolstring would turn a number key into a string in
                // place and confuse lua_next.
                lua_pushvalue(L, key);
                // The copy is on top and the value sits just above the original key, hence key +
                // 1.
                const bool ok = encode(L, lua_gettop(L), pair[0], depth + 1, budget, error) &&
                                encode(L, key + 1, pair[1], depth + 1, budget, error);
                // On success the value and the copy go and the original key stays for lua_next; on
                // failure the key goes as well.
                lua_pop(L, ok ? 2 : 3);
                if (!ok) return false;
                out.append(pair);
            }
            break;
        }
        default:
            error = std::string("a ") + luaL_typename(L, index) + " cannot be saved";
            return false;
    }
    // Checked after each value, nested ones included, so a huge table stops soon after crossing
    // the limit instead of being converted whole.
    if (budget > kMaxStoreBytes) {
        error = "the store would be larger than 4 MiB";
        return false;
    }
    return true;
}

// True when `value` is what encode makes.
bool valid(const Json::Value& value, int depth) {
    if (value.isString() || value.isBool()) return true;
    // Any JSON number will do, integer or real, since push hands both to Lua as a double.
    if (value.isNumeric()) return std::isfinite(value.asDouble());
    if (!value.isArray() || depth >= kMaxDepth) return false;
    for (const Json::Value& pair : value) {
        if (!pair.isArray() || pair.size() != 2) return false;
        // Keys are held to strings and finite numbers because push stores them with lua_rawset,
        // and Lua raises an error for a nil or NaN key.
        if (!pair[0].isString() && !(pair[0].isNumeric() && std::isfinite(pair[0].asDouble())))
            return false;
        if (!valid(pair[1], depth + 1)) return false;
    }
    return true;
}

// Leaves exactly one new value on the stack. Expects a value that passed valid or came from
// encode: whatever is not a string, boolean or number is taken as an array of pairs. For example
// [["hp",10],[1,"a"]] becomes {hp=10, [1]="a"}.
void push(lua_State* L, const Json::Value& value) {
    if (value.isString()) {
        const char *begin = nullptr, *end = nullptr;
        value.getString(&begin, &end);
        lua_pushlstring(L, begin, size_t(end - begin));
    } else if (value.isBool()) {
        lua_pushboolean(L, value.asBool());
    } else if (value.isNumeric()) {
        lua_pushnumber(L, value.asDouble());
    } else {
        // Room for the table, a key and a value; each nested level asks for its own.
        luaL_checkstack(L, 3, "saved table");
        lua_createtable(L, 0, int(value.size()));
        for (const Json::Value& pair : value) {
            push(L, pair[0]);
            push(L, pair[1]);
            lua_rawset(L, -3);
        }
    }
}

// Used both for the file and for measuring the store in set, so the budget counts the other values
// in the form they are written.
std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace

SaveStore& SaveStore::shared() {
    static SaveStore store;
    return store;
}

// Runs before each use of the values or the folder, and costs only a path comparison while the
// folder stays the same.
void SaveStore::useCurrentFolder() {
    const std::string folder = TzPath::getSavePath();
    if (m_loaded && folder == m_folder) return;
    // Must come before m_folder is replaced, since flush writes to m_folder.
    if (m_loaded) flush();
    m_folder = folder;
    m_loaded = true;
    m_dirty = false;
    m_values = Json::Value(Json::objectValue);
    if (m_folder.empty()) return;

    const std::string path = m_folder + kStoreName;
    std::string bytes, error;
    // No file yet is the normal first start: the store stays empty and nothing is moved aside.
    if (!readWhole(path, kMaxStoreFileBytes, bytes, error) && error.empty()) return;
    Json::Value root;
    if (error.empty()) {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string parseError;
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &parseError))
            error = "not JSON: " + parseError.substr(0, parseError.find('\n'));
    }
    // The object test comes first because looking up a member is only allowed on an object. A
    // missing "values" comes back as null and fails the second test.
    if (error.empty() && (!root.isObject() || !root["values"].isObject())) error = "no values";
    if (error.empty()) {
        // One bad value rejects the whole file; m_values is filled only once every entry has
        // passed.
        for (const std::string& key : root["values"].getMemberNames()) {
            if (!valid(root["values"][key], 0)) error = "a bad value for \"" + key + "\"";
        }
    }
    if (error.empty()) {
        m_values = root["values"];
        return;
    }
    // Kept for whoever wants to look at it; the store starts over.
    const std::string aside = path + ".corrupt";
    std::error_code ignored;
    // Replaces an earlier file of that name, so only the latest rejected store is kept.
    std::filesystem::rename(path, aside, ignored);
    engine::logWarning("save: %s is %s; moved to %s, the store starts empty", path.c_str(),
                       error.c_str(), aside.c_str());
}

int SaveStore::get(lua_State* L, const char* key, int fallback) {
    useCurrentFolder();
    if (key && m_values.isMember(key)) {
        push(L, m_values[key]);
    } else if (fallback != 0) {
        // Pushes a copy of the fallback, so the result is a fresh top slot in every case.
        lua_pushvalue(L, fallback);
    } else {
        lua_pushnil(L);
    }
    return lua_gettop(L);
}

bool SaveStore::set(lua_State* L, const char* key, int value) {
    useCurrentFolder();
    if (!key) return false;
    if (value == 0 || lua_isnil(L, value)) {
        remove(key);
        return true;
    }
    // The budget counts the whole store, this value in its new form.
    size_t budget = 0;
    // The key's old value is left out, so replacing a large value does not count it twice. In an
    // empty store the rest is "{}", 2 bytes, and saving true brings the budget to 18.
    Json::Value others = m_values;
    others.removeMember(key);
    budget += compact(others).size();
    Json::Value encoded;
    std::string error;
    if (!encode(L, value, encoded, 0, budget, error)) {
        reportScriptError(L, std::string("engine.save.set(\"") + key + "\"): " + error);
        return false;
    }
    // Reached only after encoding succeeded, so a refused value leaves the old one in place.
    m_values[key] = encoded;
    changed();
    return true;
}

void SaveStore::remove(const char* key) {
    useCurrentFolder();
    if (!key || !m_values.isMember(key)) return;
    m_values.removeMember(key);
    changed();
}

void SaveStore::changed() {
    m_dirty = true;
    // The queued write saves whatever the store holds when it runs, so later changes need no task
    // of their own.
    if (m_writeQueued) return;
    m_writeQueued = true;
    engine::MainQueue::shared().post([] {
        SaveStore& store = shared();
        // Cleared before the write, so the next change queues a new task even when this write
        // fails.
        store.m_writeQueued = false;
        store.flush();
    });
}

bool SaveStore::flush() {
    if (!m_dirty) return true;
    m_dirty = false;
    if (m_folder.empty()) return true;  // kept in memory only
    Json::Value root(Json::objectValue);
    root["version"] = 1;
    root["values"] = m_values;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    std::string error;
    if (ec || !TzFile::writeAtomically(m_folder + kStoreName, compact(root), error)) {
        engine::logError("save: cannot write the store in %s: %s", m_folder.c_str(),
                         ec ? ec.message().c_str() : error.c_str());
        // Marks the changes as pending again. Nothing is queued here; the next change or flush
        // tries once more.
        m_dirty = true;
        return false;
    }
    return true;
}

std::string SaveStore::filePath(const char* call, const char* name, bool forWriting) {
    useCurrentFolder();
    const std::string what =
        std::string("engine.save.") + call + "(\"" + (name ? name : "") + "\")";
    if (m_folder.empty()) {
        engine::logWarning("%s: there is no save folder", what.c_str());
        return std::string();
    }
    std::string cleaned;
    if (!name || !TzPath::cleanRelativePath("", name, cleaned)) {
        reportScriptError(nullptr, what + ": refused, the name leaves the save folder");
        return std::string();
    }
    // No part of the way may be a symbolic link: it could point anywhere.
    std::string path = m_folder + kFilesFolder;
    // Without its trailing slash, since lstat on "files/" would follow a link instead of reporting
    // it.
    path.pop_back();
    size_t from = 0;
    // Checks the path so far, then adds the next part. For "a/b.txt" it looks at "files",
    // "files/a" and "files/a/b.txt", and leaves when from is 8, past the 7 characters. Parts that
    // do not exist yet pass.
    while (true) {
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            reportScriptError(nullptr, what + ": refused, " + path + " is a symbolic link");
            return std::string();
        }
        if (from > cleaned.size()) break;
        const size_t slash = cleaned.find('/', from);
        const size_t end = slash == std::string::npos ? cleaned.size() : slash;
        path += "/" + cleaned.substr(from, end - from);
        from = end + 1;
    }
    if (forWriting) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    return path;
}

int SaveStore::readFile(lua_State* L, const char* name) {
    const std::string path = filePath("readFile", name, false);
    std::string bytes, error;
    if (!path.empty() && readWhole(path, kMaxFileBytes, bytes, error)) {
        lua_pushlstring(L, bytes.data(), bytes.size());
    } else {
        // A missing file gives nil without a log line, and a refused name was already logged by
        // filePath.
        if (!error.empty())
            engine::logWarning("engine.save.readFile: %s is %s", path.c_str(), error.c_str());
        lua_pushnil(L);
    }
    return lua_gettop(L);
}

bool SaveStore::writeFile(lua_State* L, const char* name, int bytes) {
    // Slot 0 is no stack slot, so it is tested first. The exact type is required because
    // lua_tolstring would also take a number and turn it into a string in place.
    if (bytes == 0 || lua_type(L, bytes) != LUA_TSTRING) {
        reportScriptError(L, "engine.save.writeFile: the bytes are not a string");
        return false;
    }
    size_t length = 0;
    const char* data = lua_tolstring(L, bytes, &length);
    if (length > kMaxFileBytes) {
        reportScriptError(L, "engine.save.writeFile: more than 16 MiB");
        return false;
    }
    const std::string path = filePath("writeFile", name, true);
    if (path.empty()) return false;
    std::string error;
    if (TzFile::writeAtomically(path, std::string(data, length), error)) return true;
    engine::logError("engine.save.writeFile: %s", error.c_str());
    return false;
}

bool SaveStore::removeFile(const char* name) {
    const std::string path = filePath("removeFile", name, false);
    return !path.empty() && TzFile::deleteFile(path.c_str());
}

// Leaves the files on disk alone; the next use reads the store again. m_writeQueued stays set
// because a posted task cannot be recalled: it clears the flag itself and writes nothing if the
// store is still unchanged.
void SaveStore::forget() {
    m_loaded = false;
    m_dirty = false;
    m_folder.clear();
    m_values = Json::Value(Json::objectValue);
}

// The free functions pass each call to the one shared store. Slots are stack indexes, with 0 for
// an argument that was not given.
int saveGet(lua_State* L, const char* key, int fallback) {
    return SaveStore::shared().get(L, key, fallback);
}
bool saveSet(lua_State* L, const char* key, int value) {
    return SaveStore::shared().set(L, key, value);
}
void saveRemove(const char* key) {
    SaveStore::shared().remove(key);
}
bool saveFlush() {
    return SaveStore::shared().flush();
}
int saveReadFile(lua_State* L, const char* name) {
    return SaveStore::shared().readFile(L, name);
}
bool saveWriteFile(lua_State* L, const char* name, int bytes) {
    return SaveStore::shared().writeFile(L, name, bytes);
}
bool saveRemoveFile(const char* name) {
    return SaveStore::shared().removeFile(name);
}

}  // namespace TzEngine
