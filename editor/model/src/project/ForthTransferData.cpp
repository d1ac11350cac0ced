/*
 * Keeps a file name and a transfer value and moves them between the object and a record in the
 * project image. SetFileName and LoadFromImage both cut the name to kLongestName bytes and at the
 * first zero byte, so it always fits the record's field. An empty name stands for a project
 * without such a record.
 */
#include "model/project/ForthTransferData.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CForthTransferData, CDataChunk)

namespace {

constexpr std::size_t kLongestName = FORTHTRANSFER_NAME_SIZE - 1;

// The extension as a path splitter gives it: the text after the last dot of
// the last path part, none when that part has no dot.
std::string ExtensionOf(const std::string& path) {
    const std::size_t part = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name does not count: in C:\a.b\file the last dot is at 4 and the last
    // separator at 6, so the result is empty.
    if (dot == std::string::npos || (part != std::string::npos && dot < part)) return {};
    return path.substr(dot + 1);
}

}  // namespace

void CForthTransferData::SetFileName(const std::string& fileName) {
    fileName_ = fileName.substr(0, std::min(fileName.find('\0'), kLongestName));
}

BOOL CForthTransferData::LoadFromImage(const sPROJECT& project) {
    const auto* record = win32::resolveAs<sFORTHTRANSFER>(project.forthTransfer);
    if (!record) return TRUE;
    transfer_ = record->transfer;
    fileName_.assign(record->fileName, strnlen(record->fileName, kLongestName));
    return TRUE;
}

BOOL CForthTransferData::StoreIntoImage(sPROJECT& project) {
    if (fileName_.empty()) {
        // Without a name the whole record goes, and the transfer value with it.
        win32::heapFree(project.forthTransfer);
        project.forthTransfer = 0;
        return TRUE;
    }
    auto* record = win32::resolveAs<sFORTHTRANSFER>(project.forthTransfer);
    if (!record) {
        const VADDR address = win32::heapCalloc(sizeof(sFORTHTRANSFER));
        if (!address) return FALSE;
        project.forthTransfer = address;
        record = win32::resolveAs<sFORTHTRANSFER>(address);
    }
    record->transfer = static_cast<WORD>(transfer_);
    // Clearing the field removes the tail of a longer old name and leaves the closing zero, as at
    // most kLongestName bytes follow.
    std::memset(record->fileName, 0, sizeof record->fileName);
    std::memcpy(record->fileName, fileName_.data(), std::min(fileName_.size(), kLongestName));
    return TRUE;
}

BOOL CForthTransferData::IsFsmFile() const {
    return transfer_ && !fileName_.empty() && strcasecmp(ExtensionOf(fileName_).c_str(), "FSM") == 0;
}
