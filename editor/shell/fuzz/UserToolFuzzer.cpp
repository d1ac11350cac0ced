// Reads an arbitrary file as the user tool file of the tool bar manager.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "afxui/SECUserTool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("tools", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        const auto tools = LoadUserToolFile("/proc/self/fd/" + std::to_string(fd));
        for (const SECUserTool& tool : tools)
            if (tool.menuText.GetLength() < 0) __builtin_trap();
    }
    ::close(fd);
    return 0;
}
