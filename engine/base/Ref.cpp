/*
 * Counts references, deletes an object when its count reaches zero, and defers releases through a
 * shared pool. The script handle observer hears of an object's end from release, or from the
 * destructor on a direct delete. The live count and the pool have no lock, in keeping with
 * main-thread use.
 */
#include "engine/base/Ref.h"

#include <cassert>

namespace engine {
namespace {
size_t g_liveObjects = 0;
Ref::ScriptHandleObserver g_scriptHandleObserver = nullptr;
}  // namespace

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    notifyScriptHandle();  // a direct delete
    --g_liveObjects;
}

void Ref::setScriptHandleObserver(ScriptHandleObserver observer) {
    g_scriptHandleObserver = observer;
}

void Ref::notifyScriptHandle() {
    if (!m_scriptHandle) return;
    // Cleared before the observer runs, so the destructor's call after release() finds nothing
    // left to report.
    m_scriptHandle = false;
    if (g_scriptHandleObserver) g_scriptHandleObserver(this);
}

void Ref::retain() {
    assert(m_refCount > 0);
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0);
    if (--m_refCount != 0) return;
    // Before any destructor runs: one that calls out must find the handle already dead.
    notifyScriptHandle();
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

size_t Ref::liveObjectCount() {
    return g_liveObjects;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        // A release may run a destructor that autoreleases more objects; swapping the batch out
        // keeps that growth from invalidating the loop, and the outer loop picks it up.
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
