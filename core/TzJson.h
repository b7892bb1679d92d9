// TzJson: checked reads of JSON that comes from outside (data files, packets).
//
// JsonCpp's own accessors throw Json::LogicError when a value is not of the kind asked for
// (asString of an object, a key looked up in an array or a string). A TzJson is a read-only
// view of one value that never throws: stepping into a member or an element that is not
// there, or through a value of another kind, gives a null view, and each read gives its
// fallback unless the value is of that kind. So a reader states what it expects and a
// malformed file reads as a file that lacks the value.
//
// A view points into the Json::Value it was made from: valid while that value lives and is
// not changed.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>

namespace TzEngine {

class TzJson {
public:
    // A null view.
    TzJson();
    explicit TzJson(const Json::Value& value);

    // Member `key` of an object; null for a missing member or when this is no object.
    TzJson operator[](const char* key) const;
    TzJson operator[](const std::string& key) const { return (*this)[key.c_str()]; }
    // Element `index` of an array; null outside it or when this is no array.
    TzJson at(unsigned index) const;
    // Elements of an array or members of an object; 0 for anything else.
    unsigned size() const;
    // Member names of an object (sorted); empty for anything else.
    std::vector<std::string> memberNames() const;

    bool isNull() const { return m_value->isNull(); }
    bool isObject() const { return m_value->isObject(); }
    bool isArray() const { return m_value->isArray(); }
    bool isNumber() const;
    bool has(const char* key) const { return !(*this)[key].isNull(); }

    // The text of a JSON string, else the fallback.
    std::string string(const std::string& fallback = std::string()) const;
    // A finite JSON number, else the fallback.
    double number(double fallback = 0) const;
    // A JSON number with a whole value inside int's range (3 and 3.0), else the fallback.
    int integer(int fallback = 0) const;
    // JSON true or false, else the fallback.
    bool boolean(bool fallback = false) const;

    // Parses text (comments allowed) into out. False, with the parser's reason on one line in
    // errors and out null, for text that does not parse or nests too deep. Never throws.
    static bool parse(const std::string& text, Json::Value& out, std::string& errors);

private:
    const Json::Value* m_value;
};

}  // namespace TzEngine
