// NetException: tells the scripts that the server connection dropped.
//
// init() hooks onNetDisconnect to the connection thread's interrupt callback (delivered on
// the main thread when the connection ends by itself, never after disConnect), and
// onNetDisconnect calls the global script function "gDisConnect" with no arguments. The
// other notifications are kept for the game's shell and do nothing. Singleton, main thread
// only.
#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

namespace TzEngine {

class NetException : public engine::Ref {
public:
    // Created on first use (after a purge, a new instance takes over the hook init() made);
    // purgeSingleton() unhooks the interrupt callback and destroys it.
    static NetException* getSingleton();
    static void purgeSingleton();

    // The first call in the process hooks the interrupt callback and returns true; later
    // calls return false and change nothing.
    bool init();

    // Calls "gDisConnect" when there is a script engine.
    void onNetDisconnect();

    void setDidEnnterBkg(bool flag) { m_bDidEnterBkg = flag; }
    bool getDidEnnterBkg() const { return m_bDidEnterBkg; }

    void backToLoginScene(engine::Node* node) { (void)node; }
    void onNetConnectSucc() {}
    void onNetConnectFailed() {}

private:
    NetException() = default;
    ~NetException() override;

    static NetException* s_pSingleton;
    bool m_bDidEnterBkg = false;
};

}  // namespace TzEngine
