/*
 * Converts between RecordedEvent values and the text lines of a recording. Reading goes from the
 * whole content to single lines to one event each, and stops at the first line it cannot read;
 * writing turns one event into one line without a newline. Both directions share one table of kind
 * names. The quoting on the way out uses just the escapes that the way in understands, so typed
 * text survives the round trip, control characters included.
 */
#include "host/desktop/InputRecording.h"

#include <cstdio>
#include <sstream>

namespace tzgame {

namespace {
using Kind = RecordedEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// Both lookups scan this table, so a new kind needs a row here. Unless it is a touch it also needs
// a case in parseLine and formatRecordedEvent, whose default branches read and write coordinates.
constexpr KindName kKindNames[] = {
    {Kind::Began, "began"},         {Kind::Moved, "moved"}, {Kind::Ended, "ended"},
    {Kind::Cancelled, "cancelled"}, {Kind::Text, "text"},   {Kind::Return, "return"},
    {Kind::Delete, "delete"},       {Kind::Pause, "pause"}, {Kind::Resume, "resume"},
    {Kind::Compose, "compose"},     {Kind::Back, "back"},   {Kind::Menu, "menu"},
};

const char* kindName(Kind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) return entry.name;
    }
    // Reached for a kind without a row; the line written for it would lack its word and not parse
    // back.
    return "";
}

// Leaves `kind` as it was when the name is unknown; the match is case-sensitive.
bool kindFromName(const std::string& name, Kind& kind) {
    for (const KindName& entry : kKindNames) {
        if (name == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// -1 marks a character that is no hex digit. Upper case is accepted for hand-edited files, though
// escape writes lower case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `quoted` starts and ends with '"'; nothing may follow the closing quote.
bool unescape(const std::string& quoted, std::string& out) {
    out.clear();
    for (size_t i = 1; i < quoted.size(); ++i) {
        char c = quoted[i];
        // The first unescaped quote has to be the last character. In "a" the size is 3 and the
        // quote sits at index 2, so 2 + 1 == 3 passes; with anything behind the quote the test
        // fails.
        if (c == '"') return i + 1 == quoted.size();
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= quoted.size()) return false;
        switch (quoted[i]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // With i on the x, the second digit is at i + 2 and must exist. For \x1f the
                // digits give 1 * 16 + 15 = 31, and i then moves to the second digit so that the
                // loop's ++i steps past it.
                if (i + 2 >= quoted.size()) return false;
                const int high = hexDigit(quoted[i + 1]), low = hexDigit(quoted[i + 2]);
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return false;  // no closing quote
}

bool needsQuotes(const std::string& text) {
    // front() and back() below need a character. formatRecordedEvent tests for empty text itself.
    if (text.empty()) return false;
    if (text.front() == '"' || text.front() == ' ' || text.back() == ' ' || text.back() == '\t')
        return true;
    // Unsigned, so that the bytes of multi-byte UTF-8 characters (0x80 and up) do not compare as
    // negative and count as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

std::string escape(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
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
                if (c < 0x20 || c == 0x7f) {
                    char hex[8];
                    // Two digits with a leading zero, as unescape expects: byte 7 becomes \x07.
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

bool parseLine(const std::string& line, RecordedEvent& event) {
    std::istringstream in(line);
    std::string kind;
    if (!(in >> event.frame >> kind) || event.frame < 0) return false;
    if (!kindFromName(kind, event.kind)) return false;
    std::string extra;
    switch (event.kind) {
        case Kind::Text:
        case Kind::Compose: {
            // The text is the rest of the line after exactly one separating space.
            std::string rest;
            // Reading the kind stopped in front of the separating space, so the rest still begins
            // with it: two spaces before "hi" leave one space in the text. With nothing after the
            // kind, rest stays empty and so does the text.
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (!rest.empty() && rest[0] == '"') return unescape(rest, event.text);
            event.text = rest;
            return true;
        }
        case Kind::Return:
        case Kind::Delete:
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Back:
        case Kind::Menu:
            // These kinds take no arguments, so one more word makes the line malformed.
            return !(in >> extra);
        default:
            if (!(in >> event.location.x >> event.location.y)) return false;
            if (in >> extra) {
                // An optional touch id.
                size_t used = 0;
                // stoi throws both for a word without digits and for a number too large for an
                // int.
                try {
                    event.touchId = std::stoi(extra, &used);
                } catch (...) {
                    return false;
                }
                // stoi stops at the first character it cannot use: "2x" gives 2 with used == 1,
                // which differs from the size 2 and is refused.
                if (used != extra.size() || event.touchId < 0) return false;
            }
            return !(in >> extra);
    }
}
}  // namespace

// Replaces `out`. On failure it holds the events read before the bad line.
bool parseRecording(const std::string& content, std::vector<RecordedEvent>& out,
                    std::string& error) {
    out.clear();
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Ignored lines count too, so the number in the error matches the one an editor shows.
        ++number;
        // Files saved with CRLF line ends leave the carriage return here, where it would become
        // part of typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        RecordedEvent event;
        // Blanks are cut from the front alone, since those at the end may belong to typed text.
        if (!parseLine(line.substr(first), event)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        out.push_back(event);
    }
    return true;
}

std::string formatRecordedEvent(const RecordedEvent& event) {
    std::string line = std::to_string(event.frame) + " " + kindName(event.kind);
    switch (event.kind) {
        case Kind::Text:
        case Kind::Compose:
            // An empty composition (composing ends) is written quoted, so it reads as such.
            line += " " + (needsQuotes(event.text) || event.text.empty() ? escape(event.text)
                                                                         : event.text);
            break;
        case Kind::Return:
        case Kind::Delete:
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Back:
        case Kind::Menu:
            break;
        default: {
            char xy[64];
            // %g keeps six significant digits: 123.4567 is written as 123.457.
            std::snprintf(xy, sizeof xy, " %g %g", event.location.x, event.location.y);
            line += xy;
            // Id 0 is left out, as a fresh RecordedEvent already has it when the line is read
            // back.
            if (event.touchId != 0) line += " " + std::to_string(event.touchId);
        }
    }
    return line;
}

}  // namespace tzgame
