// The lock of the variable dictionary.
#include "interpreter/variables/lock.h"

#include <chrono>
#include <shared_mutex>

namespace {
std::shared_timed_mutex dictionary_mutex;
thread_local bool held = false;
}  // namespace

void zib_dictionary_take() {
    if (held) return;
    dictionary_mutex.lock();
    held = true;
}

void zib_dictionary_give() {
    if (!held) return;
    held = false;
    dictionary_mutex.unlock();
}

bool zib_dictionary_held_here() { return held; }

zib_dictionary_idle::zib_dictionary_idle() {
    if (!held) return;
    zib_dictionary_give();
    released_ = true;
}

zib_dictionary_idle::~zib_dictionary_idle() {
    if (released_) zib_dictionary_take();
}

bool zib_dictionary_read(const std::function<void()> &work, int wait_ms) {
    if (held) {
        work();
        return true;
    }
    if (!dictionary_mutex.try_lock_shared_for(std::chrono::milliseconds(wait_ms > 0 ? wait_ms : 0))) return false;
    try {
        work();
    } catch (...) {
        dictionary_mutex.unlock_shared();
        return false;
    }
    dictionary_mutex.unlock_shared();
    return true;
}
