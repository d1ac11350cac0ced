// Image downloads to the simulated panel, by route and block size.
//
// Serial route: the panel paces its pseudo-terminal like a line at 57,600
// baud (the fastest the settings byte offers). Reported per block size:
//   wire_bytes_per_block  bytes crossing the line for one block, both ways,
//                         protocol bytes and escapes included (measured)
//   ceiling_Bps           the image bytes a second the line would carry if it
//                         never stood idle: block / (wire bytes x 10 bits / baud)
//   measured_Bps          image bytes a second of the real download
//   measured_over_ceiling the share of the line the link puts to use
//
// Ethernet route over loopback: no line limits it, so the round trip is what
// counts. Reported per block size:
//   wire_bytes_per_block  request and reply datagrams of one block
//   link_round_trip_us    download time per block (one request and reply)
//   echo_round_trip_us    a bare UDP echo of the same two datagram sizes on
//                         the same machine, with no link or panel around it
//   link_over_echo        what the link and the panel add to the bare trip
//
// Not a test: run it by hand from the program folder.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "simpanel/SimPanel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kWindowSize = 32768;
constexpr BYTE kSettings57600 = 0x09;  // baud index 9: 57,600 baud, 8 data bits
constexpr double kLineBaud = 57600;
constexpr double kBitsPerByte = 10;    // start, 8 data, stop
constexpr int kEchoRounds = 2000;

std::vector<BYTE> image(DWORD size) {
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 31);
    return bytes;
}

struct Traffic {
    std::size_t received = 0;  // by the panel: what the link sent
    std::size_t sent = 0;      // by the panel: its replies

    static Traffic of(const simpanel::SimPanel& panel) { return {panel.bytesReceived(), panel.bytesSent()}; }
    Traffic operator-(const Traffic& earlier) const { return {received - earlier.received, sent - earlier.sent}; }
    std::size_t total() const { return received + sent; }
};

// One download's figures: its time and the traffic of its blocks alone.
struct Download {
    double seconds = 0;
    Traffic blocks;
    bool ok = false;
};

// Downloads the image once. Every transfer first asks the panel for its
// identification; that exchange is measured apart and left out, so the
// traffic is the blocks' own.
Download downloadOnce(simpanel::SimPanel& panel, std::vector<BYTE>& bytes) {
    const auto size = static_cast<DWORD>(bytes.size());
    BYTE identification[65] = {};
    Traffic before = Traffic::of(panel);
    GetSystemIdentification(identification);
    const Traffic identify = Traffic::of(panel) - before;

    Download run;
    before = Traffic::of(panel);
    const auto start = Clock::now();
    run.ok = BankTransferAll(67, bytes.data(), 2, 1, 0, 0, size, size, kWindowSize, 128, 0) == 0;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Traffic all = Traffic::of(panel) - before;
    run.blocks = {all.received - identify.received, all.sent - identify.sent};
    return run;
}

// Opens the link to the panel on one route; false when it does not open.
bool openLink(simpanel::SimPanel& panel, bool ethernet) {
    BYTE settings = kSettings57600;
    if (ethernet) {
        if (!panel.startUdp() || EthSetIPAddress(panel.address().c_str()) != 0) return false;
        SetEthAccess(1);
    } else {
        if (!panel.startSerial()) return false;
        panel.paceSerialLine(static_cast<unsigned>(kLineBaud));
        setenv("PAVIMO_COM9", panel.serialDevice().c_str(), 1);
        SetEthAccess(0);
    }
    return StartComm(8, 3, 1000, nullptr, &settings) == 0;
}

void closeLink() {
    EndComm();
    SetEthAccess(0);
}

// Runs the downloads of one benchmark; arguments: 512-byte blocks (0/1) and
// the image size in KB. Sums the figures over the iterations.
struct Totals {
    double seconds = 0;
    Traffic blocks;
    double blockCount = 0;
    DWORD blockSize = 0;
    DWORD imageSize = 0;
};

