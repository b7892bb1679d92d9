#include "host/desktop/InputRecording.h"

#include <cstdio>
#include <sstream>

namespace tzgame {

namespace {
const char* kindName(RecordedEvent::Kind kind) {
    switch (kind) {
        case RecordedEvent::Kind::Began: return "began";
        case RecordedEvent::Kind::Moved: return "moved";
        case RecordedEvent::Kind::Ended: return "ended";
        case RecordedEvent::Kind::Text: return "text";
        case RecordedEvent::Kind::Delete: return "delete";
        case RecordedEvent::Kind::Pause: return "pause";
        case RecordedEvent::Kind::Resume: return "resume";
    }
    return "";
}

bool parseLine(const std::string& line, RecordedEvent& event) {
    std::istringstream in(line);
    std::string kind;
    if (!(in >> event.frame >> kind) || event.frame < 0) return false;
    if (kind == "text") {
        // The text is the rest of the line after exactly one separating space.
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        event.kind = RecordedEvent::Kind::Text;
        event.text = rest;
        return true;
    }
    for (RecordedEvent::Kind bare : {RecordedEvent::Kind::Delete, RecordedEvent::Kind::Pause,
                                     RecordedEvent::Kind::Resume}) {
        if (kind != kindName(bare)) continue;
        event.kind = bare;
        std::string extra;
        return !(in >> extra);
    }
    if (kind == "began") event.kind = RecordedEvent::Kind::Began;
    else if (kind == "moved") event.kind = RecordedEvent::Kind::Moved;
    else if (kind == "ended") event.kind = RecordedEvent::Kind::Ended;
    else return false;
    std::string extra;
    return (in >> event.location.x >> event.location.y) && !(in >> extra);
}
}  // namespace

bool parseRecording(const std::string& content, std::vector<RecordedEvent>& out,
                    std::string& error) {
    out.clear();
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        RecordedEvent event;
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
        case RecordedEvent::Kind::Text:
            line += " " + event.text;
            break;
        case RecordedEvent::Kind::Delete:
        case RecordedEvent::Kind::Pause:
        case RecordedEvent::Kind::Resume:
            break;
        default: {
            char xy[64];
            std::snprintf(xy, sizeof xy, " %g %g", event.location.x, event.location.y);
            line += xy;
        }
    }
    return line;
}

}  // namespace tzgame
