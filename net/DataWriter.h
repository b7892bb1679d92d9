// DataWriter: one outgoing request, sent as one packet over the server connection.
//
// The request's arguments (root["array"], filled by the add operations) travel as the
// compact JSON text of the server's JSON library of old (writeCompact below), after the
// numeric message id the message map gives the command name:
//
//   offset 0  4 bytes  L = text length + 4, big-endian
//   offset 4  4 bytes  message id, big-endian
//   offset 8  L - 4    writeCompact(root["array"]) (it ends with a line feed) + one more
//                      line feed
//
// "srId" and "rqId" are kept in the root but never transmitted. A second JSON object, the
// data object, lets scripts compose an object and take its text (getObjStr) to pass it as
// one argument. A plain value class; scripts may construct it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

namespace TzEngine {

class DataWriter {
public:
    // Size of the process-wide packet buffer; a request text may take kBufferSize - 8 bytes.
    static constexpr int kBufferSize = 4096;
    static constexpr int kMaxTextLength = kBufferSize - 8;

    // Numeric id of the message map entry named command, or 0 when there is none (command
    // is never null). Installed by the message dispatcher, which owns the map.
    using MessageIdResolver = std::function<int32_t(const char* command)>;
    // Replaces the resolver; an empty one makes every command resolve to 0.
    static void setMessageIdResolver(MessageIdResolver resolver);

    // An empty writer, message id 0.
    DataWriter();
    // Message id of the command (through the resolver; 0 for a null command or one the map
    // does not have). The second argument is ignored.
    explicit DataWriter(const char* command, const char* second = "");

    // The same as the constructors, by value (scripts get a collected copy).
    static DataWriter createDW();
    static DataWriter createDW(const char* command, const char* second = "");

    // root "srId" / "rqId" = text; nothing for null text.
    void setSrId(const char* text);
    void setRqId(const char* text);

    // data object[key] = value; nothing for a null key (or a null text).
    void setStrData(const char* key, const char* text);
    void setIntData(const char* key, int value);
    void setUintData(const char* key, unsigned int value);
    void setBoolData(const char* key, bool value);
    void setDoubleData(const char* key, double value);

    // Appends one argument to root["array"]; nothing for null text. name is ignored.
    void addStr(const char* text, const char* name = "");
    void addInt(int value, const char* name = "");
    void addUint(unsigned int value, const char* name = "");
    void addBool(bool value, const char* name = "");
    void addDouble(double value, const char* name = "");

    // writeCompact of the data object ("null\n" while it is empty). The text is
    // auto-released: valid until the engine's autorelease pool is next drained.
    const char* getObjStr() const;

    // Sends the packet when the connection thread runs, and then, when showBusy is true,
    // shows the activity indicator with the text "temp" for 10 s. Without a running
    // connection nothing is sent or shown. A text above kMaxTextLength bytes is not sent
    // (a log line says so). Reports nothing either way.
    void send(bool showBusy);

    // The packet send() would hand the connection; empty when the text is too long.
    std::vector<uint8_t> buildPacket() const;

    void setMsgID(int32_t id) { m_msgId = id; }
    int32_t getMsgID() const { return m_msgId; }
    const Json::Value& getRoot() const { return m_root; }
    const Json::Value& getDataObject() const { return m_data; }

    // The compact text JsonCpp 0.5's FastWriter wrote for value, final line feed included:
    // no spaces, object members sorted by name, reals as "%#.16g" with trailing zeros cut
    // back to one after the last non-zero digit (1.5 is "1.50", 2.0 is "2.0"), strings
    // escaped for '"', '\', \b \f \n \r \t and \u00XX (upper-case hex) for the other
    // control bytes, every other byte copied, a string ending at its first NUL byte.
    static std::string writeCompact(const Json::Value& value);

private:
    // The request text: writeCompact(root["array"]) + "\n".
    std::string requestText() const;

    Json::Value m_root;
    Json::Value m_data;
    int32_t m_msgId = 0;
};

}  // namespace TzEngine
