/*
 * Passes each batch of packets to the current delegate and follows a change of delegate in
 * mid-batch, so that the new one gets the packets not yet taken.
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

void TzMessageCenter::purgeSingleton() {
    delete s_instance;
    s_instance = nullptr;
}

void TzMessageCenter::deliverPackets(TzPacketBatch& packets) {
    // The singleton is looked up afresh after each receiver: a receiver may purge it.
    for (;;) {
        TzMessageCenterDelegate* delegate = getSingleton()->m_pDelegate;
        if (!delegate) {
            TzDataTransStream* stream = packets.next();
            if (!stream) return;
            getSingleton()->deliverPacket(stream);
            continue;
        }
        // If A takes two of five packets and then sets B, the loop runs again and B gets three.
        // The count stops delegates that replace each other without taking anything from looping
        // forever.
        const size_t before = packets.handedOn();
        delegate->onReceivePackets(packets);
        // Done, unless the receiver handed the rest on to another delegate.
        if (getSingleton()->m_pDelegate == delegate || packets.handedOn() == before) return;
    }
}

void TzMessageCenterDelegate::onReceivePackets(TzPacketBatch& packets) {
    while (TzDataTransStream* stream = packets.next()) {
        onReceveMsg(stream);
        // If the receiver purged the singleton, this creates a new one without a delegate, so the
        // loop ends here too.
        if (TzMessageCenter::getSingleton()->getDelegate() != this) return;
    }
}

bool TzMessageCenter::deliverPacket(TzDataTransStream* stream) {
    ENGINE_FAIL_COND_V(!m_pDelegate, false, "TzMessageCenter: no delegate, %d-byte packet dropped",
                       stream ? stream->length() : 0);
    m_pDelegate->onReceveMsg(stream);
    return true;
}

}  // namespace TzEngine
