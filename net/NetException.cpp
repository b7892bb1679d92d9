#include "net/NetException.h"

#include "core/TzDataTransThread.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Selectors.h"

namespace TzEngine {

namespace {
bool s_hooked = false;  // init() succeeded once in this process
}

NetException* NetException::s_pSingleton = nullptr;

NetException* NetException::getSingleton() {
    if (!s_pSingleton) {
        s_pSingleton = new NetException();
        // A fresh instance after a purge takes the hook over, so a drop is still reported.
        if (s_hooked) {
            TzDataTransThread::getSingleton()->setSelectorOnInterrupt(
                s_pSingleton, callfunc_selector(NetException::onNetDisconnect));
        }
    }
    return s_pSingleton;
}

void NetException::purgeSingleton() {
    if (!s_pSingleton) return;
    NetException* instance = s_pSingleton;
    s_pSingleton = nullptr;
    instance->release();
}

NetException::~NetException() {
    // The connection thread does not retain its interrupt target.
    if (s_hooked) TzDataTransThread::getSingleton()->setSelectorOnInterrupt(nullptr, nullptr);
}

bool NetException::init() {
    if (s_hooked) return false;
    s_hooked = true;
    TzDataTransThread::getSingleton()->setSelectorOnInterrupt(
        this, callfunc_selector(NetException::onNetDisconnect));
    return true;
}

void NetException::onNetDisconnect() {
    engine::callGlobalFunction(this, "gDisConnect");
}

}  // namespace TzEngine
