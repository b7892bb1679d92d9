// BusinessMsg: the client side of the server conversation.
//
// Opens and closes the one server connection (TzDataTransThread does the socket work),
// receives every packet from the message center on the main thread, reads it into a
// DataReader and routes it by command name to a native handler (target, method) or to a
// global script function called with no arguments; a script handler reads the message
// through getData(). The message map ("data/remote.txt": one "name:id" per line) ties
// command names to the numeric ids used on the wire, and is also DataWriter's id resolver.
//
// Received packet, from the message id on (big-endian):
//   message id (4) | error code (4) | body (JSON text)
// Message id 0 with error code 0 carries a whole text envelope (see DataReader::readJson)
// routed by its "srId"; any other packet is routed by the command name the map gives its
// id. A non-zero error code is stored (getErrorCode) and reported to the scripts through
// the global function "gErrorCodeRecall" before anything else; such a packet is dispatched
// only when its body parses.
//
// Heartbeat: from the first packet with a non-zero id or error code on, a 1.0 s timer on
// the director's scheduler sends "loginServiceImpl.heartBeat" (no arguments, no busy
// indicator) whenever more than 30000 ms passed since the last received packet or
// heartbeat. The clock is timeWithMsec(), so the director's manual clock drives it. The
// connection then expects a reply: nothing received within its reply deadline ends it,
// which the scripts hear as "gDisConnect" with getDisConnectReason() "no-reply".
//
// Singleton, main thread only. Native handler targets are not retained: a target must
// unregister its commands before it dies.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/TzMessageCenterDelegate.h"
#include "core/TzString.h"
#include "engine/base/Ref.h"
#include "net/MsgHeadInfo.h"

namespace TzEngine {

class DataReader;
class TzDataTransStream;

// A native command handler: target->method(reader). The reader is auto-released.
typedef void (engine::Ref::*SEL_DataReader)(DataReader* reader);
#define datareader_selector(_SELECTOR) static_cast<::TzEngine::SEL_DataReader>(&_SELECTOR)

// The handler of one command: the native pair, or else a global script function's name.
struct stCmdInfo {
    engine::Ref* target = nullptr;
    SEL_DataReader method = nullptr;
    TzString funcName;
};

class BusinessMsg : public engine::Ref, public TzMessageCenterDelegate {
public:
    // Milliseconds without a received packet after which the heartbeat goes out.
    static constexpr int32_t kHeartbeatIdleMs = 30000;
    // Seconds between two heartbeat checks.
    static constexpr float kHeartbeatInterval = 1.0f;
    static constexpr const char* kHeartbeatCommand = "loginServiceImpl.heartBeat";
    static constexpr const char* kMsgMapFile = "data/remote.txt";

    // Created on first use: loads the message map, installs itself as DataWriter's id
    // resolver and as the message center's delegate. purgeSingleton() stops the heartbeat,
    // takes itself out of the message center and DataWriter and destroys the dispatcher
    // (the kept reader is released; the connection is left as it is).
    static BusinessMsg* getSingleton();
    static void purgeSingleton();

    // Stops the connection, then starts it again towards host:port (port taken as an
    // unsigned 16-bit number). Nothing happens for a null host.
    void connect(const char* host, int port);
    // Stops the connection; no interrupt callback follows.
    void disConnect();
    // Why the connection last ended by itself, for "gDisConnect" to read: "connect-timeout",
    // "closed-by-server", "peer-timeout", "no-reply", ... (disconnectReasonName in
    // core/TzDataTransThread.h); "" before any drop and again after connect().
    const char* getDisConnectReason() const;

    // Routes command to the global script function functionName; replaces any handler of
    // the command. Ignored when either is null.
    void luaRCMD(const char* command, const char* functionName);
    // Routes command to target->method(reader); replaces any handler. Ignored for a null
    // command.
    void registStrCommand(const char* command, engine::Ref* target, SEL_DataReader method);
    void unregistStrCommand(const char* command);
    // The handler of command, or null.
    const stCmdInfo* getCmdInfo(const char* command) const;

    // The reader last handed to a script handler (owned by the dispatcher; valid until the
    // next script-handled message), or null before the first.
    DataReader* getData() const { return m_pData; }
    // The last non-zero error code received (0 until one arrives).
    int getErrorCode() const { return m_errorCode; }

    // Reloads "data/remote.txt" through TzPath::getResourceFile; when it does not resolve
    // the current map stays. Each line read (at most 1024 bytes) adds one entry scanned
    // with "%[^:]:%d" (line end excluded); a line that does not match adds an empty name
    // with id 0.
    void loadMsgMap();
    // The first map entry with that id / name, or null. Pointers stay valid until the
    // next loadMsgMap().
    const MsgHeadInfo* getHeadInfoById(int32_t id) const;
    const MsgHeadInfo* getHeadInfoByName(const char* name) const;
    const std::vector<MsgHeadInfo>& getMsgMap() const { return m_msgMap; }

    // The message center's callbacks: the packets of one read, one received packet, and one
    // whole text message (always returns an empty text). The packets of one read arrived
    // together: the heartbeat clock and timer are seen to once for all of them.
    using TzMessageCenterDelegate::onReceveMsg;
    void onReceivePackets(TzPacketBatch& packets) override;
    void onReceveMsg(TzDataTransStream* stream) override;
    TzString onReceveMsg(const char* text) override;
    // Handles the first `length` bytes of text as a text message.
    void dealOldMsg(const char* text, int length);

    // Starts the 1.0 s heartbeat check unless it runs already.
    void startHeartbeat();
    void onHeartbeat(float dt);

    // The process-wide time (timeWithMsec) of the last received packet or heartbeat.
    static int32_t getLastHeartbeatTime();
    static void setLastHeartbeatTime(int32_t ms);

private:
    BusinessMsg() = default;
    ~BusinessMsg() override;
    bool init();
    void keepData(DataReader* reader);
    void dispatch(const stCmdInfo& info, DataReader* reader, const MsgHeadInfo* head);
    // One packet's work, run while the dispatcher is kept alive. The first packet of a read
    // that counts for the heartbeat starts its timer (heartbeatSeen tells it is done).
    void receivePacket(TzDataTransStream* stream, bool& heartbeatSeen);

    static BusinessMsg* s_pSingleton;

    // Found by the command text a reader points at, without copying it.
    struct CommandOrder {
        using is_transparent = void;
        bool operator()(const TzString& a, const TzString& b) const { return a.str() < b.str(); }
        bool operator()(const TzString& a, std::string_view b) const { return a.str() < b; }
        bool operator()(std::string_view a, const TzString& b) const { return a < b.str(); }
    };
    std::map<TzString, stCmdInfo, CommandOrder> m_cmdTable;
    std::vector<MsgHeadInfo> m_msgMap;
    // Message id -> position of its first entry in m_msgMap (looked up for every packet).
    std::unordered_map<int32_t, size_t> m_firstEntryById;
    DataReader* m_pData = nullptr;
    int m_errorCode = 0;
};

}  // namespace TzEngine
