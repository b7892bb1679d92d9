// An ordered array of engine objects. It retains what it holds; scripts read it by count
// and index.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array : public Ref {
public:
    // Auto-released empty array.
    static Array* create();

    unsigned count() const { return static_cast<unsigned>(m_items.size()); }
    // Null when the index is out of range.
    Ref* objectAtIndex(unsigned index) const;
    Ref* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool containsObject(const Ref* object) const;
    // -1 when absent.
    int indexOfObject(const Ref* object) const;

    void addObject(Ref* object);
    void insertObject(Ref* object, unsigned index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(unsigned index);
    void removeAllObjects();

    std::vector<Ref*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Ref*>::const_iterator end() const { return m_items.end(); }

    ~Array() override;

private:
    std::vector<Ref*> m_items;
};

}  // namespace engine
