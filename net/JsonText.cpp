#include "net/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include <json/reader.h>
#include <json/value.h>

#include "engine/base/Log.h"

namespace TzEngine {
namespace {

// One reader a thread: building a reader costs about as much as parsing a short message.
// Each parse starts from a clean state, so reuse carries nothing over.
Json::Reader& threadReader() {
    thread_local Json::Reader reader;
    return reader;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the number token starting at p, as JsonCpp's reader cuts it.
const char* numberEnd(const char* p, const char* end) {
    auto digits = [&] {
        while (p < end && isDigit(*p)) ++p;
    };
    if (p < end && *p == '-') ++p;
    digits();
    if (p < end && *p == '.') {
        ++p;
        digits();
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        digits();
    }
    return p;
}

// The infinity a well-formed number token overflows to, or 0 when it is no such number.
double overflowOf(const char* begin, const char* end) {
    const std::string token(begin, end);  // strtod needs a terminated text
    char* stop = nullptr;
    const double value = std::strtod(token.c_str(), &stop);
    return stop == token.c_str() + token.size() && std::isinf(value) ? value : 0.0;
}

// Gives every value that starts at a recorded offset its infinity; comments and offsets stay.
void setInfinities(Json::Value& value, const std::map<ptrdiff_t, double>& infinities) {
    if (value.isArray() || value.isObject()) {
        for (Json::Value& child : value) setInfinities(child, infinities);
        return;
    }
    auto found = infinities.find(value.getOffsetStart());
    if (found == infinities.end() || !value.isNumeric()) return;
    Json::Value infinity(found->second);
    value.swapPayload(infinity);
}

bool parseOnce(const char* begin, const char* end, Json::Value& root) {
    try {
        return threadReader().parse(begin, end, root, true);
    } catch (const std::exception& e) {  // nesting beyond JsonCpp's limit
        engine::logWarning("JsonText: JSON parse failed: %s", e.what());
        return false;
    }
}

// JsonCpp stopped at its first number out of double range. Every such number from there
// on is replaced by a 0 padded with spaces (so every offset stays), the copy is parsed
// again, and the replaced values get their infinities.
bool parseWithInfinities(const char* begin, const char* end, Json::Value& root) {
    const auto errors = threadReader().getStructuredErrors();
    if (errors.empty()) return false;
    const ptrdiff_t first = errors.front().offset_start;
    if (first < 0 || first >= end - begin ||
        overflowOf(begin + first, begin + errors.front().offset_limit) == 0.0)
        return false;

    std::string text(begin, end);
    std::map<ptrdiff_t, double> infinities;
    char* const start = text.data();
    char* const stop = start + text.size();
    // Walks the tokens as JsonCpp's reader cuts them: strings and comments are skipped.
    for (char* p = start + first; p < stop;) {
        if (*p == '"') {
            for (++p; p < stop;) {
                const char c = *p++;
                if (c == '\\' && p < stop)
                    ++p;
                else if (c == '"')
                    break;
            }
        } else if (*p == '/' && p + 1 < stop && p[1] == '*') {
            char* close = static_cast<char*>(memmem(p + 2, stop - p - 2, "*/", 2));
            p = close ? close + 2 : stop;
        } else if (*p == '/' && p + 1 < stop && p[1] == '/') {
            while (p < stop && *p != '\n' && *p != '\r') ++p;
        } else if (*p == '-' || isDigit(*p)) {
            char* tokenEnd = const_cast<char*>(numberEnd(p, stop));
            if (const double infinity = overflowOf(p, tokenEnd); infinity != 0.0) {
                infinities.emplace(p - start, infinity);
                *p = '0';
                std::memset(p + 1, ' ', static_cast<size_t>(tokenEnd - p - 1));
            }
            p = tokenEnd;
        } else {
            ++p;
        }
    }
    root = Json::Value();
    if (!parseOnce(start, stop, root)) return false;
    setInfinities(root, infinities);
    return true;
}

}  // namespace

bool JsonText::parse(const char* begin, const char* end, Json::Value& root) {
    if (!begin || !end || end < begin) return false;
    try {
        return parseOnce(begin, end, root) || parseWithInfinities(begin, end, root);
    } catch (const std::exception& e) {  // no memory for a copy of the text
        engine::logWarning("JsonText: JSON parse failed: %s", e.what());
        return false;
    }
}

}  // namespace TzEngine
