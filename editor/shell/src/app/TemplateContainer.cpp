/*
 * Reads elements out of a template file, whose start holds a directory of fixed-size slots.
 * IsTemplateFile tests the head, OpenTemplateContainer loads the directory, and
 * OpenTemplateElement turns a matching slot into a window of offset, length and position on the
 * file. Seeking and reading then work inside that window, and ExtractTemplateElement runs the
 * whole path to copy one element to a file. Container and element each hold their own duplicate
 * descriptor; duplicates share one file offset, so reads name their place with pread instead of
 * relying on it.
 */
#include "shell/app/TemplateContainer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "win32/file.h"
#include "win32/handle.h"

struct TemplateContainer {
    int file = -1;
    std::array<sTEMPLATESLOT, kTemplateSlots> slots{};
};

struct TemplateElement {
    int file = -1;
    // 64-bit so that offset + length never wraps.
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::int64_t position = 0;
};

namespace {

constexpr std::size_t kHeadNameOffset = 4;
constexpr std::size_t kHeadNameSize = 16;
constexpr std::size_t kCopyBlock = 256;

// Reads exactly `count` bytes at `at`; false on a short read.
bool readAt(int file, void* buffer, std::size_t count, off_t at) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(file, bytes + done, count - done, at + static_cast<off_t>(done));
        // End of file and a read error both count as a short read; a smaller piece than asked for
        // only makes the loop go round again.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool nameMatches(const sTEMPLATESLOT& slot, const char* name) {
    // A null name accepts any slot, so the kind alone decides.
    if (name == nullptr) return true;
    // One byte longer than the field, so a name that fills it without a terminator still ends in a
    // zero.
    char stored[sizeof slot.name + 1] = {};
    std::memcpy(stored, slot.name, sizeof slot.name);
    return std::strcmp(stored, name) == 0;
}

}  // namespace

void TemplateContainerDeleter::operator()(TemplateContainer* container) const {
    // The descriptor is still -1 when opening failed halfway.
    if (container->file >= 0) ::close(container->file);
    delete container;
}

void TemplateElementDeleter::operator()(TemplateElement* element) const {
    if (element->file >= 0) ::close(element->file);
    delete element;
}

// The caller keeps its descriptor, and finds it rewound to the start even when the head could not
// be read.
BOOL IsTemplateFile(int file) {
    if (file < 0) return FALSE;
    std::array<char, kTemplateSlotSize> head{};
    const bool read = readAt(file, head.data(), head.size(), 0);
    ::lseek(file, 0, SEEK_SET);
    if (!read) return FALSE;
    DWORD magic = 0;
    std::memcpy(&magic, head.data(), sizeof magic);
    char name[kHeadNameSize + 1] = {};
    std::memcpy(name, head.data() + kHeadNameOffset, kHeadNameSize);
    return magic == kTemplateMagic && std::strcmp(name, kTemplateName) == 0;
}

TemplateContainerPtr OpenTemplateContainer(int file) {
    if (file < 0) return nullptr;
    TemplateContainerPtr container(new TemplateContainer);
    if (!readAt(file, container->slots.data(), kTemplateDirectorySize, 0)) return nullptr;
    // The duplicate lets the caller close its own descriptor, and close-on-exec keeps it out of
    // started programs.
    container->file = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    if (container->file < 0) return nullptr;
    return container;
}

TemplateElementPtr OpenTemplateElement(const TemplateContainer& container, DWORD kind, const char* name, int mode) {
    if (mode != 0) return nullptr;
    if (kind != TEMPLATE_ELEMENT_PROJECT_DATA && kind != TEMPLATE_ELEMENT_BITMAP_FOLDER) return nullptr;
    // Slot 0 is passed over because its bytes are the head that IsTemplateFile checks. The first
    // match wins.
    for (std::size_t slot = 1; slot < kTemplateSlots; ++slot) {
        const sTEMPLATESLOT& entry = container.slots[slot];
        if (entry.kind != kind || !nameMatches(entry, name)) continue;
        TemplateElementPtr element(new TemplateElement);
        element->file = ::fcntl(container.file, F_DUPFD_CLOEXEC, 0);
        if (element->file < 0) return nullptr;
        element->offset = entry.offset;
        element->length = entry.length;
        return element;
    }
    return nullptr;
}

void CloseTemplateElement(TemplateElementPtr element) { element.reset(); }

// Positions count from the element's start: with length 100, SEEK_END and -10 give 90. A negative
// target is refused and the position stays; one past the end is accepted, and reading there
// returns 0.
long SeekTemplateElement(TemplateElement& element, long distance, int origin) {
    std::int64_t target;
    switch (origin) {
        case SEEK_SET: target = distance; break;
        case SEEK_CUR: target = element.position + distance; break;
        case SEEK_END: target = element.length + distance; break;
        default: return -1;
    }
    if (target < 0) return -1;
    element.position = target;
    return static_cast<long>(target);
}

DWORD ReadTemplateElement(TemplateElement& element, void* buffer, DWORD count) {
    if (buffer == nullptr || element.position >= element.length) return 0;
    // Cuts the request at the element's end: length 300, position 256 and count 256 leave 44
    // bytes.
    const std::int64_t wanted = std::min<std::int64_t>(count, element.length - element.position);
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::pread(element.file, bytes + done, static_cast<std::size_t>(wanted - done),
                                    static_cast<off_t>(element.offset + element.position + done));
        if (got <= 0) break;
        done += got;
    }
    // Moves only by what arrived, so a read cut short can be continued from there.
    element.position += done;
    return static_cast<DWORD>(done);
}

DWORD GetTemplateElementLength(const TemplateElement& element) { return static_cast<DWORD>(element.length); }

// The element replaces the target whole, once it was read to its end: a
// template cut short leaves the file that was there.
BOOL ExtractTemplateElement(const std::string& target, const TemplateContainer& container, DWORD kind,
                            const char* name) {
    TemplateElementPtr element = OpenTemplateElement(container, kind, name, 0);
    if (!element) return FALSE;
    std::string bytes;
    std::array<char, kCopyBlock> block{};
    // An element of 600 bytes comes in blocks of 256, 256 and 88.
    while (static_cast<std::int64_t>(bytes.size()) < element->length) {
        const DWORD got = ReadTemplateElement(*element, block.data(), static_cast<DWORD>(block.size()));
        if (got == 0) return FALSE;
        bytes.append(block.data(), got);
    }
    return win32::replaceFileContents(target, bytes) ? TRUE : FALSE;
}
