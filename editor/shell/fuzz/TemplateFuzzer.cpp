// Reads an arbitrary file as a new-project template container: every element
// of both kinds, whole, then again from seeks at and beyond its ends.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "shell/app/TemplateContainer.h"

namespace {

void readElement(const TemplateContainer& container, DWORD kind) {
    TemplateElementPtr element = OpenTemplateElement(container, kind, nullptr, 0);
    if (!element) return;
    char buffer[256];
    // Bounded: the element may claim up to 4 GB of a short file.
    for (int i = 0; i < 64 && ReadTemplateElement(*element, buffer, sizeof buffer) != 0; ++i) {
    }
    SeekTemplateElement(*element, -16, SEEK_END);
    ReadTemplateElement(*element, buffer, sizeof buffer);
    SeekTemplateElement(*element, 1 << 20, SEEK_SET);
    ReadTemplateElement(*element, buffer, sizeof buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("template", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        IsTemplateFile(fd);
        if (TemplateContainerPtr container = OpenTemplateContainer(fd)) {
            readElement(*container, TEMPLATE_ELEMENT_PROJECT_DATA);
            readElement(*container, TEMPLATE_ELEMENT_BITMAP_FOLDER);
        }
    }
    ::close(fd);
    return 0;
}
