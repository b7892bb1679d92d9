// Input-method bridge: routes typed text to the one attached delegate.
// (Filled in by the input-method work; the director calls these two.)
#pragma once

#include <cstddef>

namespace engine {

class IMEDispatcher {
public:
    static IMEDispatcher& shared();
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
};

}  // namespace engine
