#pragma once
// The lock of the variable dictionary. Only the interpreter's thread changes
// the dictionary; it holds the lock from its start and lets go of it only
// while it waits for a line or for a dialog. Another thread (the dialog
// windows' help) reads the dictionary under the shared lock, and only then.
#include <functional>

// The interpreter's thread takes the lock (once; again after a release).
void zib_dictionary_take();
// The interpreter's thread releases it (clean-up, test resets).
void zib_dictionary_give();
// True when the calling thread holds the lock.
bool zib_dictionary_held_here();

// Lets go of the lock for the time of a wait, when the calling thread holds
// it; takes it back at the end of the scope.
class zib_dictionary_idle {
public:
    zib_dictionary_idle();
    ~zib_dictionary_idle();
    zib_dictionary_idle(const zib_dictionary_idle &) = delete;
    zib_dictionary_idle &operator=(const zib_dictionary_idle &) = delete;

private:
    bool released_ = false;
};

// Runs `work` where it may read the dictionary: at once in the thread that
// holds the lock, else under the shared lock, waiting at most `wait_ms`
// milliseconds for the interpreter to become idle. False when it was not run.
bool zib_dictionary_read(const std::function<void()> &work, int wait_ms);
