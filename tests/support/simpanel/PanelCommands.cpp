// What the panel does with each command of the serial protocol (the UDP
// data link carries the same requests).
#include <algorithm>
#include <array>

#include "PanelImpl.h"

namespace simpanel {

std::uint8_t sum(const Bytes& bytes, std::size_t count) {
    unsigned total = 0;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) total += bytes[i];
    return static_cast<std::uint8_t>(total);
}

void appendSum(Bytes& bytes) { bytes.push_back(sum(bytes, bytes.size())); }

namespace {

Bytes withSum(Bytes bytes) {
    appendSum(bytes);
    return bytes;
}

bool requestIntact(const Bytes& request) {
    return !request.empty() && sum(request, request.size() - 1) == request.back();
}

const Bytes kRejected{0x15, 0x00};

}  // namespace

Bytes SimPanel::Impl::blockDownload(const Bytes& request) {
    if (request.size() < 13 || !requestIntact(request)) return kRejected;
    std::size_t n = request[10] | (((request[2] >> 6) & 0x03) << 8);
    if (n == 0) n = 512;
    int area = request[1];
    if (area >= 128) {  // file deletion
        for (auto it = windows.begin(); it != windows.end();)
            it = std::get<0>(it->first) == area - 128 ? windows.erase(it) : std::next(it);
        return {0, 0};
    }
    if (request.size() != 12 + n) return kRejected;
    if (faults.refuseBlocks > 0) {
        --faults.refuseBlocks;
        return {1, 1};
    }
    std::size_t offset = request[6] | (request[7] << 8);
    if (area == kPasswordArea && (request[2] & 0x3F) == kPasswordArea) {
        takeUploadPassword(Bytes(request.begin() + 11, request.begin() + 11 + n));
        return {0, 0};
    }
    Bytes& window = windows[{area, request[2] & 0x3F, request[5]}];
    if (window.size() < offset + n) window.resize(offset + n, 0);
    std::copy(request.begin() + 11, request.begin() + 11 + n, window.begin() + offset);
    if (area == 9) {
        Bytes& file = cardWrites[{request[3], request[4], request[5]}];
        if (file.size() < offset + n) file.resize(offset + n, 0);
        std::copy(request.begin() + 11, request.begin() + 11 + n, file.begin() + offset);
    }
    return {0, 0};
}

// The upload password: the right one opens a protected project for upload
// (flags bit 1), the empty one closes it again; a wrong one changes nothing.
void SimPanel::Impl::takeUploadPassword(const Bytes& block) {
    const auto end = std::find(block.begin(), block.end(), 0);
    const std::string text(block.begin(), end);
    if (text.empty())
        identification[kFlagsByte] &= static_cast<std::uint8_t>(~kUnlockedBit);
    else if ((identification[kFlagsByte] & kProtectedBit) != 0 && text == uploadPassword)
        identification[kFlagsByte] |= kUnlockedBit;
}

