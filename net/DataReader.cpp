/*
 * Parses a JSON message into a tree and answers typed lookups in it by underscore-separated path,
 * member name and array index. readJson handles a text envelope (command id, status, server time),
 * while readJsonEx and setValue only replace the tree. Each of these goes through forgetRoot
 * first, because the command id and both path caches may point into the old tree. The getters
 * share lookup, which rests on getGroupKeylistValue, and give a zero, empty or false result for a
 * missing or differently typed value. Server time and the user message sink are shared by all
 * readers.
 */
#include "net/DataReader.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/lua/ScriptHandler.h"
#include "net/JsonText.h"
#include "core/LanguageTextParser.h"

namespace TzEngine {
namespace {

// In seconds; stays 0 until readJson meets a date it accepts.
uint32_t g_serverTime = 0;
DataReader::UserMessageSink g_userMessageSink = nullptr;

void showUserMessage(const char* text) {
    if (g_userMessageSink)
        g_userMessageSink(text);
    else
        engine::logWarning("DataReader: no user message sink installed, not shown: %s", text);
}

const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::strlen(key));
}

}  // namespace

DataReader::DataReader() = default;

// The id text is copied and the view set on this reader's own copy, since the other's view may
// point into its tree. The path caches start empty for the same reason: their pointers would lead
// into the other reader's tree.
DataReader::DataReader(const DataReader& other)
    : engine::Ref(),
      m_keptCmdId(other.m_cmdId),
      m_cmdId(m_keptCmdId),
      m_root(other.m_root),
      m_bReturnMsg(other.m_bReturnMsg),
      m_jsonStr(other.m_jsonStr),
      m_msgHead(other.m_msgHead) {}

DataReader::~DataReader() = default;

DataReader DataReader::createDR() {
    return DataReader();
}

uint32_t DataReader::getSrvTime() {
    return g_serverTime;
}

// Hands back the previous sink so a caller can restore it; with null, messages go to the log.
DataReader::UserMessageSink DataReader::setUserMessageSink(UserMessageSink sink) {
    return std::exchange(g_userMessageSink, sink);
}

// Sorts by value, not only by stored type: 5 is Int, 3000000000 is UInt, and 5000000000 or
// -3000000000 is Real because neither 32-bit type holds it.
DataReader::NumberClass DataReader::numberClass(const Json::Value& value) {
    switch (value.type()) {
        case Json::realValue:
            return NumberClass::Real;
        case Json::intValue: {
            Json::Int64 v = value.asInt64();
            if (v >= INT32_MIN && v <= INT32_MAX) return NumberClass::Int;
            if (v > INT32_MAX && v <= static_cast<Json::Int64>(UINT32_MAX))
                return NumberClass::UInt;
            return NumberClass::Real;
        }
        case Json::uintValue: {
            Json::UInt64 v = value.asUInt64();
            if (v <= static_cast<Json::UInt64>(INT32_MAX)) return NumberClass::Int;
            if (v <= UINT32_MAX) return NumberClass::UInt;
            return NumberClass::Real;
        }
        default:
            return NumberClass::None;
    }
}

bool DataReader::parseInto(const char* text, size_t length) {
    // Parsed in place: no second tree to move in. A null root without comments (a new
    // reader's) leaves the parse nothing to keep, so it is not cleared first.
    forgetRoot();
    const bool pristine = m_root.isNull() && !m_root.hasComment(Json::commentBefore) &&
                          !m_root.hasComment(Json::commentAfterOnSameLine) &&
                          !m_root.hasComment(Json::commentAfter);
    if (!pristine) m_root = Json::Value();
    const bool ok = JsonText::parse(text, text + length, m_root);
    // A failed parse may leave a partial tree, so lookups after a failure see a null root instead.
    if (!ok) m_root = Json::Value();
    return ok;
}

// Must run before m_root changes. An id still viewed inside the tree is copied to m_keptCmdId; one
// already there is left alone, and an empty one is pointed at a literal.
void DataReader::forgetRoot() {
    if (m_cmdId.empty()) {
        m_cmdId = "";
    } else if (m_cmdId.data() != m_keptCmdId.data()) {
        m_keptCmdId.assign(m_cmdId);
        m_cmdId = m_keptCmdId;
    }
    m_keylistCache.clear();
    m_lastGroup.length = 0;
}

void DataReader::replaceRoot(Json::Value&& value) {
    forgetRoot();
    m_root = std::move(value);
}

void DataReader::setValue(const Json::Value& value) {
    // The copy is complete before the old tree goes, so value may be a node of this reader's own
    // tree.
    replaceRoot(Json::Value(value));
}

