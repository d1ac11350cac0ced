#include "win32/serial.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "win32/error.h"
#include "win32/file.h"
#include "win32/registry.h"

namespace {

struct Port : win32::HandleObject {
    int fd = -1;
    // A pseudo-terminal hands every written byte to its far end at once: it
    // has no transmit queue to purge, and flushing its output would discard
    // bytes the far end has been sent but not yet read.
    bool pseudoTerminal = false;
    DCB dcb{};
    COMMTIMEOUTS timeouts{};

    bool close() override;
    bool read(void* buffer, DWORD size, DWORD& done, OVERLAPPED*) override;
    bool write(const void* buffer, DWORD size, DWORD& done, OVERLAPPED*) override;
    bool flush() override { return ::tcdrain(fd) == 0; }
};

std::shared_ptr<Port> findPort(HANDLE handle) { return win32::findHandleOf<Port>(handle); }

DWORD systemError(int posixError) {
    switch (posixError) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case EACCES: case EPERM: case EBUSY: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL: case ENOTTY: return ERROR_INVALID_PARAMETER;
        default: return ERROR_INVALID_FUNCTION;
    }
}

BOOL fail(int posixError) {
    SetLastError(systemError(posixError));
    return FALSE;
}

struct BaudPair {
    DWORD baud;
    speed_t speed;
};
constexpr BaudPair kBauds[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},     {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

// The nearest standard speed at or below the rate asked for.
speed_t speedOf(DWORD baud) {
    speed_t speed = B50;
    for (const auto& pair : kBauds)
        if (pair.baud <= baud) speed = pair.speed;
    return speed;
}

DWORD baudOf(speed_t speed) {
    for (const auto& pair : kBauds)
        if (pair.speed == speed) return pair.baud;
    return 9600;
}

DCB dcbFromTermios(const termios& t) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = baudOf(cfgetospeed(&t));
    dcb.fBinary = 1;
    dcb.fParity = (t.c_iflag & INPCK) ? 1 : 0;
    dcb.fOutxCtsFlow = (t.c_cflag & CRTSCTS) ? 1 : 0;
    dcb.fOutX = (t.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    switch (t.c_cflag & CSIZE) {
        case CS5: dcb.ByteSize = 5; break;
        case CS6: dcb.ByteSize = 6; break;
        case CS7: dcb.ByteSize = 7; break;
        default: dcb.ByteSize = 8; break;
    }
    // Mark and space parity are the sticky forms of odd and even (CMSPAR).
    if (!(t.c_cflag & PARENB))
        dcb.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

void applyDcbToTermios(const DCB& dcb, termios& t) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (dcb.ByteSize) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
    }
    if (dcb.Parity == ODDPARITY || dcb.Parity == MARKPARITY) t.c_cflag |= PARENB | PARODD;
    if (dcb.Parity == EVENPARITY || dcb.Parity == SPACEPARITY) t.c_cflag |= PARENB;
    if (dcb.Parity == MARKPARITY || dcb.Parity == SPACEPARITY) t.c_cflag |= CMSPAR;
    if (dcb.fParity && dcb.Parity != NOPARITY) t.c_iflag |= INPCK;
    if (dcb.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow) t.c_cflag |= CRTSCTS;
    if (dcb.fOutX) t.c_iflag |= IXON;
    if (dcb.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t speed = speedOf(dcb.BaudRate);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
}

int portNumber(const std::string& name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("\\\\.\\", 0) == 0) upper.erase(0, 4);
    if (upper.rfind("COM", 0) != 0 || upper.size() == 3 || upper.size() > 6) return 0;
    int number = 0;
    for (std::size_t i = 3; i < upper.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return 0;
        number = number * 10 + (upper[i] - '0');
    }
    return number;
}

using Clock = std::chrono::steady_clock;

// The user's mapping of a port name to a device, if any.
std::string registeredDevice(const std::string& valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quen\\Ports", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char device[MAX_PATH] = {};
    DWORD type = 0, size = sizeof device - 1;
    LONG status = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(device), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return {};
    device[std::min<DWORD>(size, sizeof device - 1)] = '\0';
    return device;
}

