/*
 * Keeps an ordered list of reference-counted objects, taking one reference per entry and giving it
 * back when the entry goes. Null is never stored, so a null from a lookup means the index was out
 * of range. Removal detaches entries before releasing them, because a release may run a destructor
 * that uses this array.
 */
#include "engine/base/Array.h"

#include <algorithm>

#include "engine/base/Prefetch.h"

namespace engine {

Array* Array::create() {
    Array* array = new Array();
    array->autorelease();
    return array;
}

Array::~Array() {
    removeAllObjects();
}

Ref* Array::objectAtIndex(unsigned index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

bool Array::containsObject(const Ref* object) const {
    return indexOfObject(object) >= 0;
}

int Array::indexOfObject(const Ref* object) const {
    // Compares addresses, not contents.
    auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

void Array::insertObject(Ref* object, unsigned index) {
    if (!object) return;
    object->retain();
    // An index past the end appends: 10 in an array of 3 inserts at 3.
    m_items.insert(m_items.begin() + std::min<size_t>(index, m_items.size()), object);
}

void Array::removeObject(Ref* object) {
    int index = indexOfObject(object);
    if (index >= 0) removeObjectAtIndex(static_cast<unsigned>(index));
}

void Array::removeObjectAtIndex(unsigned index) {
    if (index >= m_items.size()) return;
    Ref* object = m_items[index];
    m_items.erase(m_items.begin() + index);
    // Comes last: it may destroy the object, and by now the array no longer refers to it.
    object->release();
}

void Array::removeAllObjects() {
    std::vector<Ref*> items;
    // The array is already empty while the objects are released, so anything added meanwhile stays
    // in m_items and is not touched by this loop.
    items.swap(m_items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i + kPrefetchAhead < items.size()) prefetchObject(items[i + kPrefetchAhead]);
        items[i]->release();
    }
}

}  // namespace engine
