#include "Isagraf.h"

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <vector>

#include "PanelConnection.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/time.h"

namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kSerialBufferSize = 300;
constexpr std::size_t kFileHeaderSize = 12;
constexpr std::size_t kApplicationRecordSize = 28;
constexpr std::size_t kRecordNameSize = 16;

// The CRC tables (low and high byte of each entry), built once for all
// connections.
struct CrcTables {
    std::array<std::uint8_t, 256> low{};
    std::array<std::uint8_t, 256> high{};
    CrcTables() {
        for (unsigned index = 0; index < 256; ++index) {
            unsigned value = index;
            for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
            low[index] = std::uint8_t(value);
            high[index] = std::uint8_t(value >> 8);
        }
    }
};

const CrcTables& crcTables() {
    static const CrcTables tables;
    return tables;
}

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// A zero-terminated text read only within its field.
std::string textWithin(const std::uint8_t* field, std::size_t length) {
    const void* zero = std::memchr(field, 0, length);
    return std::string(reinterpret_cast<const char*>(field),
                       zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - field) : length);
}

std::vector<std::uint8_t> readWholeFile(const char* path, bool& opened) {
    std::ifstream file(path, std::ios::binary);
    opened = bool(file);
    return opened ? std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}) : std::vector<std::uint8_t>{};
}

}  // namespace

std::uint16_t IsagrafCrc16(const std::uint8_t* data, std::size_t size) {
    const CrcTables& tables = crcTables();
    std::uint8_t high = 0xFF;
    std::uint8_t low = 0xFF;
    for (std::size_t index = 0; index < size; ++index) {
        const std::uint8_t entry = low ^ data[index];
        low = high ^ tables.low[entry];
        high = tables.high[entry];
    }
    return std::uint16_t(high << 8 | low);
}

Isagraf::Isagraf() {
    crcTables();
    m_wsaStartup = WSAStartup(0x0202, &m_wsaData);
}

Isagraf::~Isagraf() {
    closeTransport();
    if (m_wsaStartup == 0) WSACleanup();
}

int Isagraf::SetTcpAddress(const char* dotted, int port) {
    in_addr address{};
    if (dotted == nullptr || inet_pton(AF_INET, dotted, &address) != 1) return 1;
    m_address = {};
    m_address.sin_family = AF_INET;
    m_address.sin_port = htons(std::uint16_t(port));
    m_address.sin_addr = address;
    m_tcp = 1;
    return 0;
}

int Isagraf::openTransport() { return m_tcp ? openTcp() : openSerial(); }

int Isagraf::openSerial() {
    const std::string name = "\\\\.\\COM" + std::to_string(m_comPort);
    m_port = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_port == INVALID_HANDLE_VALUE) return 1;
    SetupComm(m_port, kSerialBufferSize, kSerialBufferSize);
    COMMTIMEOUTS timeouts{5, 0, m_timeoutExtra + 128, 0, 0};
    SetCommTimeouts(m_port, &timeouts);
    m_savedSettings.DCBlength = sizeof m_savedSettings;
    GetCommState(m_port, &m_savedSettings);
    DCB settings = m_savedSettings;
    settings.BaudRate = m_baudRate;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = 1;
    settings.fParity = 0;
    settings.fOutxCtsFlow = 0;
    settings.fOutxDsrFlow = 0;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fDsrSensitivity = 0;
    settings.fOutX = 0;
    settings.fInX = 0;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fNull = 0;
    settings.fAbortOnError = 0;
    if (!SetCommState(m_port, &settings)) {
        closeTransport();
        return 1;
    }
    return 0;
}

int Isagraf::openTcp() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) return 1;
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) != 0) {
        closeTransport();
        return 1;
    }
    return 0;
}

