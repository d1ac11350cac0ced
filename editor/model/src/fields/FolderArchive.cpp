/*
 * Writes value folders to an archive and reads them back. The stream holds the run count and the
 * folder kind, then the entries, each followed by its text when the kind carries texts. Text
 * identifiers belong to the project's string pool, so loading checks each text in again and stores
 * the new identifier. Pool uses taken during a load are given back if it fails, and the folder
 * receives its block only after everything has been read.
 */
#include "model/fields/FolderArchive.h"

#include <cstring>
#include <span>
#include <vector>

#include "StringFolder.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/fields/ValueTextFolder.h"
#include "win32/memory.h"

namespace model {

namespace {

constexpr int kLongestText = 4096;

// Store and load must reach the same answer here, because it decides whether a text follows each
// entry in the stream.
bool CarriesTexts(WORD kind, FolderTexts texts) {
    return texts == FolderTexts::Recipe ? kind == FOLDER_KIND_TEXT : FolderHoldsTextUses(kind);
}

// The text of an entry as the archive carries it: the reader gives it a new
// identifier, except for a value-text entry that names no text.
WORD TakeTextBack(WORD written, const std::string& text, FolderTexts texts) {
    if (texts == FolderTexts::ValueTexts && !NamesPooledText(written)) return written;
    return CheckStringIn(text.c_str(), CurrentProjectImage());
}

void StoreEntry(CArchive& ar, const sFOLDERREC& entry, bool withText) {
    // The signed bounds travel as WORD: -1 is written as 0xFFFF, and the cast to SHORT in
    // LoadEntry makes it -1 again.
    ar << static_cast<WORD>(entry.first) << static_cast<WORD>(entry.last) << WORD{entry.text} << DWORD{entry.number};
    ar.Write(entry.zero, sizeof entry.zero);
    if (!withText) return;
    char text[kLongestText + 1] = {};
    RemoveString(entry.text, CurrentProjectImage(), text, sizeof text, FALSE);
    WriteArchivedText(ar, text);
}

sFOLDERREC LoadEntry(CArchive& ar) {
    WORD first = 0, last = 0, text = 0;
    DWORD number = 0;
    ar >> first >> last >> text >> number;
    sFOLDERREC entry{};
    entry.first = static_cast<SHORT>(first);
    entry.last = static_cast<SHORT>(last);
    entry.text = text;
    entry.number = number;
    if (ar.Read(entry.zero, sizeof entry.zero) != sizeof entry.zero) AfxThrowArchiveException(CArchiveException::endOfFile);
    return entry;
}

// Gives back the uses that the texts of loaded entries took.
void ReleaseTakenTexts(std::span<const sFOLDERREC> entries, FolderTexts texts) {
    for (const sFOLDERREC& entry : entries) {
        // Has to match what TakeTextBack took: a value-text entry that names no pooled text holds
        // no use.
        const bool held = texts == FolderTexts::Recipe ? entry.text != 0 : NamesPooledText(entry.text);
        if (held) RemoveString(entry.text, CurrentProjectImage(), nullptr, 0, TRUE);
    }
}

// The entries with their texts taken back; on a short archive the uses
// taken so far are given back before the exception goes on.
std::vector<sFOLDERREC> LoadEntries(CArchive& ar, WORD count, bool withTexts, FolderTexts texts) {
    std::vector<sFOLDERREC> entries;
    // With the space reserved, push_back does not allocate, so it cannot fail after a text was
    // checked in and lose track of that use.
    entries.reserve(count);
    try {
        for (WORD i = 0; i < count; ++i) {
            sFOLDERREC entry = LoadEntry(ar);
            // The text is read before TakeTextBack runs, so a short archive throws before this
            // entry takes a use.
            if (withTexts) entry.text = TakeTextBack(entry.text, ReadArchivedText(ar), texts);
            entries.push_back(entry);
        }
    } catch (...) {
        if (withTexts) ReleaseTakenTexts(entries, texts);
        throw;
    }
    return entries;
}

}  // namespace

// The length goes first as a LONG, without a terminator: "AB" is the number 2 followed by two
// bytes.
void WriteArchivedText(CArchive& ar, const std::string& text) {
    ar << static_cast<LONG>(text.size());
    if (!text.empty()) ar.Write(text.data(), static_cast<UINT>(text.size()));
}

std::string ReadArchivedText(CArchive& ar) {
    LONG length = 0;
    ar >> length;
    if (length <= 0) return {};
    // Checked before the string is allocated, so a damaged length cannot ask for a huge buffer.
    // Zero and negative lengths have already returned an empty text.
    if (length > kLongestText) AfxThrowArchiveException(CArchiveException::badIndex);
    std::string text(static_cast<std::size_t>(length), '\0');
    if (ar.Read(text.data(), static_cast<UINT>(length)) != static_cast<UINT>(length))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return text;
}

void StoreArchivedFolder(CArchive& ar, const sFOLDER& folder, FolderTexts texts) {
    const auto bytes = win32::resolve(folder.block, std::size_t{folder.count} * sizeof(sFOLDERREC));
    // A folder whose block cannot be resolved is written as empty, which keeps the count in step
    // with the entries that follow.
    const WORD count = bytes.empty() ? 0 : folder.count;
    ar << count << WORD{folder.kind};
    const bool withTexts = CarriesTexts(folder.kind, texts);
    for (WORD i = 0; i < count; ++i) {
        sFOLDERREC entry{};
        std::memcpy(&entry, bytes.data() + i * sizeof entry, sizeof entry);
        StoreEntry(ar, entry, withTexts);
    }
}

// Overwrites count and block without releasing them, so the folder must not own a block on entry.
// If loading throws, it is left empty with the new kind set.
void LoadArchivedFolder(CArchive& ar, sFOLDER& folder, FolderTexts texts) {
    WORD count = 0, kind = 0;
    ar >> count >> kind;
    folder.count = 0;
    folder.block = 0;
    folder.kind = kind;
    const bool withTexts = CarriesTexts(kind, texts);
    const std::vector<sFOLDERREC> entries = LoadEntries(ar, count, withTexts, texts);
    if (entries.empty()) return;
    const std::size_t size = entries.size() * sizeof(sFOLDERREC);
    const HGLOBAL block = GlobalAlloc(GHND, size);
    const auto target = win32::resolve(block, size);
    if (target.empty()) {
        if (block) GlobalFree(block);
        // The entries never reach the folder, so their pool uses would otherwise have no owner.
        if (withTexts) ReleaseTakenTexts(entries, texts);
        AfxThrowMemoryException();
    }
    std::memcpy(target.data(), entries.data(), size);
    folder.block = block;
    folder.count = count;
}

}  // namespace model
