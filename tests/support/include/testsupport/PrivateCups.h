// A print server of the test's own: cupsd with a private configuration,
// spool and socket in a temporary folder (never the machine's), one queue
// that sends its jobs unchanged to a socket printer inside the test, which
// keeps every document it receives as a file. CUPS_SERVER points at it while
// it lives, so Qt Print Support and the CUPS tools see only this server.
// Everything it starts is stopped by its destructor, also when a test fails.
// The CUPS library reads CUPS_SERVER once per thread, so the server is made
// before anything of the test asks for a printer (a fixture member).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PrivateCups {
public:
    // Starts the server with one queue of that name; started() tells
    // whether it came up, error() why not.
    explicit PrivateCups(std::string queue = "PavimoTestPrinter");
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool started() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& queue() const { return queue_; }
    // The documents received so far, waiting up to the time given until
    // at least count have arrived; in the order they came.
    std::vector<std::filesystem::path> documents(std::size_t count, std::chrono::seconds wait) const;
    // Runs a CUPS command line tool against this server; its exit status.
    int run(const std::vector<std::string>& arguments) const;

private:
    bool start();
    bool startPrinter();
    void receive();
    void stop();

    std::string queue_;
    std::string error_;
    std::filesystem::path folder_;
    std::string previousServer_;
    bool hadServer_ = false;
    pid_t cupsd_ = -1;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> received_{0};
    std::thread printer_;
};

}  // namespace testsupport
