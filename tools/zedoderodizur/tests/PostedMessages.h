// The messages (not the baud indexes, nor "establishing") that the workers
// post, recorded from the status sink while the object lives.
#pragma once

#include <mutex>
#include <vector>

#include "PanelConnection.h"
#include "zedoderodizur/resource.h"

namespace zedotest {

class PostedMessages {
public:
    PostedMessages() {
        SetStatusSink([this](UINT code, LPARAM) {
            std::lock_guard lock(mutex_);
            if (code != kStatusBaudIndex && code != IDS_ESTABLISHING) codes_.push_back(code);
        });
    }
    ~PostedMessages() { SetStatusSink({}); }
    std::vector<UINT> codes() const {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    UINT last() const {
        const auto all = codes();
        return all.empty() ? 0 : all.back();
    }

private:
    mutable std::mutex mutex_;
    std::vector<UINT> codes_;
};

}  // namespace zedotest