// Leaves the command id and m_bReturnMsg as they were, and accepts a root that is not an object.
bool DataReader::readJsonEx(const char* text, int length) {
    if (!text || length < 0) return false;
    return parseInto(text, static_cast<size_t>(length));
}

// True only when "srId" is a string and no non-zero integer status came with it. After a failed
// status the id and tree remain readable, so the caller can still tell which command failed.
bool DataReader::readJson(const char* text) {
    if (!text) return false;
    m_bReturnMsg = false;
    // Cleared before parsing, or forgetRoot would carry the previous message's id over.
    m_cmdId = "";
    if (!parseInto(text, std::strlen(text))) return false;
    if (!m_root.isObject()) return false;

    // The envelope's members in one pass over the root.
    const Json::Value* srId = nullptr;
    const Json::Value* status = nullptr;
    const Json::Value* date = nullptr;
    for (auto it = m_root.begin(), end = m_root.end(); it != end; ++it) {
        const char* nameEnd = nullptr;
        const char* name = it.memberName(&nameEnd);
        const std::string_view key(name, size_t(nameEnd - name));
        if (key == "srId")
            srId = &*it;
        else if (key == "statusCode")
            status = &*it;
        else if (key == "date")
            date = &*it;
    }
    bool result = false;
    const char* idBegin = nullptr;
    const char* idEnd = nullptr;
    // JsonCpp keeps strings NUL-terminated, so the id is a C string as it lies.
    if (srId && srId->getString(&idBegin, &idEnd)) {
        // A view into m_root, not a copy; forgetRoot rescues the text when the tree is replaced.
        m_cmdId = std::string_view(idBegin, size_t(idEnd - idBegin));
        result = true;
    }

    // A status that is text, a real or beyond 32 bits is ignored, as if absent. The flag is set
    // for status 0 too.
    if (status && numberClass(*status) == NumberClass::Int) {
        m_bReturnMsg = true;
        if (status->asInt() != 0) {
            handleFailedReply();
            // Leaves before the date is read: a failed reply neither moves the server time nor
            // calls the script.
            return false;
        }
    }

    // A millisecond date such as 1700000000500 exceeds 32 bits, so it classes as Real and gives
    // 1700000000 seconds. A small whole number such as 5000 classes as Int and is ignored.
    if (date && numberClass(*date) == NumberClass::Real) {
        double seconds = std::trunc(date->asDouble() / 1000.0);
        // Out-of-range dates wrap like an integer conversion would instead of being UB.
        if (std::isfinite(seconds) && std::fabs(seconds) < 9.2e18)
            g_serverTime = static_cast<uint32_t>(static_cast<int64_t>(seconds));
        else
            g_serverTime = 0;
        engine::callGlobalFunction(this, "srvReturnCall");
    }
    return result;
}

// "Failed [105]" shows the language text for key "tip105". Without a '[' before the first ']' the
// message is shown as it came; a missing or non-text message shows nothing.
void DataReader::handleFailedReply() const {
    const Json::Value* message = member(m_root, "statusMessage");
    if (!message || !message->isString()) return;
    std::string text = message->asString();
    size_t open = text.find('[');
    size_t close = text.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        std::string key = "tip" + text.substr(open + 1, close - open - 1);
        showUserMessage(_LTParser(key.c_str()));
    } else {
        showUserMessage(text.c_str());
    }
}

bool DataReader::isMember(const char* key) const {
    return key && member(m_root, key) != nullptr;
}

// A null keylist returns the root and leaves isNull untouched, so callers set it to false first. A
// path that does not resolve also returns the root, with isNull true.
const Json::Value& DataReader::getGroupKeylistValue(const char* keylist, bool& isNull) {
    if (!keylist) return m_root;
    const size_t length = std::strlen(keylist);
    // Repeated reads of one group, as in a loop over its rows, skip the walk. Failed paths are
    // remembered here too, with their flag.
    if (length != 0 && length == m_lastGroup.length &&
        std::memcmp(keylist, m_lastGroup.keylist, length) == 0) {
        isNull = m_lastGroup.isNull;
        return *m_lastGroup.value;
    }
    // No parts at all ("", "__"): the flagged root, never cached.
    if (keylist[std::strspn(keylist, "_")] == '\0') {
        isNull = true;
        return m_root;
    }
    const Json::Value& group = resolveKeylist(keylist, length, isNull);
    if (length <= LastGroup::kMaxLength) {
        std::memcpy(m_lastGroup.keylist, keylist, length);
        m_lastGroup.length = length;
        m_lastGroup.value = &group;
        m_lastGroup.isNull = isNull;
    }
    return group;
}

