#include "engine/input/IMEDispatcher.h"

namespace engine {

IMEDispatcher& IMEDispatcher::shared() {
    static IMEDispatcher dispatcher;
    return dispatcher;
}

void IMEDispatcher::dispatchInsertText(const char*, size_t) {}
void IMEDispatcher::dispatchDeleteBackward() {}

}  // namespace engine
