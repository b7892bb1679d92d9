// DataReader: one server message as a parsed JSON document, with typed lookups by key list.
//
// Key list: member names joined by "_", walked from the root through nested objects
// ("a_b" is root["a"]["b"]; empty parts are skipped, so "a__b" is "a_b"). A null key list
// means the root. An empty key list, or one that cannot be walked to its end, also yields
// the root, but flagged as null (isGroupNull). Resolved key lists of more than one part
// are cached until the root is replaced, and the last one resolved (a handler reads one
// group's members in turn) is answered without a look-up.
//
// Index: the typed lookups take an element index; kGroupIndex (10000, the script default)
// reads the member of the group object itself, any other value the member of that element
// of the group array.
//
// Number classes, as the server's JSON library of old classified parsed numbers: a number
// without fraction or exponent is an integer in the signed 32-bit range, an unsigned
// integer above 2147483647 up to 4294967295, and a real number beyond; a number with a
// fraction or exponent is always real. Each typed lookup accepts only its own class, so
// getGroupDouble of 3 is 0 and getGroupInt of 3.0 is 0.
//
// Parsing reads JSON as the server's JSON library of old did (see net/JsonText.h): comments
// are allowed, 1e400 is infinity. Nothing here throws: parse failures,
// missing members and type mismatches give false, 0 or empty text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <json/value.h>

#include "core/TzString.h"
#include "engine/base/Ref.h"
#include "net/MsgHeadInfo.h"

namespace TzEngine {

class DataReader : public engine::Ref {
public:
    static constexpr int kGroupIndex = 10000;

    // A new reader with one reference owned by the caller (not auto-released).
    DataReader();
    // Copies the command id, root, flags, JSON text and message head. The key list cache
    // is not copied (it points into the other reader's root); it refills on use.
    DataReader(const DataReader& other);
    DataReader& operator=(const DataReader&) = delete;
    // Public so that the script engine's collector can delete a copy it owns.
    ~DataReader() override;

    // An empty reader by value; the script binding hands scripts a collected copy.
    static DataReader createDR();

    // Parses a text envelope message: {"srId": command id, "statusCode": 0 on success,
    // "statusMessage": text shown on failure, "date": server time in ms, ...payload}.
    // False for null text, a parse failure, a root that is not an object, a missing
    // string srId, or a non-zero integer statusCode (whose statusMessage is then shown to
    // the user: the language text of "tip<N>" when it holds "[N]", else the message
    // itself). A real "date" sets the server time and calls the global script function
    // "srvReturnCall" (when a script engine exists) even when srId is missing.
    bool readJson(const char* text);
    // Parses exactly `length` bytes into the root, no envelope handling. False for null
    // text, a negative length or a parse failure (the root is then null).
    bool readJsonEx(const char* text, int length);

    // Root is an object with that member; false for a null key.
    bool isMember(const char* key) const;
    // The JSON text field; nothing in this class fills it, so it is empty.
    const char* getJsonStr() const { return m_jsonStr.getData(); }
    // Server time in seconds from the last real "date" read by any reader; 0 before.
    static uint32_t getSrvTime();
    // The last readJson saw an integer "statusCode".
    bool isReturnMsg() const { return m_bReturnMsg; }

    // Typed lookups (see the index and number rules above). Null keylist or key: default.
    // Text results point into the root and stay valid until the root is replaced.
    const char* getGroupCString(const char* keylist, const char* key, int index = kGroupIndex);
    const char* getGroupString(const char* keylist, const char* key, int index = kGroupIndex);
    int getGroupInt(const char* keylist, const char* key, int index = kGroupIndex);
    unsigned int getGroupUInt(const char* keylist, const char* key, int index = kGroupIndex);
    double getGroupDouble(const char* keylist, const char* key, int index = kGroupIndex);
    bool getGroupBool(const char* keylist, const char* key, int index = kGroupIndex);

    // The key list yielded the null-flagged root; false for a null key list.
    bool isGroupNull(const char* keylist);
    // Element count of the group when it is an array, else 0 (also for a null key list).
    int getArraySize(const char* keylist);
    // A new auto-released reader whose root is a copy of group[index][key], when the group
    // is an array, index is inside it, and that member is an object; else null. There is
    // no group-object form: index 10000 is just an index here.
    DataReader* getDataReader(const char* keylist, const char* key, int index = kGroupIndex);

    // The command id ("srId") the last readJson found; "" when none. It points into the
    // parsed message, and is kept as a copy only when another root replaces that one.
    const char* getCStrCmdID() const { return m_cmdId.data(); }
    std::string_view getStrCmdID() const { return m_cmdId; }

    // Resolves a key list (rules above). A null key list gives the root and leaves isNull
    // as it was; otherwise isNull is set. The result points into the root and stays valid
    // until the root is replaced.
    const Json::Value& getGroupKeylistValue(const char* keylist, bool& isNull);

    // Replaces the root with a copy of value (and empties the key list cache).
    void setValue(const Json::Value& value);
    Json::Value getDataValue() const { return m_root; }
    const Json::Value& dataValue() const { return m_root; }

    void setMsgInfo(const MsgHeadInfo& head) { m_msgHead = head; }
    const MsgHeadInfo& getMsgInfo() const { return m_msgHead; }

    // Where failed-reply texts go: the root scene installs the script API's showMsg. With
    // none installed the text is logged. Returns the sink it replaces.
    using UserMessageSink = void (*)(const char* text);
    static UserMessageSink setUserMessageSink(UserMessageSink sink);

private:
    enum class NumberClass { None, Int, UInt, Real };
    static NumberClass numberClass(const Json::Value& value);

    bool parseInto(const char* text, size_t length);
    // What points into the root lets go of it: the command id is kept as a copy, the key
    // list caches are emptied.
    void forgetRoot();
    void replaceRoot(Json::Value&& value);
    // The member `key` of the group (index kGroupIndex) or of its element `index`, or null.
    const Json::Value* lookup(const char* keylist, const char* key, int index);
    // getGroupKeylistValue for a key list with at least one part, past the last-group check.
    const Json::Value& resolveKeylist(const char* keylist, size_t length, bool& isNull);
    const char* textResult(const char* keylist, const char* key, int index);
    void handleFailedReply() const;

    std::string m_keptCmdId;        // the id once its message was replaced
    std::string_view m_cmdId = "";  // NUL-terminated: into m_root or m_keptCmdId
    Json::Value m_root;
    bool m_bReturnMsg = false;
    TzString m_jsonStr;
    std::map<std::string, const Json::Value*, std::less<>> m_keylistCache;
    // The last key list resolved, when it is short enough to keep here; length 0: none.
    struct LastGroup {
        static constexpr size_t kMaxLength = 31;
        char keylist[kMaxLength + 1];
        size_t length = 0;
        const Json::Value* value = nullptr;
        bool isNull = false;
    } m_lastGroup;
    MsgHeadInfo m_msgHead;
};

}  // namespace TzEngine
