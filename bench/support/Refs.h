// Objects of a Ref type made for a benchmark: `count` new ones, each holding the one
// reference the caller gives back with releaseAll.
#pragma once

#include <vector>

namespace bench {

template <class T>
std::vector<T*> makeRefs(int count) {
    std::vector<T*> refs(static_cast<size_t>(count));
    for (T*& ref : refs) ref = new T();
    return refs;
}

template <class T>
void releaseAll(const std::vector<T*>& refs) {
    for (T* ref : refs) ref->release();
}

}  // namespace bench
