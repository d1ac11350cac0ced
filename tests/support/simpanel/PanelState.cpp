/*
 * Lets a test set up the panel's state and read back what its serving threads recorded. These
 * calls and the threads share one mutex, and getters return copies, so a result stays valid while
 * the threads go on. The setters mark no change, so they don't wake a wait in progress. The last
 * part tells the serial side whether the terminal runs at a rate the panel answers at.
 */
#include "PanelImpl.h"

#include <algorithm>
#include <termios.h>

namespace simpanel {

// Replaces the whole record, including bytes that setModel and setUploadPassword changed, so call
// it before them. The fixed 65 bytes keep their indexes (up to 58) in range for a short record.
void SimPanel::setIdentification(const Bytes& record) {
    std::lock_guard lock(impl_->mutex);
    impl_->identification = record;
    impl_->identification.resize(65, 0);
}

void SimPanel::setModel(std::uint8_t model, bool takes512, bool fastFlag) {
    std::lock_guard lock(impl_->mutex);
    Bytes& id = impl_->identification;
    id[1] = 5;
    id[2] = 80;
    id[3] = model;
    // Overwrites the whole byte: both options give 0x82, neither gives 0.
    id[37] = static_cast<std::uint8_t>((takes512 ? 0x02 : 0) | (fastFlag ? 0x80 : 0));
}

void SimPanel::paceSerialLine(unsigned baud) {
    std::lock_guard lock(impl_->mutex);
    // A 64-bit constant, because 10 * 1'000'000'000 does not fit in a 32-bit int. At 9600 baud a
    // byte takes 1,041,666 ns.
    constexpr std::int64_t kBitsPerByte = 10;
    impl_->serialByteTime =
        baud == 0 ? std::chrono::nanoseconds(0) : std::chrono::nanoseconds(kBitsPerByte * 1'000'000'000 / baud);
}

std::size_t SimPanel::bytesReceived() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->bytesReceived;
}

std::size_t SimPanel::bytesSent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->bytesSent;
}

Mac SimPanel::mac() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->macAddress;
}

std::uint8_t SimPanel::mode() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->mode;
}

void SimPanel::setMode(std::uint8_t mode) {
    std::lock_guard lock(impl_->mutex);
    impl_->mode = mode;
}

// Joins the stored windows into one run of bytes. Windows count from 1, so window 2 of 128 bytes
// starts at 128; a window that was never written reads as zeros if a later one exists. windowSize
// must be the size the windows were written with, or they land at the wrong offsets.
Bytes SimPanel::bank(std::uint8_t area, std::uint8_t type, std::size_t windowSize) const {
    std::lock_guard lock(impl_->mutex);
    Bytes contents;
    for (const auto& [key, bytes] : impl_->windows) {
        auto [a, t, w] = key;
        // Only the low six bits of the type pick a bank, as in setBank. Window 0 holds the
        // configuration block and has no place in the run.
        if (a != area || t != (type & 0x3F) || w < 1) continue;
        std::size_t base = (static_cast<std::size_t>(w) - 1) * windowSize;
        if (contents.size() < base + bytes.size()) contents.resize(base + bytes.size(), 0);
        std::copy(bytes.begin(), bytes.end(), contents.begin() + base);
    }
    return contents;
}

// Cuts the contents into windows from 1 up, the last one possibly short: 300 bytes at 128 give
// windows of 128, 128 and 44. windowSize must not be 0, as the loop advances by it. Windows beyond
// the new contents stay as they were, so shorter contents don't shrink a bank.
void SimPanel::setBank(std::uint8_t area, std::uint8_t type, std::size_t windowSize, const Bytes& contents) {
    std::lock_guard lock(impl_->mutex);
    for (std::size_t at = 0; at < contents.size(); at += windowSize) {
        int window = static_cast<int>(at / windowSize) + 1;
        impl_->windows[{area, type & 0x3F, window}] =
            Bytes(contents.begin() + at, contents.begin() + std::min(contents.size(), at + windowSize));
    }
}

void SimPanel::setListing(std::uint8_t area, const Bytes& data) {
    std::lock_guard lock(impl_->mutex);
    impl_->listings[area] = data;
}

void SimPanel::setCardFile(std::uint8_t number, const Bytes& contents) {
    std::lock_guard lock(impl_->mutex);
    impl_->cardFiles[number] = contents;
}

// Joins the windows of one parameter pair as bank does, but at a fixed 32768 bytes each: window 3
// starts at 65536.
Bytes SimPanel::cardWrite(std::uint8_t parameter3, std::uint8_t parameter4) const {
    std::lock_guard lock(impl_->mutex);
    Bytes contents;
    for (const auto& [key, bytes] : impl_->cardWrites) {
        auto [p3, p4, w] = key;
        if (p3 != parameter3 || p4 != parameter4 || w < 1) continue;
        const std::size_t base = (static_cast<std::size_t>(w) - 1) * 32768;
        if (contents.size() < base + bytes.size()) contents.resize(base + bytes.size(), 0);
        std::copy(bytes.begin(), bytes.end(), contents.begin() + base);
    }
    return contents;
}

