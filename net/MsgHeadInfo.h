// One line of the message map: the numeric id a command travels under and its name.
#pragma once

#include <cstdint>

#include "core/TzString.h"

namespace TzEngine {

struct MsgHeadInfo {
    int32_t msgId = 0;
    TzString cmdName;
};

}  // namespace TzEngine
