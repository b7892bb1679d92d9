// Reference counting with an autorelease pool, as every engine object uses it.
//
// A new object has one reference, owned by its creator. autorelease() hands that
// reference to the pool, which releases it when the director drains the pool at the end
// of the frame. Containers (a node's children, arrays, the scheduler) retain what they
// hold. Objects live on the main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when it was the last.
    void release();
    // Hands one reference to the autorelease pool. Returns this.
    Ref* autorelease();

    unsigned retainCount() const { return m_refCount; }

    // Number of engine objects alive in the process (leak checks in tests).
    static size_t liveObjectCount();

    // Script handles. The binding layer marks an object when it hands a script a handle to
    // it; when a marked object goes (its last release, or a direct delete), the observer the
    // binding layer set is told first, so the handle becomes an error instead of a dangling
    // pointer.
    using ScriptHandleObserver = void (*)(Ref* object);
    static void setScriptHandleObserver(ScriptHandleObserver observer);
    void markScriptHandle() { m_scriptHandle = true; }
    bool hasScriptHandle() const { return m_scriptHandle; }
    // Set by the binding layer on objects a script constructed (or got as a copy): the
    // script then owns one reference, which its delete or the collector gives back.
    void markScriptOwned(bool owned) { m_scriptOwned = owned; }
    bool isScriptOwned() const { return m_scriptOwned; }

protected:
    Ref();
    virtual ~Ref();

private:
    void notifyScriptHandle();

    unsigned m_refCount = 1;
    bool m_scriptHandle = false;
    bool m_scriptOwned = false;
};

class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases every object added since the last drain; objects autoreleased while
    // draining are released in the same call.
    void drain();
    size_t pendingCount() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

// Retains the new value before releasing the old one, so assigning a member to itself is safe.
template <typename T>
void assignRetained(T*& member, T* value) {
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

}  // namespace engine