bool runDownloads(benchmark::State& state, bool ethernet, Totals& totals) {
    simpanel::SimPanel panel;
    const bool wide = state.range(0) != 0;
    totals.imageSize = static_cast<DWORD>(state.range(1)) * 1024;
    totals.blockSize = wide ? 512 : 128;
    panel.setModel(0x30, wide);
    if (!openLink(panel, ethernet)) {
        state.SkipWithError("the link did not open");
        closeLink();
        return false;
    }
    auto bytes = image(totals.imageSize);
    for (auto _ : state) {
        const Download run = downloadOnce(panel, bytes);
        if (!run.ok) {
            state.SkipWithError("download failed");
            closeLink();
            return false;
        }
        state.SetIterationTime(run.seconds);
        totals.seconds += run.seconds;
        totals.blocks.received += run.blocks.received;
        totals.blocks.sent += run.blocks.sent;
        totals.blockCount += static_cast<double>((totals.imageSize + totals.blockSize - 1) / totals.blockSize);
    }
    closeLink();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * totals.imageSize);
    return true;
}

void BM_SerialDownloadAt57600(benchmark::State& state) {
    Totals totals;
    if (!runDownloads(state, false, totals)) return;
    const double wirePerBlock = static_cast<double>(totals.blocks.total()) / totals.blockCount;
    const double ceiling = totals.blockSize / (wirePerBlock * kBitsPerByte / kLineBaud);
    const double measured = static_cast<double>(state.iterations()) * totals.imageSize / totals.seconds;
    state.counters["block_bytes"] = totals.blockSize;
    state.counters["wire_bytes_per_block"] = wirePerBlock;
    state.counters["ceiling_Bps"] = ceiling;
    state.counters["measured_Bps"] = measured;
    state.counters["measured_over_ceiling"] = measured / ceiling;
}

// A bare UDP echo on loopback: a thread answers every datagram of
// `requestSize` bytes with one of `replySize` bytes. The mean round trip in
// microseconds, or a negative value when the sockets could not be set up.
double bareEchoRoundTrip(std::size_t requestSize, std::size_t replySize) {
    const int server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int client = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ready = server >= 0 && client >= 0 &&
                       ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    double result = -1;
    if (ready) {
        std::thread echo([&] {
            std::vector<BYTE> in(2048), out(replySize, 0x5A);
            for (int round = 0; round < kEchoRounds; ++round) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                if (::recvfrom(server, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength) < 0)
                    return;
                ::sendto(server, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            }
        });
        std::vector<BYTE> request(requestSize, 0xA5), reply(2048);
        const auto start = Clock::now();
        int done = 0;
        for (; done < kEchoRounds; ++done) {
            if (::sendto(client, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
                         sizeof address) < 0 ||
                ::recv(client, reply.data(), reply.size(), 0) < 0)
                break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (done < kEchoRounds) ::shutdown(server, SHUT_RDWR);  // lets the echo thread end
        echo.join();
        if (done == kEchoRounds) result = seconds * 1e6 / kEchoRounds;
    }
    if (server >= 0) ::close(server);
    if (client >= 0) ::close(client);
    return result;
}

void BM_UdpDownloadOverLoopback(benchmark::State& state) {
    Totals totals;
    if (!runDownloads(state, true, totals)) return;
    const double requestBytes = static_cast<double>(totals.blocks.received) / totals.blockCount;
    const double replyBytes = static_cast<double>(totals.blocks.sent) / totals.blockCount;
    const double linkTrip = totals.seconds * 1e6 / totals.blockCount;
    const double echoTrip =
        bareEchoRoundTrip(static_cast<std::size_t>(requestBytes + 0.5), static_cast<std::size_t>(replyBytes + 0.5));
    state.counters["block_bytes"] = totals.blockSize;
    state.counters["wire_bytes_per_block"] = requestBytes + replyBytes;
    state.counters["link_round_trip_us"] = linkTrip;
    state.counters["echo_round_trip_us"] = echoTrip;
    state.counters["link_over_echo"] = echoTrip > 0 ? linkTrip / echoTrip : 0;
}

}  // namespace

// Arguments: 512-byte blocks (0/1), image size in KB. The paced line carries
// a few KB a second, so its images stay small.
BENCHMARK(BM_SerialDownloadAt57600)
    ->Args({0, 16})
    ->Args({1, 16})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_UdpDownloadOverLoopback)
    ->Args({0, 1024})
    ->Args({1, 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
BENCHMARK_MAIN();
