// The last event of a download, as TzHttpProcessor records it for scripts. Copied by value.
#pragma once

#include "core/TzString.h"

namespace TzEngine {

struct DownLoadInfo {
    int errorType = 0;   // last event: httpGetError 1, Begin 2, Ing 3, Completed 4, Speed 5
    int current = 0;     // bytes received, from the last progress event
    int total = 0;       // expected bytes (0 while unknown), from the last progress event
    int speed = 0;       // bytes per second, from the last speed event
    TzString usrlFile;   // the url named by the last event that named one
    TzString errorText;  // why the last event failed, when it is an error; "" otherwise
};

}  // namespace TzEngine
