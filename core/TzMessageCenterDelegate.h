// Receiver of the server's packets, as the message center hands them on. A plain interface
// (the message dispatcher is a reference-counted engine object that also implements it).
#pragma once

#include "core/TzString.h"

namespace TzEngine {

class TzDataTransStream;
class TzPacketBatch;

class TzMessageCenterDelegate {
public:
    virtual ~TzMessageCenterDelegate() = default;

    // One received packet, on the main thread: the frame's bytes from the message id on.
    // The stream is valid during the call; retain it to keep it longer. Does nothing by
    // default.
    virtual void onReceveMsg(TzDataTransStream* stream) { (void)stream; }
    // The packets of one socket read, on the main thread: take them with packets.next() in
    // order. A receiver that stops being the message center's delegate returns, leaving the
    // rest to the new one. By default, onReceveMsg(stream) for each.
    virtual void onReceivePackets(TzPacketBatch& packets);
    // A whole text message (NUL-terminated). The message center never calls it itself; the
    // default does nothing and returns an empty text.
    virtual TzString onReceveMsg(const char* text) {
        (void)text;
        return TzString();
    }
};

}  // namespace TzEngine
