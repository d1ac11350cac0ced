// What the transfer dialog tests wait with: a condition reached while the
// dialogs' messages run, and the message boxes any thread shows.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace transfertest {

// True once the condition holds; gives up after about a minute.
inline bool Until(const std::function<bool()>& condition, int rounds = 60000) {
    for (int round = 0; round < rounds && !condition(); ++round) {
        win32::DialogPilot::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// The boxes shown, from any thread; each is answered with OK.
class Boxes {
public:
    Boxes() {
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            std::lock_guard guard(mutex_);
            texts_.push_back(request.text);
            return IDOK;
        });
    }
    ~Boxes() { win32::setMessageBoxPresenter(previous_); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
    std::vector<std::string> texts() const {
        std::lock_guard guard(mutex_);
        return texts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
    win32::MessageBoxPresenter previous_;
};

}  // namespace transfertest
