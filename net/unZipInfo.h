// The last event of an unpack, as TzUnZipProcessor records it for scripts. Copied by value.
#pragma once

#include "core/TzString.h"

namespace TzEngine {

struct unZipInfo {
    int uzZipType = 0;  // last event: unZipError 1, Begin 2, Ing 3, Completed 4
    int proGress = 0;   // percent unpacked, from the last progress event
    TzString zipFile;   // the archive (or, for progress, the entry) named by the last event
};

}  // namespace TzEngine
