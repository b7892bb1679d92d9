// Asking the cache for objects a walk is about to reach. A walk over many objects (a
// screen's nodes being removed, an array releasing them) otherwise spends most of its time
// waiting for each one's memory in turn, once they no longer fit in the cache.
#pragma once

#include <cstddef>

namespace engine {

// How many objects ahead of the one it works on a walk asks for, and how much of each:
// the first four cache lines, which hold a node's own fields and those of a layer or a
// sprite after them.
constexpr size_t kPrefetchAhead = 4;
constexpr size_t kPrefetchBytes = 256;

inline void prefetchObject(const void* object) {
    const char* bytes = static_cast<const char*>(object);
    for (size_t offset = 0; offset < kPrefetchBytes; offset += 64)
        __builtin_prefetch(bytes + offset);
}

}  // namespace engine
