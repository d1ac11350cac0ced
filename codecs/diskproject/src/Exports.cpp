// The exports of P32MPRJ200. A body or an element that does not hold what it
// promises ends the call with the export's message box and its error result;
// the caller's blocks stay as they were.
#include <unistd.h>

#include <array>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "ElementFiles.h"
#include "codecsupport/LockedReference.h"
#include "HostServices.h"
#include "P32MPRJ200.h"
#include "PictureFolder.h"
#include "ProjectBody.h"
#include "ProjectLayout.h"
#include "win32/exports.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/heaptext.h"

#ifndef DLL_PROCESS_ATTACH
#define DLL_PROCESS_ATTACH 1
#endif

namespace {

using namespace mprj;

using codecsupport::LockedReference;

// Runs an export's work and turns a fault of the data or a lack of memory into one message box and
// a zero result of the body's own return type. Other exceptions pass through.
template <class Body>
auto guarded(const char* message, Body body) -> decltype(body()) {
    try {
        return body();
    } catch (const BodyFault&) {
    } catch (const std::bad_alloc&) {
    }
    MessageBox(nullptr, message, "", MB_OK);
    return {};
}

// A missing record or keyword address gives the defaults. Words are compared whole and
// case-sensitively: "501 fixrmenufield" sets both options, "5010" none.
DecodeOptions optionsFrom(const sLOADOPTIONS* options) {
    DecodeOptions decoded;
    if (!options || !options->keywords) return decoded;
    std::istringstream words{std::string(win32::textViewAt(options->keywords))};
    for (std::string word; words >> word;) {
        if (word == "501") decoded.olderBody = true;
        if (word == "fixrmenufield") decoded.repairFields = true;
    }
    return decoded;
}

HGLOBAL getProject(sPROJECTREF body, const DecodeOptions& options) {
    LockedReference bytes(body);
    // An empty reference gives 0 without a message box, unlike a body that is there but damaged.
    if (bytes.bytes().empty()) return 0;
    return guarded("Exception in geting project...", [&] { return DecodeProjectFile(bytes.bytes(), options); });
}

// The bytes in a new movable global block whose handle goes to the slot.
DWORD handOver(const std::vector<BYTE>& bytes, HGLOBAL* slot) {
    // Every byte is copied in, so the block needs no zero fill first.
    const HGLOBAL block = bytes.empty() ? 0 : GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    *slot = block;
    // No bytes and no memory look alike to the caller: the slot and the length are both 0.
    if (!block) return 0;
    std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    return static_cast<DWORD>(bytes.size());
}

}  // namespace

// Refuses to load into a process without the application's allocator.
WIN32_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // The allocator is asked for only on process attach; every other reason succeeds.
    return reason != DLL_PROCESS_ATTACH || applicationAllocator() != nullptr;
}

WIN32_EXPORT HGLOBAL GetProject(sPROJECTREF body) { return getProject(body, {}); }

WIN32_EXPORT HGLOBAL GetProjectExt(sPROJECTREF body, const sLOADOPTIONS* options) {
    return getProject(body, optionsFrom(options));
}

WIN32_EXPORT DWORD SaveProject(sPROJECTREF project, HGLOBAL* body) {
    if (!body) return 0;
    *body = 0;
    LockedReference record(project);
    if (!record.as<sPROJECT>()) return 0;
    // When the encoder throws, the assignment to the slot never happens, so the caller finds the 0
    // set above together with a length of 0.
    return guarded("Exception during save project...", [&] {
        *body = EncodeProjectBlock(record.as<sPROJECT>());
        return static_cast<DWORD>(GlobalSize(*body));
    });
}

WIN32_EXPORT DWORD SaveProjectElement(sPROJECTREF project, HGLOBAL* body, WORD kind, void* source) {
    if (!body) return 0;
    *body = 0;
    if (!source) return 0;
    return guarded("Exception during save project...", [&] {
        // Every kind except the tag table is handled as the network element, so `source` must then
        // address a 75-byte record.
        if (kind != PROJECT_ELEMENT_TAGS) return handOver(encodeNetworkElement(static_cast<const BYTE*>(source)), body);
        const auto* tags = static_cast<const sTAGELEMENT*>(source);
        // Spelled as a DWORD because all returns of the lambda must agree on one type; a plain 0
        // would be an int.
        if (!tags->tagHead) return DWORD{0};
        return handOver(encodeTagElement(tags->tagHead, tags->project), body);
    });
}

WIN32_EXPORT BOOL GetProjectElement(sPROJECTREF body, WORD kind, void* destination) {
    LockedReference element(body);
    if (element.bytes().empty() || !destination) return FALSE;
    // For the network element the destination is the record to fill. For tags it is an sTAGELEMENT
    // that is only read: the result goes to the head it points to and to the string table of its
    // project.
    return guarded("Exception in geting project...", [&]() -> BOOL {
        if (kind != PROJECT_ELEMENT_TAGS) {
            decodeNetworkElement(element.bytes(), static_cast<BYTE*>(destination));
            return TRUE;
        }
        const auto* tags = static_cast<const sTAGELEMENT*>(destination);
        if (!tags->tagHead) return FALSE;
        return decodeTagElement(element.bytes(), tags->tagHead, tags->project) ? TRUE : FALSE;
    });
}

// Reads a picture folder from the descriptor's current position into the project. The folder's
// length is not known beforehand, so everything up to the end is read and the position is then set
// back to just behind the folder. The result counts the bytes after the 20-byte head.
WIN32_EXPORT DWORD ReadDIBFolder(sPROJECTREF project, int file, int repair) {
    LockedReference record(project);
    if (!record.as<sPROJECT>() || file < 0) return 0;
    const off_t start = lseek(file, 0, SEEK_CUR);
    std::vector<BYTE> rest;
    std::array<BYTE, 65536> chunk;
    for (ssize_t got; (got = read(file, chunk.data(), chunk.size())) > 0;) rest.insert(rest.end(), chunk.begin(), chunk.begin() + got);
    if (rest.size() < 20) return 0;
    const auto head = std::span<const BYTE>(rest).first(20);
    // The last line takes this count as the sign of success, so a value left from earlier pictures
    // must not survive.
    std::fill_n(record.bytes().begin() + layout::kPictureCount, 20, BYTE{0});
    const WORD pictures = u16(head, 0);
    const WORD uses = u16(head, 2);
    BodyCursor in(std::span<const BYTE>(rest).subspan(20));
    DWORD consumed = 0;
    try {
        // The nesting decides who keeps the blocks: a BodyFault is caught while they are still
        // logged, and they are handed over; a bad_alloc leaves this scope, and the destructor
        // frees them.
        Allocations blocks(applicationAllocator());
        try {
            readPictureFolder(in, record.bytes(), pictures, uses, blocks, repair != 0);
        } catch (const BodyFault&) {
            // A short read keeps what was read completely.
        }
        // Without this the destructor would free the blocks just read into the project.
        blocks.handOver();
        consumed = static_cast<DWORD>(in.position());
    } catch (const std::bad_alloc&) {
        consumed = 0;
    }
    // The cursor started behind the head, so its 20 bytes are added here: a start of 1,000 with
    // 300 bytes consumed sets the position to 1,320. A descriptor that cannot seek gave a negative
    // start and is left at its end.
    if (start >= 0) lseek(file, start + 20 + static_cast<off_t>(consumed), SEEK_SET);
    return u16(record.bytes(), layout::kPictureCount) ? consumed : 0;
}
