/*
 * Gathers the values of one request and turns them into a framed packet. The add functions append
 * to the argument list in m_root, which is what gets transmitted, while the set...Data functions
 * fill the separate m_data object, which leaves only as text through getObjStr. Both trees are
 * serialised by the same recursive appendValue, and PacketCodec then puts the header in front. The
 * message id is looked up once, in the constructor, so the resolver must be installed before a
 * writer is built from a command name.
 */
#include "net/DataWriter.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "ui/Game/src/TzActivityIndicator.h"
#include "core/PacketCodec.h"
#include "core/TzAutoreleasedText.h"
#include "core/TzDataTransThread.h"
#include "engine/base/Log.h"

namespace TzEngine {

namespace {

// A function-local static is constructed on first use, so the resolver can be installed or queried
// during static initialisation as well.
DataWriter::MessageIdResolver& resolver() {
    static DataWriter::MessageIdResolver s_resolver;
    return s_resolver;
}

// Every send assembles its packet here, zeroed first.
uint8_t s_packetBuffer[DataWriter::kBufferSize];

std::string realText(double value) {
    // The longest finite result has 23 characters, such as a negative number with a three-digit
    // exponent, so 40 bytes are enough.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%#.16g", value);
    int last = static_cast<int>(std::strlen(buffer)) - 1;
    // Without a trailing zero there is nothing to cut.
    if (last < 0 || buffer[last] != '0') return buffer;
    int i = last;
    while (i > 0 && buffer[i] == '0') --i;
    const int lastNonZero = i;
    // Looks back for the first character that is not a digit. In "1.000000000000000e+20" that is
    // '+', so the zero of the exponent survives. The cut below stays inside the text: at least one
    // zero follows lastNonZero, so lastNonZero + 2 is at most the terminating NUL.
    for (; i >= 0; --i) {
        char c = buffer[i];
        if (c >= '0' && c <= '9') continue;
        // Only a plain fraction is cut: an exponent ("e+20") is kept whole. The cut keeps
        // one character after the last non-zero digit, as the old writer did.
        if (c == '.') buffer[lastNonZero + 2] = '\0';
        break;
    }
    return buffer;
}

void appendQuoted(std::string& out, const char* text) {
    out += '"';
    for (const char* c = text; *c; ++c) {
        switch (*c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (*c > 0 && *c <= 0x1F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(*c));
                    out += escape;
                } else {
                    out += *c;
                }
        }
    }
    out += '"';
}

// Calls itself for elements and members, so its stack use grows with the nesting of the value.
void appendValue(std::string& out, const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            out += "null";
            break;
        case Json::intValue:
            // The widest integer type is used so that 64-bit values are not cut or refused.
            out += std::to_string(value.asLargestInt());
            break;
        case Json::uintValue:
            out += std::to_string(value.asLargestUInt());
            break;
        case Json::realValue:
            out += realText(value.asDouble());
            break;
        case Json::stringValue:
            appendQuoted(out, value.asCString());
            break;
        case Json::booleanValue:
            out += value.asBool() ? "true" : "false";
            break;
        case Json::arrayValue: {
            out += '[';
            for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                appendValue(out, value[i]);
            }
            out += ']';
            break;
        }
        case Json::objectValue: {
            out += '{';
            bool first = true;
            // JsonCpp keeps members in a sorted map, so the output order follows the names and not
            // the order in which they were set.
            for (const std::string& name : value.getMemberNames()) {
                if (!first) out += ',';
                first = false;
                appendQuoted(out, name.c_str());
                out += ':';
                appendValue(out, value[name]);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

void DataWriter::setMessageIdResolver(MessageIdResolver newResolver) {
    resolver() = std::move(newResolver);
}

DataWriter::DataWriter() = default;

DataWriter::DataWriter(const char* command, const char* /*second*/) {
    // The resolver is tested as well because calling an empty std::function throws. A resolver
    // installed later does not change the id of an existing writer.
    if (command && resolver()) m_msgId = resolver()(command);
}

DataWriter DataWriter::createDW() {
    return DataWriter();
}

DataWriter DataWriter::createDW(const char* command, const char* second) {
    return DataWriter(command, second);
}

void DataWriter::setSrId(const char* text) {
    if (text) m_root["srId"] = text;
}

void DataWriter::setRqId(const char* text) {
    if (text) m_root["rqId"] = text;
}

void DataWriter::setStrData(const char* key, const char* text) {
    // The first write turns the null value into an object; setting the same key again replaces the
    // earlier value.
    if (key && text) m_data[key] = text;
}

void DataWriter::setIntData(const char* key, int value) {
    if (key) m_data[key] = Json::Value(value);
}

void DataWriter::setUintData(const char* key, unsigned int value) {
    if (key) m_data[key] = Json::Value(value);
}

void DataWriter::setBoolData(const char* key, bool value) {
    if (key) m_data[key] = Json::Value(value);
}

void DataWriter::setDoubleData(const char* key, double value) {
    if (key) m_data[key] = Json::Value(value);
}

void DataWriter::addStr(const char* text, const char* /*name*/) {
    // The order of the add calls is the order of the arguments. The first append creates the
    // array.
    if (text) m_root["array"].append(Json::Value(text));
}

void DataWriter::addInt(int value, const char* /*name*/) {
    m_root["array"].append(Json::Value(value));
}

void DataWriter::addUint(unsigned int value, const char* /*name*/) {
    m_root["array"].append(Json::Value(value));
}

void DataWriter::addBool(bool value, const char* /*name*/) {
    m_root["array"].append(Json::Value(value));
}

void DataWriter::addDouble(double value, const char* /*name*/) {
    m_root["array"].append(Json::Value(value));
}

const char* DataWriter::getObjStr() const {
    // The string is a temporary that ends with this statement, so its text is handed to the
    // autorelease helper instead of being returned directly.
    return autoreleasedText(writeCompact(m_data));
}

std::string DataWriter::writeCompact(const Json::Value& value) {
    std::string out;
    appendValue(out, value);
    out += '\n';
    return out;
}

// addInt(5) followed by addStr("a") gives [5,"a"] and two line feeds, 9 bytes in all, which makes
// a packet of 17. With no arguments the text is "null" and two line feeds.
std::string DataWriter::requestText() const {
    // The const lookup gives null for a root without "array", so no member is added.
    const Json::Value& root = m_root;
    return writeCompact(root["array"]) + '\n';
}

std::vector<uint8_t> DataWriter::buildPacket() const {
    const std::string text = requestText();
    std::vector<uint8_t> packet(text.size() + 8);
    // The limit passed is the size of the send buffer, so the same texts are refused here as in
    // send: 4088 bytes is the longest that fits with the 8-byte header. A refused text gives size
    // 0, and the resize then empties the packet.
    size_t size = PacketCodec::encode(m_msgId, text.data(), static_cast<int>(text.size()),
                                      packet.data(), kBufferSize);
    packet.resize(size);
    return packet;
}

// The buffer is shared by all writers, so two sends must not overlap.
void DataWriter::send(bool showBusy) {
    const std::string text = requestText();
    std::memset(s_packetBuffer, 0, sizeof s_packetBuffer);
    size_t size = PacketCodec::encode(m_msgId, text.data(), static_cast<int>(text.size()),
                                      s_packetBuffer, sizeof s_packetBuffer);
    // Comes before the connection check, so a text that is too long is logged even when nothing is
    // connected.
    ENGINE_FAIL_COND(size == 0, "DataWriter: request text of %zu bytes is above %d, not sent",
                     text.size(), kMaxTextLength);
    TzDataTransThread* connection = TzDataTransThread::getSingleton();
    if (!connection->isRunning()) return;
    connection->sendMsg(s_packetBuffer, static_cast<int>(size));
    if (showBusy) TzActivityIndicator::getSingleton()->showWithText("temp", 10);
}

}  // namespace TzEngine
