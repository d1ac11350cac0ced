// New-project template files: a 512-byte directory of sixteen 32-byte slots
// (slot 0 the head with its magic and name, slots 1 to 15 the elements) and
// the element data anywhere after it. The editor only reads them; the
// producer lives outside it. Files are read through POSIX descriptors, which
// is what the codec's picture-folder reader takes too.
#pragma once

#include <memory>
#include <string>

#include "pavimoshell_export.h"
#include "win32/types.h"

// Element kinds the editor reads.
inline constexpr DWORD TEMPLATE_ELEMENT_PROJECT_DATA = 17;
inline constexpr DWORD TEMPLATE_ELEMENT_BITMAP_FOLDER = 18;

inline constexpr DWORD kTemplateMagic = 0x3C5ACA53;
inline constexpr const char* kTemplateName = "PAVIMO NEWPRJ";
inline constexpr std::size_t kTemplateSlotSize = 32;
inline constexpr std::size_t kTemplateSlots = 16;
inline constexpr std::size_t kTemplateDirectorySize = kTemplateSlotSize * kTemplateSlots;

#pragma pack(push, 1)
// Slots 1 to 15 of the directory.
struct sTEMPLATESLOT {
    DWORD kind;     // 0 free
    char name[16];  // NUL-padded, may be empty
    DWORD offset;   // of the element data in the file
    DWORD length;
    DWORD reserved;
};
#pragma pack(pop)
static_assert(sizeof(sTEMPLATESLOT) == kTemplateSlotSize);

// An open container: its own descriptor and the directory read at open.
struct TemplateContainer;
// An element opened for reading: positions are relative to its start.
struct TemplateElement;

struct PAVIMOSHELL_EXPORT TemplateContainerDeleter {
    void operator()(TemplateContainer* container) const;
};
struct PAVIMOSHELL_EXPORT TemplateElementDeleter {
    void operator()(TemplateElement* element) const;
};
using TemplateContainerPtr = std::unique_ptr<TemplateContainer, TemplateContainerDeleter>;
using TemplateElementPtr = std::unique_ptr<TemplateElement, TemplateElementDeleter>;

// Whether the file holds the container head; its position is 0 afterwards
// in every case.
PAVIMOSHELL_EXPORT BOOL IsTemplateFile(int file);
// Null when the 512-byte directory cannot be read.
PAVIMOSHELL_EXPORT TemplateContainerPtr OpenTemplateContainer(int file);
// The first element of the kind (and of the name, when one is given) in slot
// order; only the project-data and bitmap-folder kinds, and only for reading
// (mode 0), are accepted.
PAVIMOSHELL_EXPORT TemplateElementPtr OpenTemplateElement(const TemplateContainer& container, DWORD kind,
                                                          const char* name, int mode);
PAVIMOSHELL_EXPORT void CloseTemplateElement(TemplateElementPtr element);
// SEEK_SET, SEEK_CUR or SEEK_END as origin; the new position relative to the
// element's start, -1 for an unknown origin or a position before the start.
PAVIMOSHELL_EXPORT long SeekTemplateElement(TemplateElement& element, long distance, int origin);
// Never reads past the element's end; the number of bytes read.
PAVIMOSHELL_EXPORT DWORD ReadTemplateElement(TemplateElement& element, void* buffer, DWORD count);
// The element's length in bytes.
DWORD GetTemplateElementLength(const TemplateElement& element);
// Copies the element into the file at `target` (created or emptied first).
PAVIMOSHELL_EXPORT BOOL ExtractTemplateElement(const std::string& target, const TemplateContainer& container,
                                               DWORD kind, const char* name);
