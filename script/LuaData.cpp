#include "script/LuaData.h"

#include <cstring>

#include "TzDataTransStream.h"
#include "TzInputStream.h"
#include "TzPath.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/lua/ScriptEngine.h"
#include "net/BusinessMsg.h"
#include "script/LanguageTextParser.h"

namespace TzEngine {

namespace {
LuaData* g_luaData = nullptr;

constexpr int kLineBuffer = 1024;
constexpr size_t kShortestEntry = 4;

engine::ScriptEngine* scriptEngine() {
    return engine::ScriptEngineManager::shared().getScriptEngine();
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

LuaData::~LuaData() {
    if (engine::ScriptEngine* engine = scriptEngine()) {
        for (auto& entry : m_handlers) engine->releaseHandler(entry.second);
    }
}

void LuaData::loadLuaMain() {
    runListIfPresent("data/main/mainLuaInfo.lua", "data/main/");
    if (engine::ScriptEngine* engine = scriptEngine()) engine->executeGlobalFunction("gSetAndroid");
}

void LuaData::loadLua() {
    LanguageTextParser::purgeSingleton();
    runListIfPresent("data/script/luaCongig.lua", "data/script/");
}

void LuaData::loadPreLua() { runListIfPresent("data/preLoadData/preLuaInfo.lua", "data/preLoadData/"); }

void LuaData::runListIfPresent(const char* listFile, const char* prefix) {
    if (const char* list = TzPath::getSingleton()->getResourceFile(nullptr, listFile)) {
        loadLuaWithIniFile(list, prefix);
    }
}

void LuaData::loadLuaWithIniFile(const char* listPath, const char* prefix) {
    engine::ScriptEngine* engine = scriptEngine();
    if (!listPath || !prefix || !engine) return;

    TzInputStream in(listPath);
    char line[kLineBuffer];
    std::memset(line, 0, sizeof line);
    while (in.readLine(line, kLineBuffer - 1) > 0) {
        if (std::strlen(line) < kShortestEntry) continue;
        TzString name = TzString(prefix) + line;
        name.removeCRLF();
        const char* path = TzPath::getSingleton()->getResourceFile(nullptr, name.getData());
        if (!path) continue;
        std::string code;
        if (!engine::FileUtils::readTextFile(path, code)) continue;
        // Errors are the script engine's to report; the list goes on.
        engine->executeString(code, name.getData());
    }
    engine::log("sssssssssssssssss true");
    LanguageTextParser::purgeSingleton();
    BusinessMsg::getSingleton()->loadMsgMap();
}

void LuaData::addPreLoadLua(const char* name) {
    if (name) m_preLoad.push_back(TzString(name));
}

void LuaData::luaSetSelectorOnRecvData(int handler, int kind) {
    auto it = m_handlers.find(kind);
    if (it != m_handlers.end() && it->second != 0) {
        if (engine::ScriptEngine* engine = scriptEngine()) engine->releaseHandler(it->second);
        it->second = 0;
    }
    m_handlers[kind] = handler;
}

int LuaData::handlerForKind(int kind) const {
    auto it = m_handlers.find(kind);
    return it == m_handlers.end() ? 0 : it->second;
}

void LuaData::setDataTransStream(int kind, TzDataTransStream* stream) {
    if (!stream) return;
    m_currentStream = stream;
    auto it = m_handlers.find(kind);
    if (it != m_handlers.end()) {
        if (engine::ScriptEngine* engine = scriptEngine()) engine->executeHandler(it->second);
    }
    stream->release();
    m_currentStream = nullptr;
}

}  // namespace TzEngine