Bytes SimPanel::Impl::listingBlock(int area, std::size_t position, bool wide) {
    const Bytes& data = listings[area];
    std::size_t blockSize = wide ? 512 : 128;
    std::size_t left = position < data.size() ? data.size() - position : 0;
    std::size_t valid = std::min(left, blockSize);
    // A count of 0 in the header stands for a full block.
    std::size_t count = valid == blockSize ? 0 : valid;
    Bytes reply;
    if (wide)
        reply = {0xFF, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    else
        reply = {static_cast<std::uint8_t>(count)};
    Bytes block(count == 0 ? blockSize : valid, 0);
    std::copy_n(data.begin() + std::min(position, data.size()), valid, block.begin());
    reply.insert(reply.end(), block.begin(), block.end());
    return withSum(reply);
}

Bytes SimPanel::Impl::blockUpload(const Bytes& request) {
    if (request.size() != 12 || !requestIntact(request)) return kRejected;
    int area = request[1];
    std::size_t window = request[5];
    std::size_t offset = request[6] | (request[7] << 8);
    std::size_t position = (window - 1) * 32768 + offset;
    switch (area) {
        case 12: case 140: case 15: case 16:
            return listingBlock(area, area == 15 || area == 16 ? offset : position, request[2] == 128);
        case 137:
            return listingBlock(area, position, false);
        case 13:
            return descriptionBlock(request);
        case 128: {
            Bytes reply{30};
            reply.insert(reply.end(), cardProperties.begin(), cardProperties.end());
            return withSum(reply);
        }
        default: break;
    }
    std::size_t n = request[10] | (((request[2] >> 6) & 0x03) << 8);
    if (n == 0) n = 512;
    if (area == 9 && request[3] == 0x40 && cardFiles.count(request[4]) != 0)
        return cardFileBlock(cardFiles[request[4]], (window - 1) * 16384 + offset, n);
    bool takes512 = (identification[37] & 0x02) != 0;
    Bytes reply;
    if (request[3] == 64 && takes512)
        reply = {0xFF, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
    else
        reply = {0};
    const Bytes& stored = windows[{area, request[2] & 0x3F, static_cast<int>(window)}];
    for (std::size_t i = 0; i < n; ++i)
        reply.push_back(offset + i < stored.size() ? stored[offset + i] : 0);
    return withSum(reply);
}

// A block of a card file: a one-byte header, then the bytes asked for
// (zeros past the file's end).
Bytes SimPanel::Impl::cardFileBlock(const Bytes& file, std::size_t position, std::size_t n) {
    Bytes reply{0};
    for (std::size_t i = 0; i < n; ++i) reply.push_back(position + i < file.size() ? file[position + i] : 0);
    return withSum(reply);
}

Bytes SimPanel::Impl::descriptionBlock(const Bytes& request) {
    std::size_t n = request[10] | (((request[2] >> 6) & 0x03) << 8);
    if (n == 0) n = 512;
    const bool wide = (identification[37] & 0x02) != 0;
    const std::size_t position = std::size_t(request[6] | (request[7] << 8)) * n;
    const std::size_t size = recipeDescription.size();
    const std::size_t valid = position < size ? std::min(n, size - position) : 0;
    const std::size_t mark = position + n >= size ? valid : 0;
    Bytes reply = wide ? Bytes{0xFF, static_cast<std::uint8_t>(mark), static_cast<std::uint8_t>(mark >> 8)}
                       : Bytes{static_cast<std::uint8_t>(mark)};
    for (std::size_t i = 0; i < n; ++i) reply.push_back(i < valid ? recipeDescription[position + i] : 0);
    return withSum(reply);
}

Bytes SimPanel::Impl::cardCommand(const Bytes& request) {
    if (request.size() < 13 || !requestIntact(request)) return kRejected;
    if (request[10] == 1 && request[11] == 1) return withSum(cardStatus);
    return Bytes(30, 0);
}

// Entering service mode: two 32-bit values, a 16-bit and an 8-bit value,
// checksummed; the panel confirms with a status byte twice.
Bytes SimPanel::Impl::serviceModeEntry(const Bytes& request) {
    if (request.size() != 12 || !requestIntact(request)) return kRejected;
    return {0, 0};
}

// The extended service record names its 4-byte selector in its first bytes.
Bytes SimPanel::Impl::serviceXMode(const Bytes& request) {
    if (request.size() != 5 || !requestIntact(request)) return kRejected;
    Bytes record(request.begin(), request.begin() + 4);
    record.resize(39, 0x30);
    return withSum(record);
}

std::optional<Bytes> SimPanel::Impl::answer(std::uint8_t command, const Bytes& request) {
    std::lock_guard lock(mutex);
    requests.push_back({command, request});
    noteChange();
    if (oldConfiguration) return oldPanelAnswer(command, request);
    switch (command) {
        case 64: return withSum(identification);
        case 65: return withSum(applicationResource);
        case 66: return startCommand(request);
        case 67: return blockDownload(request);
        case 68: return blockUpload(request);
        case 69: return protocolParameters(request);
        case 70: return withSum(Bytes(25, 0x70));
        case 79: return cardCommand(request);
        case 128: return serviceModeEntry(request);
        case 129: return withSum(Bytes(28, 0x29));
        case 130: return serviceXMode(request);
        // Commands the panel does not know are taken and answered with an
        // empty reply.
        default: return Bytes{};
    }
}

// The request carries {0, first byte, u32 rate, parity, data bits, stop
// bits}. The reply still goes at the old rate; a panel that follows the
// switch hears only the new one afterwards. The caller holds the lock.
Bytes SimPanel::Impl::protocolParameters(const Bytes& request) {
    if (request.size() >= 6) {
        const unsigned rate = request[2] | request[3] << 8 | request[4] << 16 | unsigned(request[5]) << 24;
        rateSwitches.push_back(rate);
        if (followsRateSwitches) lineSpeeds = {rate};
    }
    return withSum(Bytes{0, 0, 0});
}

// The start command names the protocol location at 1 and the project
// location at 3; the panel refuses with the code of what the application
// resource record says of them: 2 no project, 1 no protocol, 3 a project
// for another protocol. The record has descriptors for locations 1, 2 and
// 3 only: the card (6) of a card-based panel is described by location 3's,
// whose stored size is also what the card pays for a kept driver. A request
// that names no location (zeros) starts what the panel holds. The caller
// holds the lock.
Bytes SimPanel::Impl::startCommand(const Bytes& request) {
    const auto descriptor = [&](std::uint8_t location) {
        const std::size_t at = location == 1 ? 1 : location == 3 || location == 6 ? 11 : 6;
        return std::array<std::uint8_t, 4>{applicationResource[at], applicationResource[at + 1],
                                           applicationResource[at + 2], applicationResource[at + 3]};
    };
    Bytes reply(17, 0);
    if (request.size() >= 4 && (request[1] != 0 || request[3] != 0)) {
        const auto protocol = descriptor(request[1]);
        const auto project = descriptor(request[3]);
        if (project[3] == 0) reply[1] = 2;
        else if (protocol[0] == 0) reply[1] = 1;
        else if (project[3] != protocol[0]) reply[1] = 3;
    }
    if (reply[1] == 0) mode = 1;
    return withSum(reply);
}

// An old panel knows its configuration check, the window download and the
// start command; a window block is {window, offset (16 bits), length, data,
// checksum}. The caller holds the lock.
std::optional<Bytes> SimPanel::Impl::oldPanelAnswer(std::uint8_t command, const Bytes& request) {
    if (command == oldCommands.check) {
        Bytes answer = *oldConfiguration;
        answer.resize(10, 0);
        return withSum(answer);
    }
    if (command == oldCommands.start) return Bytes{0, 0, 0};
    if (command == oldCommands.windowUpload) {
        // {window, 0, offset (16 bits), count, checksum}: the count byte and
        // the bytes the memory holds there.
        if (request.size() != 6 || request[0] == 0) return kRejected;
        const std::size_t at = (request[0] - 1) * std::size_t(32768) + (request[2] | (request[3] << 8));
        const std::size_t count = at < oldMemory.size() ? std::min<std::size_t>(request[4], oldMemory.size() - at) : 0;
        Bytes reply{static_cast<std::uint8_t>(count)};
        reply.insert(reply.end(), oldMemory.begin() + static_cast<std::ptrdiff_t>(std::min(at, oldMemory.size())),
                     oldMemory.begin() + static_cast<std::ptrdiff_t>(std::min(at, oldMemory.size()) + count));
        return withSum(reply);
    }
    if (command != oldCommands.window) return std::nullopt;
    if (request.size() < 5 || !requestIntact(request)) return kRejected;
    const std::size_t length = request[3];
    if (request.size() != 5 + length || request[0] == 0) return kRejected;
    const std::size_t at = (request[0] - 1) * std::size_t(32768) + (request[1] | (request[2] << 8));
    if (oldMemory.size() < at + length) oldMemory.resize(at + length, 0);
    std::copy(request.begin() + 4, request.begin() + 4 + length, oldMemory.begin() + at);
    return Bytes{0, 0};
}

void SimPanel::Impl::spoil(Bytes& reply) {
    std::lock_guard lock(mutex);
    if (faults.badChecksum > 0 && !reply.empty()) {
        --faults.badChecksum;
        reply.back() ^= 0xFF;
    }
    if (faults.shortData > 0 && reply.size() >= 2) {
        --faults.shortData;
        reply.resize(reply.size() - 2);
        appendSum(reply);
    }
    if (faults.cutShort > 0 && !reply.empty()) {
        --faults.cutShort;
        reply.pop_back();
    }
}

bool SimPanel::Impl::staySilent() {
    std::lock_guard lock(mutex);
    if (faults.alwaysSilent || faults.silentAfter == 0) return true;
    if (faults.silentAfter > 0) --faults.silentAfter;
    if (faults.silent > 0) {
        --faults.silent;
        return true;
    }
    return false;
}

}  // namespace simpanel
