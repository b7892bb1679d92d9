// Runs the game's script lists and keeps one script handler per data kind.
//
// A list file names one script per line, relative to the list's folder prefix; lines
// shorter than 4 bytes are skipped, as are scripts that do not resolve or cannot be read.
// A missing main list and every listed script that is missing or unreadable are reported
// as script errors (logged, and told to the script engine's error listener) naming the
// file, the list line and the roots searched; a missing optional list is logged at Debug.
// After a list ran, the language tables are dropped so the next lookup reads the text
// files again, and the message map is read again (an update may have replaced them).
#pragma once

#include <map>
#include <vector>

#include "core/TzString.h"
#include "engine/base/Ref.h"
#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

class TzDataTransStream;

// Kinds of data streams handed to scripts; any integer is accepted as a kind. The script
// bindings read this enum straight from here (script/pkg/scriptexport.pkg).
// tolua_begin
enum EnumLuaData { LuaData_NULL = 0 };
// tolua_end

class LuaData : public engine::Ref {
public:
    static LuaData* getSingleton();
    // Destroys the singleton, releasing every data handler.
    static void purgeSingleton();

    // Runs "data/main/mainLuaInfo.lua", then calls the global function "gSetAndroid"
    // whether or not the list exists.
    void loadLuaMain();
    // Drops the language tables, then runs "data/script/luaCongig.lua" when it exists.
    void loadLua();
    // Runs "data/preLoadData/preLuaInfo.lua" when it exists.
    void loadPreLua();
    // Runs one list: `listPath` is a full path, `prefix` the folder its entries are in.
    // Nothing happens for a null argument or when there is no script engine.
    void loadLuaWithIniFile(const char* listPath, const char* prefix);

    // Appends a name to the pre-load list (null is ignored); the list is only kept.
    void addPreLoadLua(const char* name);
    const std::vector<TzString>& preLoadList() const { return m_preLoad; }

    // Sets the handler of a kind, releasing the one it replaces. The object owns it.
    void luaSetSelectorOnRecvData(int handler, int kind);
    int handlerForKind(int kind) const;
    // Makes the stream current, calls the kind's handler (if any) with no arguments, then
    // releases the stream (the caller hands one reference over). Null does nothing.
    void setDataTransStream(int kind, TzDataTransStream* stream);
    // The stream of the running data handler, or null.
    TzDataTransStream* getDataTransStream() const { return m_currentStream; }

    ~LuaData() override;

private:
    // False when the list does not resolve.
    bool runListIfPresent(const char* listFile, const char* prefix);

    TzDataTransStream* m_currentStream = nullptr;
    std::map<int, engine::ScriptHandler> m_handlers;
    std::vector<TzString> m_preLoad;
};

}  // namespace TzEngine