void Isagraf::closeTransport() {
    if (m_port != INVALID_HANDLE_VALUE) {
        SetCommState(m_port, &m_savedSettings);
        CloseHandle(m_port);
        m_port = INVALID_HANDLE_VALUE;
    }
    if (m_socket != INVALID_SOCKET) {
        ::shutdown(m_socket, SHUT_WR);
        // Reads what is left until the target ends the stream, for a short while.
        pollfd watch{m_socket, POLLIN, 0};
        char rest[kIsagrafFrameSize];
        while (::poll(&watch, 1, 200) > 0 && ::recv(m_socket, rest, sizeof rest, 0) > 0) {}
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

bool Isagraf::replyMatches() const {
    return m_reply[0] == m_request[0] && m_reply[1] == m_request[1] && m_reply[2] == m_request[2];
}

int Isagraf::transaction(std::size_t payload, std::uint8_t continuation) {
    m_request[0] = std::uint8_t(m_slave);
    m_request[2] = std::uint8_t(m_sequence++);
    m_request[3] = continuation;
    m_request[4] = std::uint8_t(payload);
    std::memset(m_reply, 0, sizeof m_reply);
    if (m_tcp) return tcpTransaction();
    const std::uint16_t crc = IsagrafCrc16(m_request, kHeaderSize + payload);
    m_request[kHeaderSize + payload] = std::uint8_t(crc);
    m_request[kHeaderSize + payload + 1] = std::uint8_t(crc >> 8);
    return serialTransaction(kHeaderSize + payload + kCrcSize);
}

int Isagraf::serialTransaction(std::size_t frameSize) {
    if (m_port == INVALID_HANDLE_VALUE) return 1;
    for (int attempt = 0; attempt <= m_retries; ++attempt) {
        PurgeComm(m_port, PURGE_TXCLEAR | PURGE_RXCLEAR);
        DWORD written = 0;
        if (!WriteFile(m_port, m_request, DWORD(frameSize), &written, nullptr)) return 1;
        DWORD received = 0;
        if (!ReadFile(m_port, m_reply, DWORD(sizeof m_reply), &received, nullptr)) return 1;
        if (received < kHeaderSize + kCrcSize || !replyMatches()) continue;
        const std::size_t covered = kHeaderSize + replyLength();
        if (covered + kCrcSize > received) continue;
        const std::uint16_t crc = IsagrafCrc16(m_reply, covered);
        if (m_reply[covered] == std::uint8_t(crc) && m_reply[covered + 1] == std::uint8_t(crc >> 8)) return 0;
    }
    return 1;
}

// The reply must come whole within the time limit, so that a silent target
// cannot hold the command.
int Isagraf::tcpTransaction() {
    if (m_socket == INVALID_SOCKET) return 1;
    if (::send(m_socket, m_request, sizeof m_request, MSG_NOSIGNAL) != ssize_t(sizeof m_request)) return 1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIsagrafTcpReplyMs);
    std::size_t received = 0;
    while (received < sizeof m_reply) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        pollfd watch{m_socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watch, 1, int(left.count())) <= 0) return 1;
        const ssize_t count = ::recv(m_socket, m_reply + received, sizeof m_reply - received, 0);
        if (count <= 0) return 1;
        received += std::size_t(count);
    }
    return replyMatches() ? 0 : 1;
}

int Isagraf::sendCheck() {
    m_request[1] = 'A';
    m_request[5] = 0x00;
    if (transaction(1) != 0) return 1;
    return replyLength() == 3 && m_reply[5] == 0 && m_reply[6] == 0 ? 0 : 1;
}

int Isagraf::Connect() {
    if (openTransport() != 0) return 1;
    if (sendCheck() == 0) return 0;
    closeTransport();
    Sleep(1000);
    if (openTransport() != 0) return 1;
    return sendCheck();
}

int Isagraf::ReadState(int& state, std::string& applicationName) {
    m_request[1] = 'A';
    const std::uint8_t payload[] = {0x0A, 0x00, 0x00};
    std::memcpy(m_request + kHeaderSize, payload, sizeof payload);
    if (transaction(sizeof payload) != 0) return 1;
    const std::size_t end = kHeaderSize + replyLength();
    if (end <= 9 || m_reply[5] != 0x0A || m_reply[6] != 0 || m_reply[7] != 0) return 1;
    state = m_reply[9];
    applicationName = end > 15 ? textWithin(m_reply + 15, end - 15) : std::string();
    return 0;
}