// CreateFile hands "\\.\" device names to the serial layer.
const bool deviceOpenerInstalled = [] {
    win32::setDeviceOpener([](std::string_view device, DWORD, DWORD) {
        return win32::openCommPort(std::string(device));
    });
    return true;
}();

int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool Port::close() {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    fd = -1;
    return true;
}

bool Port::read(void* buffer, DWORD count, DWORD& doneCount, OVERLAPPED*) {
    DWORD* done = &doneCount;
    *done = 0;
    Port* port = this;
    const COMMTIMEOUTS& to = port->timeouts;
    bool returnAtOnce = to.ReadIntervalTimeout == MAXDWORD && to.ReadTotalTimeoutMultiplier == 0 &&
                        to.ReadTotalTimeoutConstant == 0;
    DWORD total = to.ReadTotalTimeoutMultiplier * count + to.ReadTotalTimeoutConstant;
    bool limited = total != 0 || returnAtOnce;
    auto deadline = Clock::now() + std::chrono::milliseconds(total);
    auto* out = static_cast<BYTE*>(buffer);
    DWORD got = 0;
    while (got < count) {
        ssize_t n = ::read(port->fd, out + got, count - got);
        if (n > 0) {
            got += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (done) *done = got;
            return fail(errno);
        }
        if (returnAtOnce) break;
        int wait = limited ? millisecondsLeft(deadline) : -1;
        if (got > 0 && to.ReadIntervalTimeout != 0 && to.ReadIntervalTimeout != MAXDWORD)
            wait = wait < 0 ? static_cast<int>(to.ReadIntervalTimeout)
                            : std::min<int>(wait, static_cast<int>(to.ReadIntervalTimeout));
        if (limited && wait == 0) break;
        pollfd p{port->fd, POLLIN, 0};
        int ready = ::poll(&p, 1, wait);
        if (ready == 0) break;
        if (ready < 0 && errno != EINTR) {
            if (done) *done = got;
            return fail(errno);
        }
    }
    if (done) *done = got;
    return true;
}

bool Port::write(const void* buffer, DWORD count, DWORD& doneCount, OVERLAPPED*) {
    DWORD* done = &doneCount;
    *done = 0;
    Port* port = this;
    const COMMTIMEOUTS& to = port->timeouts;
    DWORD total = to.WriteTotalTimeoutMultiplier * count + to.WriteTotalTimeoutConstant;
    auto deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto* in = static_cast<const BYTE*>(buffer);
    DWORD sent = 0;
    while (sent < count) {
        ssize_t n = ::write(port->fd, in + sent, count - sent);
        if (n > 0) {
            sent += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (done) *done = sent;
            return fail(errno);
        }
        int wait = total != 0 ? millisecondsLeft(deadline) : -1;
        if (wait == 0) break;
        pollfd p{port->fd, POLLOUT, 0};
        if (::poll(&p, 1, wait) == 0) break;
    }
    if (done) *done = sent;
    return true;
}

}  // namespace

namespace win32 {

std::string commDevicePath(const std::string& portName) {
    int number = portNumber(portName);
    if (number <= 0) return {};
    std::string key = "PAVIMO_COM" + std::to_string(number);
    if (const char* mapped = std::getenv(key.c_str()); mapped && *mapped) return mapped;
    if (auto registered = registeredDevice("COM" + std::to_string(number)); !registered.empty())
        return registered;
    return "/dev/ttyS" + std::to_string(number - 1);
}

HANDLE openCommPort(const std::string& portName) {
    std::string path = commDevicePath(portName);
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return INVALID_HANDLE_VALUE;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        int error = errno;
        ::close(fd);
        fail(error);
        return INVALID_HANDLE_VALUE;
    }
    auto port = std::make_shared<Port>();
    port->fd = fd;
    port->dcb = dcbFromTermios(t);
    struct stat info {};
    port->pseudoTerminal = ::fstat(fd, &info) == 0 && major(info.st_rdev) >= 136 && major(info.st_rdev) <= 143;
    return registerHandle(std::move(port));
}

}  // namespace win32

