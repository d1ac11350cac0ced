/*
 * Checks serial ports through the Win32 calls, with a pseudo-terminal standing in for the
 * hardware. An environment variable maps a COM name to the terminal's slave device, so it has to
 * be set before `CreateFile` opens the port. The test then acts as the remote end through the
 * master descriptor, and reads the resulting line settings through the slave.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "win32/file.h"
#include "win32/serial.h"

TEST(SerialPort, PortNamesMapToDevices) {
    setenv("PAVIMO_COM4", "/dev/pts/77", 1);
    struct Case {
        const char* name;
        const char* device;
    };
    // Names match with or without the device prefix and in either case. Without a variable, COM
    // numbers start at 1 and device numbers at 0, so COM2 is ttyS1 and COM0 has no device.
    const Case cases[] = {
        {"\\\\.\\COM4", "/dev/pts/77"}, {"com4", "/dev/pts/77"}, {"\\\\.\\COM2", "/dev/ttyS1"},
        {"COM", ""}, {"COM0", ""}, {"LPT1", ""}, {"COM1x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::commDevicePath(c.name), c.device) << c.name;
    unsetenv("PAVIMO_COM4");
}

TEST(SerialPort, OpensThroughCreateFileAndHonoursReadTimeouts) {
    termios raw{};
    // Raw mode turns off echo, line buffering and character translation, so bytes cross the
    // terminal unchanged and a read need not wait for a newline.
    cfmakeraw(&raw);
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    setenv("PAVIMO_COM5", name, 1);
    HANDLE port = CreateFile("\\\\.\\COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = 19200;
    dcb.ByteSize = 8;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    EXPECT_TRUE(SetCommState(port, &dcb));
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port, &dcb)) << "no 9-bit bytes";

    // The third field is the constant part of the total read time-out: 0 ms per byte plus 20 ms
    // for any read.
    COMMTIMEOUTS timeouts{0, 0, 20, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    BYTE buffer[4] = {};
    // Starting from 99 shows that a timed-out read, which still succeeds, really stores a count of
    // 0.
    DWORD done = 99;
    EXPECT_TRUE(ReadFile(port, buffer, 1, &done, nullptr));
    EXPECT_EQ(done, 0u) << "nothing arrived within the total time-out";
    ASSERT_EQ(write(master, "AB", 2), 2);
    EXPECT_TRUE(ReadFile(port, buffer, 2, &done, nullptr));
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_TRUE(WriteFile(port, "Z", 1, &done, nullptr));
    char echoed = 0;
    EXPECT_EQ(read(master, &echoed, 1), 1);
    EXPECT_EQ(echoed, 'Z');
    EXPECT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR));
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_FALSE(PurgeComm(port, PURGE_RXCLEAR)) << "a closed port is refused";
    close(master);
    close(slave);
    unsetenv("PAVIMO_COM5");
}

TEST(SerialPort, EveryParityReachesTheLineAndReadsBack) {
    termios raw{};
    cfmakeraw(&raw);
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    setenv("PAVIMO_COM5", name, 1);
    HANDLE port = CreateFile("\\\\.\\COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    struct Case {
        BYTE parity;
        tcflag_t line;  // the parity bits of the line's settings
    };
    // All cases run on one open port, so each must also clear what the last one set: space parity
    // after mark parity has to drop PARODD.
    const Case cases[] = {
        {NOPARITY, 0},
        {ODDPARITY, PARENB | PARODD},
        {EVENPARITY, PARENB},
        {MARKPARITY, PARENB | PARODD | CMSPAR},
        {SPACEPARITY, PARENB | CMSPAR},
    };
    for (const Case& c : cases) {
        DCB dcb{};
        ASSERT_TRUE(GetCommState(port, &dcb));
        dcb.BaudRate = 4800;
        dcb.ByteSize = 7;
        dcb.Parity = c.parity;
        ASSERT_TRUE(SetCommState(port, &dcb)) << int(c.parity);
        termios line{};
        ASSERT_EQ(tcgetattr(slave, &line), 0);
        // A pseudo-terminal keeps no parity-enable bit; the odd and sticky
        // bits that tell the kinds apart reach it.
        EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR), c.line & (PARODD | CMSPAR)) << int(c.parity);
        EXPECT_EQ(cfgetospeed(&line), B4800);
        DCB back{};
        ASSERT_TRUE(GetCommState(port, &back));
        // No parity and even parity both leave the two compared line bits at 0, so only this
        // read-back tells them apart.
        EXPECT_EQ(back.Parity, c.parity);
    }
    EXPECT_TRUE(CloseHandle(port));
    close(master);
    close(slave);
    unsetenv("PAVIMO_COM5");
}
