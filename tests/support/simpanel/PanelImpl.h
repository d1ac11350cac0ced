// The panel's inner state, shared by its serial and UDP sides.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "simpanel/SimPanel.h"

namespace simpanel {

// A loopback address of a panel's own (a new one for every attempt), and a UDP
// socket bound to it; -1 when the address or port is taken.
std::string nextLoopbackAddress(int attempt);
int boundSocket(const std::string& ip, int port);

struct SimPanel::Impl {
    mutable std::mutex mutex;
    // Wakes SimPanel::waitUntil; `changes` counts every change it may wait for.
    std::condition_variable changed;
    std::uint64_t changes = 0;
    // Marks a change; the caller holds `mutex`.
    void noteChange() {
        ++changes;
        changed.notify_all();
    }
    Bytes identification = Bytes(65, 0);
    Bytes applicationResource = Bytes(65, 0x41);
    std::uint8_t mode = 1;
    Mac macAddress{};
    std::uint8_t subnet[4] = {255, 0, 0, 0};
    std::uint8_t gateway[4] = {127, 0, 0, 1};
    // (area, type, window) -> bytes of that window
    std::map<std::tuple<int, int, int>, Bytes> windows;
    std::map<int, Bytes> listings;
    std::map<int, Bytes> cardFiles;
    // (parameter 3, parameter 4, window) -> bytes area-9 downloads wrote there
    std::map<std::tuple<int, int, int>, Bytes> cardWrites;
    Bytes cardProperties = Bytes(30, 0);
    Bytes cardStatus = Bytes(29, 0);
    Bytes recipeDescription;  // bank 13
    // Old-panel mode: the configuration answer and the commands it takes.
    std::optional<Bytes> oldConfiguration;
    OldPanelCommands oldCommands;
    Bytes oldMemory;
    // The upload password block (bank 7, type 7) and the flags it moves.
    static constexpr int kPasswordArea = 7;
    static constexpr std::size_t kFlagsByte = 58;
    static constexpr std::uint8_t kProtectedBit = 0x01;
    static constexpr std::uint8_t kUnlockedBit = 0x02;
    std::string uploadPassword;
    void takeUploadPassword(const Bytes& block);
    Bytes startCommand(const Bytes& request);
    std::optional<Bytes> oldPanelAnswer(std::uint8_t command, const Bytes& request);
    Misbehaviour faults;
    std::vector<ReceivedRequest> requests;
    std::vector<Bytes> datagrams;
    std::vector<std::string> senders;
    Bytes serialBytes;
    std::size_t exchangesEnded = 0;
    // Traffic in bytes, both sides (UDP: whole datagrams).
    std::size_t bytesReceived = 0;
    std::size_t bytesSent = 0;
    // The time one byte takes on the serial line; 0: no pacing.
    std::chrono::nanoseconds serialByteTime{0};

    // The reply the panel gives to one request (command and request bytes);
    // nothing when it gives none. Takes the lock itself.
    std::optional<Bytes> answer(std::uint8_t command, const Bytes& request);
    // Applies the reply faults that are due; takes the lock itself.
    void spoil(Bytes& reply);
    // Whether the next request is to be ignored; takes the lock itself.
    bool staySilent();

    // The line speeds the serial side answers at; empty: any.
    std::vector<unsigned> lineSpeeds;
    std::vector<unsigned> rateSwitches;
    bool followsRateSwitches = false;
    // The protocol parameters command (69): the new rate of the line.
    Bytes protocolParameters(const Bytes& request);
    // Whether the serial line now runs at a speed the panel answers at.
    bool hearsLineSpeed();

    // UDP side.
    std::string ip;
    int udpSocket = -1;
    int impostorSocket = -1;
    std::thread udpThread;
    void serveUdp();

    // Serial side.
    int master = -1;
    int slave = -1;
    std::string slaveName;
    std::thread serialThread;
    void serveSerial();

    // Modem in front of the serial side.
    std::optional<ModemAnswers> modem;
    bool modemOnLine = false;
    std::string modemLine;
    int modemPluses = 0;
    std::vector<std::string> modemCommands;
    // What the modem makes of one byte from the line: nothing when the byte
    // goes on to the panel, else the bytes the modem answers (maybe none).
    // Takes the lock itself.
    std::optional<Bytes> modemTakes(std::uint8_t byte);

    std::atomic<bool> stopping{false};
    int stopSignal = -1;

private:
    Bytes blockDownload(const Bytes& request);
    Bytes blockUpload(const Bytes& request);
    Bytes listingBlock(int area, std::size_t position, bool wide);
    Bytes cardCommand(const Bytes& request);
    Bytes cardFileBlock(const Bytes& file, std::size_t position, std::size_t n);
    Bytes descriptionBlock(const Bytes& request);
    Bytes serviceModeEntry(const Bytes& request);
    Bytes serviceXMode(const Bytes& request);
};

std::uint8_t sum(const Bytes& bytes, std::size_t count);
void appendSum(Bytes& bytes);

}  // namespace simpanel
