// A soft-controller target for the tests: answers the download requests on
// a loopback TCP port (256-byte messages) or on a pseudo-terminal (frames
// with a CRC-16), and records what it was sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Isagraf.h"

namespace zedotest {

class IsagrafTargetSim {
public:
    struct Frame {
        std::uint8_t letter;
        std::uint8_t continuation;
        std::vector<std::uint8_t> payload;
    };

    IsagrafTargetSim();
    ~IsagrafTargetSim();

    // Starts the TCP side; the port to connect to.
    int startTcp();
    // Starts the serial side; the device path of the pseudo-terminal.
    std::string startSerial();

    // What the target reports before and after a download.
    void setApplication(int state, const IsagrafApplication& application);
    void setApplicationAfterDownload(int state, const IsagrafApplication& application);
    // The first `count` check requests get a refusing answer.
    void refuseChecks(int count) { refusedChecks_ = count; }
    // Answers nothing at all.
    void beSilent() { silent_ = true; }

    std::vector<Frame> frames() const;
    std::vector<std::vector<std::uint8_t>> rawFrames() const;
    int connections() const { return connections_; }

private:
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& request);
    std::vector<std::uint8_t> reply(const std::vector<std::uint8_t>& request,
                                    const std::vector<std::uint8_t>& payload) const;
    void serveTcp();
    void serveSerial();

    mutable std::mutex mutex_;
    std::vector<Frame> frames_;
    std::vector<std::vector<std::uint8_t>> raw_;
    int state_ = 0;
    IsagrafApplication application_;
    int stateAfter_ = 0;
    IsagrafApplication applicationAfter_;
    std::atomic<int> refusedChecks_{0};
    std::atomic<bool> silent_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    int listener_ = -1;
    int master_ = -1;
    std::thread thread_;
};

}  // namespace zedotest
