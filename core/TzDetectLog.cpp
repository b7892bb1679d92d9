/*
 * Keeps a bounded stack of open trace entries in one lazily made object, which the static
 * functions fetch for themselves. Pushes fill m_entries up to kMaxDepth and then only raise
 * m_overflow; pops lower m_overflow first, so the two act as one stack and a pop matches the
 * newest push.
 */
#include "core/TzDetectLog.h"

#include "engine/base/Log.h"

namespace TzEngine {
namespace {

std::unique_ptr<TzDetectLog> s_detectLog;

}  // namespace

// The constructing thread becomes the owner, so after a purge the next call decides the owner
// anew.
TzDetectLog::TzDetectLog() : m_owner(std::this_thread::get_id()) {
    m_entries.reserve(64);
}

TzDetectLog* TzDetectLog::getSingleton() {
    if (!s_detectLog) s_detectLog.reset(new TzDetectLog());
    return s_detectLog.get();
}

void TzDetectLog::purgeSingleton() {
    s_detectLog.reset();
}

void TzDetectLog::push(Entry entry) {
    if (!onOwnerThread()) return;
    if (static_cast<int>(m_entries.size()) >= kMaxDepth) {
        // With 512 entries stored, two more pushes make depth() 514; the next two pops only bring
        // m_overflow back to 0.
        ++m_overflow;
        return;
    }
    m_entries.push_back(std::move(entry));
}

void TzDetectLog::pushLog(const char* text) {
    TzDetectLog* self = getSingleton();
    Entry entry;
    if (text) {
        entry.text = text;
        // Echoing comes before push's thread and depth checks, so the text is logged even when its
        // entry is not kept. The "%s" keeps percent signs in the text literal.
        if (self->m_bEcho) engine::log("%s", text);
    }
    self->push(std::move(entry));
}

void TzDetectLog::pushScope(const char* file, const char* function, int line) {
    Entry entry;
    entry.file = file;
    entry.function = function;
    entry.line = line;
    getSingleton()->push(std::move(entry));
}

void TzDetectLog::popLog() {
    TzDetectLog* self = getSingleton();
    if (!self->onOwnerThread()) return;
    if (self->m_overflow > 0) {
        --self->m_overflow;
    } else if (!self->m_entries.empty()) {
        self->m_entries.pop_back();
    }
}

void TzDetectLog::setEcho(bool echo) {
    getSingleton()->m_bEcho = echo;
}

bool TzDetectLog::getEcho() {
    return getSingleton()->m_bEcho;
}

int TzDetectLog::depth() {
    TzDetectLog* self = getSingleton();
    return static_cast<int>(self->m_entries.size()) + self->m_overflow;
}

std::string TzDetectLog::entryText(int index) {
    TzDetectLog* self = getSingleton();
    if (index < 0 || index >= static_cast<int>(self->m_entries.size())) return std::string();
    const Entry& entry = self->m_entries[static_cast<size_t>(index)];
    if (!entry.function && !entry.file) return entry.text;
    return std::string(entry.function ? entry.function : "?") + " (" +
           (entry.file ? entry.file : "?") + ":" + std::to_string(entry.line) + ")";
}

void TzDetectLog::dump() {
    int total = depth();
    engine::log("trace stack, %d entries:", total);
    int stored = static_cast<int>(getSingleton()->m_entries.size());
    for (int i = 0; i < stored; ++i) engine::log("  #%d %s", i, entryText(i).c_str());
    if (total > stored) engine::log("  ... %d deeper entries not kept", total - stored);
}

}  // namespace TzEngine
