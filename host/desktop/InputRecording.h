// Recorded input of a simulator run, as a hand-editable text file, one event per line:
//
//   <frame> began <x> <y> [<id>]      touch down  (x, y: design points, origin top-left, y down)
//   <frame> moved <x> <y> [<id>]      touch moves while down
//   <frame> ended <x> <y> [<id>]      touch up
//   <frame> cancelled <x> <y> [<id>]  the system took the touch away
//   <frame> text <utf-8 text>         typed text (the rest of the line, may contain spaces)
//   <frame> text "<escaped text>"     the same, quoted: \\ \" \n \r \t \xHH
//   <frame> compose <text>            the input method's composing text, written as text
//                                     is ("" ends composing without committing)
//   <frame> return                    the Return key (a line feed typed)
//   <frame> delete                    delete backward
//   <frame> pause                     the application goes to the background
//   <frame> resume                    the application comes back
//   <frame> back                      the device's Back key
//   <frame> menu                      the device's menu key
//
// id is the touch (finger) id, 0 when left out. Blank lines and lines starting with '#' are
// ignored. Frames count from 0; events of one frame are delivered in file order before that
// frame runs.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tzgame {

struct RecordedEvent {
    enum class Kind {
        Began,
        Moved,
        Ended,
        Cancelled,
        Text,
        Compose,
        Return,
        Delete,
        Pause,
        Resume,
        Back,
        Menu
    };
    long frame = 0;
    Kind kind = Kind::Began;
    engine::Point location;  // touches
    int touchId = 0;         // touches
    std::string text;        // Text, Compose
};

// Parses a recording. False with `error` naming the line when a line is malformed.
bool parseRecording(const std::string& content, std::vector<RecordedEvent>& out,
                    std::string& error);
// One line, without the newline. Text that would not survive as a plain rest of line
// (leading or trailing blanks, control characters, a leading quote) is written quoted.
std::string formatRecordedEvent(const RecordedEvent& event);

}  // namespace tzgame