// "a_b" walks from the root to member a, then to its member b. Empty parts are skipped, so "a__b"
// reaches the same node; a name containing '_' cannot be reached, nor can a path pass through an
// array.
const Json::Value& DataReader::resolveKeylist(const char* keylist, size_t length, bool& isNull) {
    // One member is found as fast as the cache finds it, so only paths are cached.
    const bool isPath = std::memchr(keylist, '_', length) != nullptr;
    if (isPath) {
        auto cached = m_keylistCache.find(keylist);
        if (cached != m_keylistCache.end()) {
            isNull = false;
            return *cached->second;
        }
    }
    const Json::Value* node = &m_root;
    for (const char* part = keylist; *part;) {
        const char* partEnd = std::strchr(part, '_');
        if (!partEnd) partEnd = part + std::strlen(part);
        if (partEnd != part) {
            node = node->isObject() ? node->find(part, partEnd) : nullptr;
            if (!node) {
                isNull = true;
                return m_root;
            }
        }
        part = *partEnd ? partEnd + 1 : partEnd;
    }
    // Only resolved paths are stored, which is why a hit above can clear isNull without checking.
    if (isPath) m_keylistCache.emplace(keylist, node);
    isNull = false;
    return *node;
}

// With kGroupIndex the key is sought in the group itself; otherwise index picks an array element
// and the key is sought there. "list", "id", 2 reads the id of the third element of list.
const Json::Value* DataReader::lookup(const char* keylist, const char* key, int index) {
    if (!keylist || !key) return nullptr;
    bool isNull = false;
    const Json::Value& group = getGroupKeylistValue(keylist, isNull);
    if (index == kGroupIndex) {
        if (const Json::Value* value = member(group, key)) return value;
    }
    if (group.isArray() && index >= 0 && static_cast<Json::ArrayIndex>(index) < group.size())
        return member(group[static_cast<Json::ArrayIndex>(index)], key);
    return nullptr;
}

// The text lies in the tree and is valid only until the tree is replaced.
const char* DataReader::textResult(const char* keylist, const char* key, int index) {
    const Json::Value* value = lookup(keylist, key, index);
    const char* text = value && value->isString() ? value->asCString() : nullptr;
    return text ? text : "";
}

const char* DataReader::getGroupCString(const char* keylist, const char* key, int index) {
    return textResult(keylist, key, index);
}

const char* DataReader::getGroupString(const char* keylist, const char* key, int index) {
    return textResult(keylist, key, index);
}

int DataReader::getGroupInt(const char* keylist, const char* key, int index) {
    const Json::Value* value = lookup(keylist, key, index);
    return value && numberClass(*value) == NumberClass::Int ? value->asInt() : 0;
}

// Answers only from 2147483648 to 4294967295; 5 classes as Int and gives 0 here.
unsigned int DataReader::getGroupUInt(const char* keylist, const char* key, int index) {
    const Json::Value* value = lookup(keylist, key, index);
    return value && numberClass(*value) == NumberClass::UInt ? value->asUInt() : 0u;
}

double DataReader::getGroupDouble(const char* keylist, const char* key, int index) {
    const Json::Value* value = lookup(keylist, key, index);
    return value && numberClass(*value) == NumberClass::Real ? value->asDouble() : 0.0;
}

bool DataReader::getGroupBool(const char* keylist, const char* key, int index) {
    const Json::Value* value = lookup(keylist, key, index);
    return value && value->isBool() && value->asBool();
}

// Tells whether the path failed to resolve: a member holding JSON null gives false, while "" gives
// true.
bool DataReader::isGroupNull(const char* keylist) {
    bool isNull = false;
    getGroupKeylistValue(keylist, isNull);
    return isNull;
}

int DataReader::getArraySize(const char* keylist) {
    if (!keylist) return 0;
    bool isNull = false;
    const Json::Value& group = getGroupKeylistValue(keylist, isNull);
    return group.isArray() ? static_cast<int>(group.size()) : 0;
}

// The new reader owns a copy of the object, so it does not depend on this one's tree. It is
// autoreleased: retain it to keep it.
DataReader* DataReader::getDataReader(const char* keylist, const char* key, int index) {
    if (!keylist || !key) return nullptr;
    bool isNull = false;
    const Json::Value& group = getGroupKeylistValue(keylist, isNull);
    if (!group.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= group.size())
        return nullptr;
    const Json::Value* value = member(group[static_cast<Json::ArrayIndex>(index)], key);
    if (!value || !value->isObject()) return nullptr;
    auto* reader = new DataReader();
    reader->setValue(*value);
    reader->autorelease();
    return reader;
}

}  // namespace TzEngine
