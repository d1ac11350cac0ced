/*
 * Carries key macros over the clipboard as archives of the model's lists. ArchiveOf turns a list
 * into bytes for PutOnClipboard, and TakeFromClipboard returns bytes for ReadArchive, which
 * accepts them only if the list read from them writes back to a fitting length. A refused archive
 * leaves the list empty.
 */
#include "shell/project/KeyMacroClipboard.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "afx/CArchive.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "afx/CMemFile.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveDataVector.h"
#include "pageview/clipboard/ObjectClipboard.h"

namespace {

constexpr UINT kArchiveGrowth = 4096;

ObFormat objectFormat(KeyMacroFormat format) {
    switch (format) {
    case KeyMacroFormat::MacroVector: return ObFormat::MacroVector;
    case KeyMacroFormat::MacroKeyVector: return ObFormat::MacroKeyVector;
    case KeyMacroFormat::MacroKey: return ObFormat::MacroKey;
    }
    return ObFormat::MacroVector;
}

template <typename List>
std::vector<BYTE> archiveOf(const List& list) {
    CMemFile file(kArchiveGrowth);
    {
        // Serialize serves both loading and storing and so is not const, hence the cast. The
        // archive must be closed before the length is asked, since it buffers what it writes.
        CArchive archive(&file, CArchive::store);
        const_cast<List&>(list).Serialize(archive);
        archive.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the buffer to the caller; CMemFile allocates with the malloc family, so it is
    // released with free.
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    free(buffer);
    return bytes;
}

// The model's readers skip what they cannot make (an unknown opcode) and
// read counts as given. Written back, a whole list takes exactly the bytes
// it was read from (records keep their lengths); a skipped record leaves
// bytes over, and a count past the block ends the read.
template <typename List>
bool readArchive(const std::vector<BYTE>& bytes, List& list) {
    // The list is emptied before the first check, so its old macros are gone even when the bytes
    // are refused.
    list.DeleteAll();
    // Both lists start with their archive version 0x0100.
    if (bytes.size() < 2 || bytes[0] != 0x00 || bytes[1] != 0x01) return false;
    // The file works directly on this buffer without owning it, so the copy is declared first and
    // outlives it.
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    bool read = false;
    try {
        CArchive archive(&file, CArchive::load);
        list.Serialize(archive);
        archive.Abort();
        read = true;
    } catch (CException* error) {
        // MFC throws exceptions by pointer, and the handler has to delete them.
        error->Delete();
    } catch (const std::exception&) {
    }
    if (read) {
        // If the list writes back as 40 bytes and the block has 48, bytes 40 to 47 must be zero. A
        // skipped record makes the rewrite shorter, so its leftover bytes show up in that tail.
        const std::vector<BYTE> again = archiveOf(list);
        // The block may be longer than the archive; what follows must be zeros.
        read = again.size() <= bytes.size() &&
               std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(again.size()), bytes.end(),
                           [](BYTE b) { return b == 0; });
    }
    if (!read) list.DeleteAll();
    return read;
}

}  // namespace

UINT KeyMacroFormatId(KeyMacroFormat format) { return ObFormatId(objectFormat(format)); }

bool ClipboardOffers(KeyMacroFormat format) { return IsClipboardFormatAvailable(KeyMacroFormatId(format)) != FALSE; }

std::vector<BYTE> ArchiveOf(const CPrimitiveDataVector& list) { return archiveOf(list); }
std::vector<BYTE> ArchiveOf(const CMacroKeyDataVector& list) { return archiveOf(list); }
bool ReadArchive(const std::vector<BYTE>& bytes, CPrimitiveDataVector& list) { return readArchive(bytes, list); }
bool ReadArchive(const std::vector<BYTE>& bytes, CMacroKeyDataVector& list) { return readArchive(bytes, list); }

bool PutOnClipboard(HWND owner, KeyMacroFormat format, const std::vector<BYTE>& bytes) {
    // The system may round the block up; zeroing it gives the zero tail that readArchive demands.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes.size());
    if (block == 0) return false;
    if (void* target = GlobalLock(block)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(target));
        GlobalUnlock(block);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    // Emptying makes the owner window the clipboard's owner, which has to come before the data is
    // set.
    EmptyClipboard();
    const bool put = SetClipboardData(KeyMacroFormatId(format), block) != 0;
    // Once SetClipboardData succeeds the block belongs to the system; only after a failure is it
    // still ours to free.
    if (!put) GlobalFree(block);
    CloseClipboard();
    return put;
}

std::vector<BYTE> TakeFromClipboard(HWND owner, KeyMacroFormat format) {
    std::vector<BYTE> bytes;
    if (!OpenClipboard(owner)) return bytes;
    // The block stays the clipboard's property, so it is copied while the clipboard is open and
    // not freed.
    if (HGLOBAL block = GetClipboardData(KeyMacroFormatId(format))) {
        if (const auto* data = static_cast<const BYTE*>(GlobalLock(block))) {
            // GlobalSize may exceed the length that was put there, so the result can carry extra
            // bytes at its end.
            bytes.assign(data, data + GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return bytes;
}
