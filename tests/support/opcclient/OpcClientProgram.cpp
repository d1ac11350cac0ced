// The test client as a program of its own: it creates the server class given
// on its command line as a local server, reports what the server answers, one
// line each on standard output, and then either lets go of everything and
// ends, or (with "--hold") waits to be killed holding the server object and
// an advised shutdown sink.
//   OpcClient {CLSID} [--hold]
// Lines: "connect 0x%08X", "status <state> <groups> <major>.<minor>.<build>
// <vendor>", "group 0x%08X <revised rate>", "advise 0x%08X", "server <pid>",
// then "holding" or "done". The exit status is 0 when every call succeeded.
#include <opcclient/OpcClient.h>

#include <com/localserver.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string asciiText(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void report(const char* format, auto... values) {
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLSID clsid{};
    if (argc < 2 || !com::parseGuid(argv[1], &clsid)) {
        std::fprintf(stderr, "usage: OpcClient {CLSID} [--hold]\n");
        return 2;
    }
    const bool hold = argc > 2 && std::strcmp(argv[2], "--hold") == 0;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    opcclient::Client client;
    HRESULT hr = client.Connect(clsid, CLSCTX_LOCAL_SERVER);
    report("connect 0x%08X", static_cast<unsigned>(hr));
    if (FAILED(hr)) return 1;
    bool allSucceeded = true;

    opcclient::ServerStatus status;
    hr = client.Status(status);
    allSucceeded &= SUCCEEDED(hr);
    report("status %d %u %u.%u.%u %s", static_cast<int>(status.state), static_cast<unsigned>(status.groupCount),
           status.major, status.minor, status.build, asciiText(status.vendor).c_str());

    OPCHANDLE group = 0;
    DWORD revised = 0;
    hr = client.AddGroup(u"", 0, &group, &revised);
    allSucceeded &= SUCCEEDED(hr);
    report("group 0x%08X %u", static_cast<unsigned>(hr), static_cast<unsigned>(revised));

    // The server lets go of the sink when it likes, after this function may
    // have returned: the sink lives as long as the process.
    static auto* const sink = new opcclient::ShutdownSink;
    hr = client.AdviseShutdown(*sink);
    allSucceeded &= SUCCEEDED(hr);
    report("advise 0x%08X", static_cast<unsigned>(hr));
    report("server %u", static_cast<unsigned>(com::localServerProcessId(client.Server())));

    if (hold) {
        report("holding");
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    allSucceeded &= SUCCEEDED(client.RemoveGroup(group));
    client.Disconnect();
    report("done");
    return allSucceeded ? 0 : 1;
}
