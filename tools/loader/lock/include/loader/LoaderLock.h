// The loader's window lock: while its window is open, MirLoader holds a lock
// on a file of the user's own, so the editor's firmware rescue can tell that
// a loader already runs for this user and start no second one.
#pragma once

#include <string>

namespace loader {

// "MirLoader.lock" beside the user's registry store.
std::string LoaderLockPath();

// Holds the lock from construction to destruction; `held` is false when the
// file could not be opened or another loader holds it.
class LoaderWindowLock {
public:
    LoaderWindowLock();
    ~LoaderWindowLock();
    LoaderWindowLock(const LoaderWindowLock&) = delete;
    LoaderWindowLock& operator=(const LoaderWindowLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True while a loader of this user holds its window lock.
bool LoaderIsRunning();

// Asks the running loader of this user to bring its window up: a request
// file beside the lock ("MirLoader.raise"), which the loader's window looks
// for regularly. False when the file cannot be made.
bool RequestLoaderRaise();
// The loader's side: true once for each request, whose file it removes.
bool TakeLoaderRaiseRequest();

}  // namespace loader
