// BusinessMsg: message map, command table, packet and text-message dispatch, heartbeat.
//
// Sections:
//   1. Singleton and set-up
//   2. Connection and command table
//   3. Message map
//   4. Received packets and text messages
//   5. Heartbeat
#include "net/BusinessMsg.h"

#include <cstdio>
#include <cstring>

#include "ui/Game/src/TzActivityIndicator.h"
#include "core/TzDataTransStream.h"
#include "core/TzDataTransThread.h"
#include "core/TzMessageCenter.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/CallOut.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Director.h"
#include "net/DataReader.h"
#include "net/DataWriter.h"
#include "core/PacketCodec.h"
#include "core/TzTime.h"

namespace TzEngine {

namespace {

// Set when the library loads, so the first heartbeat check measures from start-up.
int32_t g_last_heartbeat_time = timeWithMsec();

engine::ScriptEngine* scriptEngine() {
    return engine::ScriptEngineManager::shared().getScriptEngine();
}

}  // namespace

// ---- 1. Singleton and set-up ----------------------------------------------------------

BusinessMsg* BusinessMsg::s_pSingleton = nullptr;

BusinessMsg* BusinessMsg::getSingleton() {
    if (!s_pSingleton) {
        s_pSingleton = new BusinessMsg();
        s_pSingleton->init();
    }
    return s_pSingleton;
}

void BusinessMsg::purgeSingleton() {
    if (!s_pSingleton) return;
    BusinessMsg* dispatcher = s_pSingleton;
    s_pSingleton = nullptr;
    // The scheduler retains its targets: without this the dispatcher would outlive the purge.
    engine::Director::shared().getScheduler()->unscheduleAllSelectorsForTarget(dispatcher);
    TzMessageCenter* center = TzMessageCenter::getSingleton();
    if (center->getDelegate() == dispatcher) center->setDelegate(nullptr);
    DataWriter::setMessageIdResolver({});
    dispatcher->release();
}

bool BusinessMsg::init() {
    loadMsgMap();
    DataWriter::setMessageIdResolver([](const char* command) -> int32_t {
        if (!s_pSingleton) return 0;
        const MsgHeadInfo* head = s_pSingleton->getHeadInfoByName(command);
        return head ? head->msgId : 0;
    });
    TzMessageCenter::getSingleton()->setDelegate(this);
    return true;
}

BusinessMsg::~BusinessMsg() {
    engine::assignRetained(m_pData, static_cast<DataReader*>(nullptr));
}

// ---- 2. Connection and command table --------------------------------------------------

void BusinessMsg::connect(const char* host, int port) {
    ENGINE_FAIL_COND(!host, "BusinessMsg::connect: null host");
    TzDataTransThread* connection = TzDataTransThread::getSingleton();
    connection->stop();
    connection->setParams(host, static_cast<uint16_t>(port));
    connection->run();
}

void BusinessMsg::disConnect() {
    TzDataTransThread::getSingleton()->stop();
}

const char* BusinessMsg::getDisConnectReason() const {
    return disconnectReasonName(TzDataTransThread::getSingleton()->getDisconnectReason());
}

void BusinessMsg::luaRCMD(const char* command, const char* functionName) {
    if (!command || !functionName) return;
    stCmdInfo info;
    info.funcName = functionName;
    m_cmdTable[TzString(command)] = info;
}

void BusinessMsg::registStrCommand(const char* command, engine::Ref* target,
                                   SEL_DataReader method) {
    if (!command) return;
    stCmdInfo info;
    info.target = target;
    info.method = method;
    m_cmdTable[TzString(command)] = info;
}

void BusinessMsg::unregistStrCommand(const char* command) {
    if (!command) return;
    m_cmdTable.erase(TzString(command));
}

const stCmdInfo* BusinessMsg::getCmdInfo(const char* command) const {
    if (!command) return nullptr;
    auto it = m_cmdTable.find(TzString(command));
    return it == m_cmdTable.end() ? nullptr : &it->second;
}

// ---- 3. Message map -------------------------------------------------------------------

void BusinessMsg::loadMsgMap() {
    const char* path = TzPath::getResourceFile(nullptr, kMsgMapFile);
    if (!path) return;
    FILE* file = std::fopen(path, "r");
    ENGINE_FAIL_COND(!file, "BusinessMsg: cannot open the message map %s", path);
    m_msgMap.clear();
    m_firstEntryById.clear();
    char line[1024];
    while (std::fgets(line, sizeof line, file)) {
        // The line end is no part of a name: without this a blank line would name "\n".
        line[std::strcspn(line, "\r\n")] = '\0';
        char name[128] = {0};
        int id = 0;
        // What the pattern matched is kept even when only the name matched.
        std::sscanf(line, "%127[^:]:%d", name, &id);
        MsgHeadInfo head;
        head.msgId = id;
        head.cmdName = name;
        m_firstEntryById.emplace(head.msgId, m_msgMap.size());  // a later duplicate is not indexed
        m_msgMap.push_back(head);
    }
    std::fclose(file);
}

const MsgHeadInfo* BusinessMsg::getHeadInfoById(int32_t id) const {
    auto it = m_firstEntryById.find(id);
    return it == m_firstEntryById.end() ? nullptr : &m_msgMap[it->second];
}

const MsgHeadInfo* BusinessMsg::getHeadInfoByName(const char* name) const {
    if (!name) return nullptr;
    for (const MsgHeadInfo& head : m_msgMap) {
        if (head.cmdName == name) return &head;
    }
    return nullptr;
}

// ---- 4. Received packets and text messages --------------------------------------------

void BusinessMsg::keepData(DataReader* reader) {
    engine::assignRetained(m_pData, reader);
}

void BusinessMsg::dispatch(const stCmdInfo& info, DataReader* reader, const MsgHeadInfo* head) {
    if (info.target && info.method) {
        engine::callOut(this, [target = info.target, method = info.method, reader] {
            (target->*method)(reader);
        });
        return;
    }
    if (info.funcName.isEmpty() || !scriptEngine()) return;
    keepData(reader);
    if (head) reader->setMsgInfo(*head);
    // The handler may re-register its own command (the name is copied) or purge this
    // dispatcher.
    engine::callGlobalFunction(this, info.funcName.getData());
}

void BusinessMsg::onReceivePackets(TzPacketBatch& packets) {
    g_last_heartbeat_time = timeWithMsec();
    bool heartbeatSeen = false;
    while (TzDataTransStream* stream = packets.next()) {
        // Keeps this dispatcher alive should a script purge it from inside a callback; the
        // message center hands the packets after that to whoever receives them then.
        if (!engine::callOut(this, [&] { receivePacket(stream, heartbeatSeen); })) return;
    }
}

void BusinessMsg::onReceveMsg(TzDataTransStream* stream) {
    if (!stream) return;
    g_last_heartbeat_time = timeWithMsec();
    bool heartbeatSeen = false;
    engine::callOut(this, [&] { receivePacket(stream, heartbeatSeen); });
}

void BusinessMsg::receivePacket(TzDataTransStream* stream, bool& heartbeatSeen) {
    TzActivityIndicator::getSingleton()->close();
    uint8_t head[8] = {0};
    stream->read(head, sizeof head);
    const int32_t msgId = static_cast<int32_t>(PacketCodec::readBigEndian32(head));
    const int32_t errorCode = static_cast<int32_t>(PacketCodec::readBigEndian32(head + 4));

    if (errorCode != 0) {
        m_errorCode = errorCode;
        engine::callGlobalFunction(this, "gErrorCodeRecall");
    }

    int length = 0;
    const char* body = stream->getRemainderText(&length);

    if (msgId == 0 && errorCode == 0) {
        // The stream ends its bytes with a NUL: the body is the text message as it lies.
        onReceveMsg(body);
        return;
    }

    if (!heartbeatSeen) {
        heartbeatSeen = true;
        startHeartbeat();
    }
    const MsgHeadInfo* mapped = getHeadInfoById(msgId);
    if (mapped) {
        const MsgHeadInfo headInfo = *mapped;
        // Released when its handler returns; a handler that keeps it retains it (the kept
        // reader of script handlers is retained by keepData).
        DataReader* reader = new DataReader();
        const bool parsed = reader->readJsonEx(body, length);
        if (parsed || errorCode == 0) {
            auto it = m_cmdTable.find(headInfo.cmdName);
            if (it != m_cmdTable.end()) {
                const stCmdInfo info = it->second;
                dispatch(info, reader, &headInfo);
            }
        }
        reader->release();
    }
}

TzString BusinessMsg::onReceveMsg(const char* text) {
    // Released on the way out, as in the packet path.
    DataReader* reader = new DataReader();
    const bool read = reader->readJson(text);
    TzActivityIndicator::getSingleton()->closeByText(reader->getCStrCmdID());
    auto it = read ? m_cmdTable.find(reader->getStrCmdID()) : m_cmdTable.end();
    if (read && it == m_cmdTable.end()) {
        engine::logWarning("ignore net message with command:%s", reader->getCStrCmdID());
    } else if (read) {
        const stCmdInfo info = it->second;
        dispatch(info, reader, nullptr);  // keeps this dispatcher alive across the call
    }
    reader->release();
    return TzString();
}

void BusinessMsg::dealOldMsg(const char* text, int length) {
    if (!text || length < 0) return;
    const std::string message(text, static_cast<size_t>(length));
    onReceveMsg(message.c_str());
}

// ---- 5. Heartbeat ---------------------------------------------------------------------

void BusinessMsg::startHeartbeat() {
    // The timer runs from the first packet on and is never stopped: scheduled once.
    engine::Scheduler* scheduler = engine::Director::shared().getScheduler();
    if (scheduler->isScheduled(schedule_selector(BusinessMsg::onHeartbeat), this)) return;
    scheduler->scheduleSelector(schedule_selector(BusinessMsg::onHeartbeat), this,
                                kHeartbeatInterval, false);
}

void BusinessMsg::onHeartbeat(float dt) {
    (void)dt;
    const int32_t now = timeWithMsec();
    // The clock wraps at 32 bits: only the wrapped difference is meaningful.
    const int32_t idle = static_cast<int32_t>(static_cast<uint32_t>(now) -
                                              static_cast<uint32_t>(g_last_heartbeat_time));
    if (idle <= kHeartbeatIdleMs) return;
    g_last_heartbeat_time = now;
    DataWriter writer(kHeartbeatCommand, "");
    writer.send(false);
    // The server answers a heartbeat; a connection that stays silent has lost its peer.
    TzDataTransThread::getSingleton()->expectReply();
}

int32_t BusinessMsg::getLastHeartbeatTime() {
    return g_last_heartbeat_time;
}

void BusinessMsg::setLastHeartbeatTime(int32_t ms) {
    g_last_heartbeat_time = ms;
}

}  // namespace TzEngine
