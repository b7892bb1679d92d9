// TzMessageCenter: hands each packet the connection receives to its one delegate, on the
// main thread.
//
// The connection thread never calls in here: it posts the packets of each socket read to the
// engine's main-thread queue as one task, and the director's drain at the start of a frame
// hands them on together (deliverPackets). Packets arrive in the order the server sent them.
#pragma once

#include "core/TzMessageCenterDelegate.h"

namespace TzEngine {

class TzMessageCenter {
public:
    // Created on first use; purgeSingleton() destroys it (the delegate is not touched).
    // Main thread only.
    static TzMessageCenter* getSingleton();
    static void purgeSingleton();

    // The one receiver of packets; not owned, null removes it. The delegate must stay alive
    // while it is set.
    void setDelegate(TzMessageCenterDelegate* delegate) { m_pDelegate = delegate; }
    TzMessageCenterDelegate* getDelegate() const { return m_pDelegate; }

    // Calls the delegate's onReceveMsg with the stream, which stays the caller's. Without a
    // delegate the packet is dropped with a log line. Returns whether a delegate took it.
    // Main thread only.
    bool deliverPacket(TzDataTransStream* stream);
    // Hands the packets of one read to the delegate's onReceivePackets; should a receiver
    // set another delegate meanwhile, that one gets the rest. Without a delegate each packet
    // is dropped with a log line. Main thread only.
    static void deliverPackets(TzPacketBatch& packets);

    TzMessageCenter(const TzMessageCenter&) = delete;
    TzMessageCenter& operator=(const TzMessageCenter&) = delete;

private:
    TzMessageCenter() = default;
    TzMessageCenterDelegate* m_pDelegate = nullptr;
};

}  // namespace TzEngine
