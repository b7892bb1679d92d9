/*
 * Reads JSON values through views that check the kind before calling JsonCpp's accessors. Each
 * view holds a pointer that is never null: a failed step points at one shared null value, so
 * lookups can be chained without tests in between. parse fills the Json::Value that such views are
 * then made from.
 */
#include "core/TzJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

#include <json/reader.h>

namespace TzEngine {

namespace {

const Json::Value& nullValue() {
    static const Json::Value value;
    return value;
}

}  // namespace

TzJson::TzJson() : m_value(&nullValue()) {}

TzJson::TzJson(const Json::Value& value) : m_value(&value) {}

TzJson TzJson::operator[](const char* key) const {
    if (!key || !m_value->isObject()) return TzJson();
    // find adds no member and returns null for a missing one. A member holding an explicit null
    // gives a null view too, so has() is false for both.
    const Json::Value* member = m_value->find(key, key + std::strlen(key));
    return member ? TzJson(*member) : TzJson();
}

TzJson TzJson::at(unsigned index) const {
    if (!m_value->isArray() || index >= m_value->size()) return TzJson();
    return TzJson((*m_value)[Json::ArrayIndex(index)]);
}

unsigned TzJson::size() const {
    return m_value->isArray() || m_value->isObject() ? m_value->size() : 0;
}

std::vector<std::string> TzJson::memberNames() const {
    return m_value->isObject() ? m_value->getMemberNames() : std::vector<std::string>();
}

// Excludes true and false, so number() and integer() give their fallback for them.
bool TzJson::isNumber() const {
    return m_value->isNumeric() && !m_value->isBool();
}

std::string TzJson::string(const std::string& fallback) const {
    return m_value->isString() ? m_value->asString() : fallback;
}

double TzJson::number(double fallback) const {
    if (!isNumber()) return fallback;
    const double value = m_value->asDouble();
    return std::isfinite(value) ? value : fallback;
}

int TzJson::integer(int fallback) const {
    // isInt comes first because asInt throws when out of range: 3.5 or 3000000000 gives the
    // fallback.
    return isNumber() && m_value->isInt() ? m_value->asInt() : fallback;
}

bool TzJson::boolean(bool fallback) const {
    return m_value->isBool() ? m_value->asBool() : fallback;
}

bool TzJson::parse(const std::string& text, Json::Value& out, std::string& errors) {
    // Drops the old content, so views made from it are invalid from here on, even if parsing
    // fails.
    out = Json::Value();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    try {
        // The reader throws past its nesting limit rather than failing.
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (reader->parse(text.data(), text.data() + text.size(), &out, &errors)) return true;
    } catch (const std::exception& e) {
        errors = e.what();
    }
    // A failed parse may leave a partly built value, which is cleared.
    out = Json::Value();
    // The reader's report spans lines; a log entry is one.
    std::replace(errors.begin(), errors.end(), '\n', ' ');
    while (!errors.empty() && errors.back() == ' ') errors.pop_back();
    return false;
}

}  // namespace TzEngine