extern "C" BOOL GetCommState(HANDLE handle, LPDCB dcb) {
    auto port = findPort(handle);
    if (!port || dcb == nullptr) return port ? fail(EINVAL) : FALSE;
    *dcb = port->dcb;
    return TRUE;
}

extern "C" BOOL SetCommState(HANDLE handle, LPDCB dcb) {
    auto port = findPort(handle);
    if (!port || dcb == nullptr) return port ? fail(EINVAL) : FALSE;
    if (dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY || dcb->StopBits > TWOSTOPBITS)
        return fail(EINVAL);
    termios t{};
    if (::tcgetattr(port->fd, &t) != 0) return fail(errno);
    applyDcbToTermios(*dcb, t);
    if (::tcsetattr(port->fd, TCSANOW, &t) != 0) return fail(errno);
    port->dcb = *dcb;
    int dtr = TIOCM_DTR;
    if (dcb->fDtrControl == DTR_CONTROL_ENABLE) ::ioctl(port->fd, TIOCMBIS, &dtr);
    return TRUE;
}

extern "C" BOOL GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto port = findPort(handle);
    if (!port || timeouts == nullptr) return port ? fail(EINVAL) : FALSE;
    *timeouts = port->timeouts;
    return TRUE;
}

extern "C" BOOL SetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto port = findPort(handle);
    if (!port || timeouts == nullptr) return port ? fail(EINVAL) : FALSE;
    port->timeouts = *timeouts;
    return TRUE;
}

extern "C" BOOL SetupComm(HANDLE handle, DWORD, DWORD) { return findPort(handle) ? TRUE : FALSE; }

extern "C" BOOL PurgeComm(HANDLE handle, DWORD flags) {
    auto port = findPort(handle);
    if (!port) return FALSE;
    if (flags & (PURGE_RXABORT | PURGE_RXCLEAR)) ::tcflush(port->fd, TCIFLUSH);
    if ((flags & (PURGE_TXABORT | PURGE_TXCLEAR)) && !port->pseudoTerminal) ::tcflush(port->fd, TCOFLUSH);
    return TRUE;
}

extern "C" BOOL ClearCommError(HANDLE handle, LPDWORD errors, LPCOMSTAT status) {
    auto port = findPort(handle);
    if (!port) return FALSE;
    if (errors) *errors = 0;
    if (status) {
        int in = 0, out = 0;
        if (::ioctl(port->fd, FIONREAD, &in) != 0) in = 0;
        if (::ioctl(port->fd, TIOCOUTQ, &out) != 0) out = 0;
        *status = COMSTAT{0, static_cast<DWORD>(in), static_cast<DWORD>(out)};
    }
    return TRUE;
}

extern "C" BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
    auto port = findPort(handle);
    if (!port) return FALSE;
    int line = 0;
    int result = 0;
    switch (function) {
        case SETDTR: line = TIOCM_DTR; result = ::ioctl(port->fd, TIOCMBIS, &line); break;
        case CLRDTR: line = TIOCM_DTR; result = ::ioctl(port->fd, TIOCMBIC, &line); break;
        case SETRTS: line = TIOCM_RTS; result = ::ioctl(port->fd, TIOCMBIS, &line); break;
        case CLRRTS: line = TIOCM_RTS; result = ::ioctl(port->fd, TIOCMBIC, &line); break;
        case SETBREAK: result = ::ioctl(port->fd, TIOCSBRK); break;
        case CLRBREAK: result = ::ioctl(port->fd, TIOCCBRK); break;
        case SETXOFF: result = ::tcflow(port->fd, TCOOFF); break;
        case SETXON: result = ::tcflow(port->fd, TCOON); break;
        default: return fail(EINVAL);
    }
    return result == 0 ? TRUE : fail(errno);
}
