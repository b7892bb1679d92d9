// A program built only against the installed tree: runs a script through the installed
// bindings and prints what the script computed with a toolkit class.
#include <cstdio>

#include "core/TzString.h"
#include "engine/lua/ScriptEngine.h"
#include "script/ScriptExport.h"

int main() {
    engine::ScriptEngine* scripts = engine::ScriptEngine::create();
    if (!scripts) return 1;
    engine::ScriptEngineManager::shared().setScriptEngine(scripts);
    tolua_scriptexport_open(scripts->getLuaState());
    int length = 0;
    bool ran = scripts->executeString(
        "function consumerLength() return TzString:new_local('installed'):length() end");
    ran = ran && scripts->executeGlobalFunction("consumerLength", {}, &length);
    engine::ScriptEngineManager::shared().removeScriptEngine();
    TzEngine::TzString text("tzgame");
    std::printf("consumer: script length %d, native %d\n", length, int(text.length()));
    return ran && length == 9 ? 0 : 1;
}
