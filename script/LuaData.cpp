#include "script/LuaData.h"

#include <cstring>
#include <string>

#include "core/TzDataTransStream.h"
#include "core/TzInputStream.h"
#include "core/TzPath.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/CallOut.h"
#include "engine/lua/ScriptHandler.h"
#include "net/BusinessMsg.h"
#include "core/LanguageTextParser.h"

namespace TzEngine {

namespace {
LuaData* g_luaData = nullptr;

constexpr int kLineBuffer = 1024;
constexpr size_t kShortestEntry = 4;

engine::ScriptEngine* scriptEngine() {
    return engine::ScriptEngineManager::shared().getScriptEngine();
}

// A resolved path as messages show it: relative to the root that holds it, like the names
// scripts use.
std::string shownPath(const std::string& path) {
    const std::string update = TzPath::getUncompressPath();
    const std::string data = TzPath::getDataPath() + std::string("/");
    for (const std::string& root : {update, data}) {
        if (root.size() > 1 && path.compare(0, root.size(), root) == 0)
            return path.substr(root.size());
    }
    return path;
}
}  // namespace

LuaData* LuaData::getSingleton() {
    if (!g_luaData) g_luaData = new LuaData();
    return g_luaData;
}

void LuaData::purgeSingleton() {
    if (g_luaData) g_luaData->release();
    g_luaData = nullptr;
}

LuaData::~LuaData() = default;

void LuaData::loadLuaMain() {
    constexpr const char* kMainList = "data/main/mainLuaInfo.lua";
    const bool found = runListIfPresent(kMainList, "data/main/");
    engine::ScriptEngine* engine = scriptEngine();
    if (!engine) return;
    // Without its main list the game cannot start; say where it was looked for.
    if (!found) {
        engine->reportError(std::string(kMainList) + ": script list not found (searched " +
                            TzPath::describeRoots() + ")");
    }
    engine::callGlobalFunction(this, "gSetAndroid");
}

void LuaData::loadLua() {
    LanguageTextParser::purgeSingleton();
    runListIfPresent("data/script/luaCongig.lua", "data/script/");
}

void LuaData::loadPreLua() {
    runListIfPresent("data/preLoadData/preLuaInfo.lua", "data/preLoadData/");
}

bool LuaData::runListIfPresent(const char* listFile, const char* prefix) {
    const char* list = TzPath::getSingleton()->getResourceFile(nullptr, listFile);
    if (!list) {
        engine::logDebug("no script list %s (searched %s)", listFile,
                         TzPath::describeRoots().c_str());
        return false;
    }
    loadLuaWithIniFile(list, prefix);
    return true;
}

void LuaData::loadLuaWithIniFile(const char* listPath, const char* prefix) {
    engine::ScriptEngine* engine = scriptEngine();
    if (!listPath || !prefix || !engine) return;

    TzInputStream in(listPath);
    char line[kLineBuffer];
    std::memset(line, 0, sizeof line);
    // Only a failing line is reported: its place is put together then.
    const std::string shownList = shownPath(listPath);
    int lineNumber = 0;
    const auto where = [&] { return shownList + ":" + std::to_string(lineNumber) + ": "; };
    while (in.readLine(line, kLineBuffer - 1) > 0) {
        ++lineNumber;
        if (std::strlen(line) < kShortestEntry) continue;
        TzString name = TzString(prefix) + line;
        name.removeCRLF();
        const char* path = TzPath::getSingleton()->getResourceFile(nullptr, name.getData());
        if (!path) {
            engine->reportError(where() + "listed script " + name.getData() +
                                " not found (searched " + TzPath::describeRoots() + ")");
            continue;
        }
        std::string code;
        if (!engine::FileUtils::readTextFile(path, code)) {
            engine->reportError(where() + "cannot read listed script " + path);
            continue;
        }
        // "@" makes Lua name the chunk as a file: "data/main/x.lua:3: ...". Errors are the
        // script engine's to report; the list goes on.
        engine->executeString(code, std::string("@") + name.getData());
    }
    engine::log("sssssssssssssssss true");
    LanguageTextParser::purgeSingleton();
    BusinessMsg::getSingleton()->loadMsgMap();
}

void LuaData::addPreLoadLua(const char* name) {
    if (name) m_preLoad.push_back(TzString(name));
}

void LuaData::luaSetSelectorOnRecvData(int handler, int kind) {
    m_handlers[kind].reset(handler);
}

int LuaData::handlerForKind(int kind) const {
    auto it = m_handlers.find(kind);
    return it == m_handlers.end() ? 0 : it->second.handle();
}

void LuaData::setDataTransStream(int kind, TzDataTransStream* stream) {
    if (!stream) return;
    // A handler handing the current stream on gives no reference of its own (it has the
    // stream from getDataTransStream): take one, so the release below leaves the outer
    // hand-over's intact.
    if (stream == m_currentStream) stream->retain();
    TzDataTransStream* outer = m_currentStream;
    m_currentStream = stream;
    auto it = m_handlers.find(kind);
    const bool held = it == m_handlers.end() || it->second.call(this);
    stream->release();
    if (held) m_currentStream = outer;  // else the handler purged this singleton
}

}  // namespace TzEngine