void SimPanel::setCardProperties(const Bytes& thirtyBytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->cardProperties = thirtyBytes;
    impl_->cardProperties.resize(30, 0);
}

void SimPanel::setCardStatus(const Bytes& twentyNineBytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->cardStatus = twentyNineBytes;
    impl_->cardStatus.resize(29, 0);
}

// Sets the protected flag and clears the unlocked one, so setting a password locks a panel that
// was unlocked: flags 0x03 become 0x01, and the other bits stay.
void SimPanel::setUploadPassword(const std::string& password) {
    std::lock_guard lock(impl_->mutex);
    impl_->uploadPassword = password;
    impl_->identification[Impl::kFlagsByte] |= Impl::kProtectedBit;
    impl_->identification[Impl::kFlagsByte] &= static_cast<std::uint8_t>(~Impl::kUnlockedBit);
}

void SimPanel::setApplicationResource(const Bytes& record) {
    std::lock_guard lock(impl_->mutex);
    impl_->applicationResource = record;
    impl_->applicationResource.resize(65, 0);
}

// Writes into window 0 of type 4 and keeps the bytes around the range, so a block can be built up
// in several calls. Four bytes at offset 10 of an empty window make 14 bytes, the first ten zero.
void SimPanel::setConfigurationBlock(std::uint8_t area, std::size_t offset, const Bytes& bytes) {
    std::lock_guard lock(impl_->mutex);
    Bytes& window = impl_->windows[{area, 4, 0}];
    if (window.size() < offset + bytes.size()) window.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), window.begin() + offset);
}

Bytes SimPanel::configurationBlock(std::uint8_t area) const {
    std::lock_guard lock(impl_->mutex);
    // Uses find because indexing would add an empty window to the map on a mere read.
    auto found = impl_->windows.find({area, 4, 0});
    return found == impl_->windows.end() ? Bytes{} : found->second;
}

void SimPanel::actAsOldPanel(const Bytes& configuration, OldPanelCommands commands) {
    std::lock_guard lock(impl_->mutex);
    impl_->oldConfiguration = configuration;
    impl_->oldCommands = commands;
}

void SimPanel::setOldPanelMemory(const Bytes& memory) {
    std::lock_guard lock(impl_->mutex);
    impl_->oldMemory = memory;
}

Bytes SimPanel::oldPanelMemory() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->oldMemory;
}

void SimPanel::setRecipeDescription(const Bytes& description) {
    std::lock_guard lock(impl_->mutex);
    impl_->recipeDescription = description;
}

// Replaces the whole set of faults, including counts that the serial side has partly used up, such
// as the refusals still due.
void SimPanel::misbehave(const Misbehaviour& faults) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults = faults;
}

std::vector<ReceivedRequest> SimPanel::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::vector<Bytes> SimPanel::datagrams() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->datagrams;
}

std::vector<std::string> SimPanel::datagramSenders() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->senders;
}

Bytes SimPanel::serialBytes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->serialBytes;
}

}  // namespace simpanel

namespace simpanel {

void SimPanel::answerOnlyAtLineSpeeds(std::vector<unsigned> bauds) {
    std::lock_guard lock(impl_->mutex);
    impl_->lineSpeeds = std::move(bauds);
}

void SimPanel::followRateSwitches(bool follow) {
    std::lock_guard lock(impl_->mutex);
    impl_->followsRateSwitches = follow;
}

std::vector<unsigned> SimPanel::rateSwitches() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->rateSwitches;
}

namespace {

// Turns a termios speed code into the number that the list of line speeds uses. A rate outside
// this table becomes 0 and so matches no ordinary entry.
unsigned bitsPerSecond(speed_t speed) {
    switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

}  // namespace

// Takes the lock itself, so the caller must not hold it. With no list any rate will do, even
// without a terminal; with a list, a terminal that is not open or can't be read counts as not
// heard.
bool SimPanel::Impl::hearsLineSpeed() {
    std::lock_guard lock(mutex);
    if (lineSpeeds.empty()) return true;
    termios settings{};
    if (slave < 0 || tcgetattr(slave, &settings) != 0) return false;
    // The settings belong to the terminal, not to one descriptor, so the panel's own slave
    // descriptor shows the rate that the link set through its own.
    const unsigned speed = bitsPerSecond(cfgetospeed(&settings));
    return std::find(lineSpeeds.begin(), lineSpeeds.end(), speed) != lineSpeeds.end();
}

}  // namespace simpanel
