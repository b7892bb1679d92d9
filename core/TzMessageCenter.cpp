/*
 * Hands incoming packets to the current delegate through one shared instance, created on first
 * use.
 */
#include "core/TzMessageCenter.h"

#include "core/TzDataTransStream.h"
#include "engine/base/Log.h"

namespace TzEngine {

namespace {
TzMessageCenter* s_instance = nullptr;
}

TzMessageCenter* TzMessageCenter::getSingleton() {
    if (!s_instance) s_instance = new TzMessageCenter();
    return s_instance;
}

// Pointers obtained earlier dangle after this; the next getSingleton creates a new instance.
void TzMessageCenter::purgeSingleton() {
    delete s_instance;
    s_instance = nullptr;
}

bool TzMessageCenter::deliverPacket(TzDataTransStream* stream) {
    // False tells the caller that nobody received the packet.
    ENGINE_FAIL_COND_V(!m_pDelegate, false, "TzMessageCenter: no delegate, %d-byte packet dropped",
                       stream ? stream->length() : 0);
    m_pDelegate->onReceveMsg(stream);
    return true;
}

}  // namespace TzEngine