int Isagraf::ReadApplicationInfo(int& version, std::uint32_t& date, std::int32_t& crc) {
    m_request[1] = 'C';
    m_request[5] = 'H';
    if (transaction(1) != 0) return 1;
    if (replyLength() != 13 || m_reply[5] != 'H' || m_reply[6] != 0 || m_reply[7] != 0) return 1;
    version = m_reply[8] << 8 | m_reply[9];
    date = bigEndian32(m_reply + 10);
    crc = std::int32_t(bigEndian32(m_reply + 14));
    return 0;
}

int Isagraf::SendControl() {
    m_request[1] = 'A';
    const std::uint8_t payload[] = {0x0A, 0x00, 0x01};
    std::memcpy(m_request + kHeaderSize, payload, sizeof payload);
    if (transaction(sizeof payload) != 0) return 1;
    return m_reply[5] == 0x0A && m_reply[6] == 0 ? 0 : 1;
}

// The open-file (E) and close-file (C) requests with their payload; the
// caller checks the reply.
int Isagraf::fileRequest(std::uint8_t letter, const std::string& body) {
    m_request[1] = letter;
    std::memcpy(m_request + kHeaderSize, body.data(), body.size());
    return transaction(body.size());
}

int Isagraf::DownloadFile(const char* path) {
    IsagrafApplication application;
    if (ReadFileInfo(path, application) != 0) return 1;
    bool opened = false;
    const std::vector<std::uint8_t> contents = readWholeFile(path, opened);
    if (!opened) return 1;
    const std::size_t size = contents.size();
    PostStatus(kStatusBaudIndex, m_tcp ? LPARAM(-1) : LPARAM(m_baudRate));
    PostStatus(kStatusFileSize, LPARAM(size));
    const std::string fileName = application.name + ".tel";
    std::string open = "1" + fileName + std::string(1, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) open += char(size >> shift);
    if (fileRequest('E', open) != 0 || replyLength() != 2 || m_reply[5] != 0 || m_reply[6] != 0) return 1;
    for (std::size_t sent = 0; sent < size;) {
        const std::size_t chunk = std::min(kIsagrafDataChunk, size - sent);
        m_request[1] = 'F';
        std::memcpy(m_request + kHeaderSize, contents.data() + sent, chunk);
        if (transaction(chunk, chunk == kIsagrafDataChunk ? kIsagrafMoreData : 0) != 0) return 1;
        if (replyLength() != 2 || m_reply[5] != 0 || m_reply[6] != 0) return 1;
        sent += chunk;
        PostStatus(kStatusProgress, LPARAM(sent * 100 / size));
    }
    const std::string close = std::string("?\x01", 2) + "1" + fileName + std::string(1, '\0');
    if (fileRequest('C', close) != 0) return 1;
    return replyLength() == 3 && m_reply[5] == '?' && m_reply[6] == 0 && m_reply[7] == 0 ? 0 : 1;
}

int Isagraf::ReadFileInfo(const char* path, IsagrafApplication& application) {
    bool opened = false;
    const std::vector<std::uint8_t> contents = readWholeFile(path, opened);
    if (!opened || contents.size() < kFileHeaderSize || littleEndian32(contents.data()) != 1) return 1;
    const std::uint32_t offset = littleEndian32(contents.data() + 8);
    if (offset > contents.size() || contents.size() - offset < kApplicationRecordSize) return 1;
    const std::uint8_t* record = contents.data() + offset;
    application.name = textWithin(record, kRecordNameSize);
    application.date = littleEndian32(record + 16);
    application.crc = std::int32_t(littleEndian32(record + 20));
    application.version = std::int16_t(record[24] | record[25] << 8);
    return 0;
}
