// Isagraf: one connection to the soft controller (target) that a panel may
// run, over a serial port (framed requests with a CRC-16, retried) or TCP
// (fixed 256-byte messages), with the requests that downloading a compiled
// application needs. Every operation returns 0 for success and 1 for
// failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "win32/serial.h"
#include "win32/types.h"
#include "win32/winsock.h"

constexpr std::size_t kIsagrafFrameSize = 256;
constexpr std::size_t kIsagrafDataChunk = 248;
constexpr std::uint8_t kIsagrafMoreData = 0xFE;
// A TCP transaction waits this long for its whole reply.
constexpr DWORD kIsagrafTcpReplyMs = 5000;

// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF).
std::uint16_t IsagrafCrc16(const std::uint8_t* data, std::size_t size);

// What the application record of a download file and the target report.
struct IsagrafApplication {
    std::string name;
    int version = 0;
    std::uint32_t date = 0;  // seconds since 1970-01-01
    std::int32_t crc = 0;
};

class Isagraf {
public:
    Isagraf();
    virtual ~Isagraf();
    Isagraf(const Isagraf&) = delete;
    Isagraf& operator=(const Isagraf&) = delete;

    void SetSerialPort(int comNumber) { m_comPort = comNumber; }
    void SetSlave(DWORD slave) { m_slave = slave; }
    int SetTcpAddress(const char* dotted, int port);

    int Connect();
    int ReadState(int& state, std::string& applicationName);
    int ReadApplicationInfo(int& version, std::uint32_t& date, std::int32_t& crc);
    int SendControl();
    int DownloadFile(const char* path);
    static int ReadFileInfo(const char* path, IsagrafApplication& application);

    // The frames of the last transaction (for the tests).
    const std::uint8_t* Request() const { return m_request; }
    const std::uint8_t* Reply() const { return m_reply; }

private:
    int openTransport();
    void closeTransport();
    int openSerial();
    int openTcp();
    // Sends the request with `payload` bytes after byte 4 and checks the
    // reply's first three bytes; 0 when accepted.
    int transaction(std::size_t payload, std::uint8_t continuation = 0);
    int serialTransaction(std::size_t frameSize);
    int tcpTransaction();
    bool replyMatches() const;
    std::size_t replyLength() const { return m_reply[4]; }
    int sendCheck();
    int fileRequest(std::uint8_t letter, const std::string& body);

    int m_tcp = 0;
    DWORD m_sequence = 0;
    DWORD m_slave = 1;
    int m_retries = 2;
    DWORD m_timeoutExtra = 1000;
    std::uint8_t m_request[kIsagrafFrameSize] = {};
    std::uint8_t m_reply[kIsagrafFrameSize] = {};
    int m_comPort = 1;
    HANDLE m_port = INVALID_HANDLE_VALUE;
    DWORD m_baudRate = 19200;
    DCB m_savedSettings = {};
    WSADATA m_wsaData = {};
    int m_wsaStartup = -1;
    SOCKET m_socket = INVALID_SOCKET;
    sockaddr_in m_address = {};
};
