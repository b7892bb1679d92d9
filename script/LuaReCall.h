// Two ids and a text that scripts and native code pass each other, with a one-shot
// callback: reCall() fires the native callback and the script handler once, then forgets
// both.
#pragma once

#include "core/TzString.h"
#include "engine/base/Ref.h"
#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

class LuaReCall;
typedef void (engine::Ref::*SEL_ReCall)(LuaReCall*);

class LuaReCall : public engine::Ref {
public:
    static LuaReCall* getSingleton();
    static void purgeSingleton();

    void setnID(int id) { m_nID = id; }
    int getnID() const { return m_nID; }
    void setuID(unsigned int id) { m_uID = id; }
    unsigned int getuID() const { return m_uID; }
    // Stores a copy; null stores the empty text.
    void setText(const char* text);
    TzString getText() const { return m_text; }
    const char* getszText() const { return m_text.getData(); }

    void setReturnSelector(engine::Ref* target, SEL_ReCall method);
    // Takes ownership of the handler, releasing the previous one.
    void luasetSelector(int handler);
    // Calls target->method(this), forgets it, then calls the script handler with 0 and
    // releases it.
    void reCall();

    ~LuaReCall() override;

private:
    int m_nID = 0;
    unsigned int m_uID = 0;
    TzString m_text;
    engine::Ref* m_target = nullptr;
    SEL_ReCall m_method = nullptr;
    engine::ScriptHandler m_handler;
};

}  // namespace TzEngine
