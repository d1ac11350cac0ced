/*
 * Helpers shared by the trend objects: they carry fields between a live record and its archive
 * block, handle text addresses inside records, bind fields to tags and report panel limits.
 * Storing and loading an archived field both end in CarryElements with source and target
 * exchanged, so one table row describes both directions. The helpers that need the current
 * document or controller manager do nothing when there is none.
 */
#include "model/touch/TrendObjectSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FontRecords.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/project/ModelStrings.h"
#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/ControllerMgr.h"
#include "model/fields/RefField.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TagServices.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace model {

// The font goes through a local structure because the bytes may start at an address that does not
// suit the structure's alignment.
void LogFontToArchive(const BYTE* logFont, BYTE* font16) {
    sLOGFONT32 font{};
    std::memcpy(&font, logFont, sizeof font);
    std::memcpy(font16, LogFont32to16(&font), kLogFont16Size);
}

void LogFontFromArchive(const BYTE* font16, BYTE* logFont) {
    sLOGFONT16 font{};
    std::memcpy(&font, font16, sizeof font);
    std::memcpy(logFont, LogFont16to32(&font), kLogFontSize);
}

namespace {

// An element of one width into one of another: the low bytes, the rest zero
// (the records and blocks are little-endian).
void CarryElements(const ArchivedField& field, ArchiveCarry carry, const BYTE* from, std::size_t fromSize, BYTE* to,
                   std::size_t toSize) {
    // This copies toSize bytes whatever fromSize is, so a row carried this way needs equal widths
    // on both sides.
    if (carry == ArchiveCarry::Same) {
        std::memcpy(to, from, toSize);
        return;
    }
    // A 16-byte field of 4 elements carried into 8 bytes, for example, gives element widths of 4
    // and 2. The count must divide both sizes and must not be 0.
    const std::size_t fromElement = fromSize / field.count, toElement = toSize / field.count;
    for (std::size_t i = 0; i < field.count; ++i, from += fromElement, to += toElement) {
        if (carry == ArchiveCarry::Integer) {
            // Clearing first gives the upper bytes a definite value when the target is wider. A
            // 300 in four bytes goes through two bytes (2C 01) and back unchanged.
            std::memset(to, 0, toElement);
            std::memcpy(to, from, std::min(fromElement, toElement));
        } else if (fromElement == kLogFontSize) {
            // The element width tells the direction: a source of kLogFontSize is the record's font
            // on its way to the archive.
            LogFontToArchive(from, to);
        } else {
            LogFontFromArchive(from, to);
        }
    }
}

}  // namespace

void StoreArchivedField(const ArchivedField& field, const void* record, void* block) {
    CarryElements(field, field.carry, static_cast<const BYTE*>(record) + field.record, field.recordSize,
                  static_cast<BYTE*>(block) + field.archive, field.archiveSize);
}

void LoadArchivedField(const ArchivedField& field, const void* block, void* record) {
    CarryElements(field, field.carry, static_cast<const BYTE*>(block) + field.archive, field.archiveSize,
                  static_cast<BYTE*>(record) + field.record, field.recordSize);
}

void ReadArchiveBlock(CArchive& ar, void* block, std::size_t size) {
    // A partial read counts as the end of the file, so callers never go on with a half-filled
    // block.
    if (ar.Read(block, static_cast<UINT>(size)) != size) AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Copies bytes instead of dereferencing, since callers pass arbitrary offsets into a record.
VADDR LoadAddress(const void* at) {
    VADDR value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void StoreAddress(void* at, VADDR value) { std::memcpy(at, &value, sizeof value); }

// The search for the terminator stays inside the resolved span, so an unterminated text is copied
// up to the span's end. An address that does not resolve gives 0, while an empty text gives a
// block of one byte.
VADDR DuplicateHeapText(VADDR text) {
    const auto bytes = win32::resolve(text, 1);
    if (bytes.empty()) return 0;
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<std::size_t>(std::find(begin, begin + bytes.size(), '\0') - begin);
    const VADDR copy = win32::heapCalloc(length + 1);
    if (auto target = win32::resolve(copy, length + 1); !target.empty()) std::memcpy(target.data(), begin, length);
    return copy;
}

bool IsEmptyHeapText(VADDR text) {
    const auto bytes = win32::resolve(text, 1);
    return bytes.empty() || bytes[0] == 0;
}

bool HasNoAddress(const tagFIELDREC& field) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&field.address);
    return std::all_of(bytes, bytes + 22, [](BYTE b) { return b == 0; });
}

int CountTouchObjectsOfKind(const std::vector<CObDataChunk*>& objects, BYTE kind) {
    // The cast gives null for a null entry or another class, and such entries are not counted.
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [kind](CObDataChunk* object) {
        const auto* touch = dynamic_cast<const CTouchCellData*>(object);
        return touch && touch->GetKindCode() == kind;
    }));
}

int CountTouchObjectsOfKind(const CObDataChunkVector& objects, BYTE kind) {
    return CountTouchObjectsOfKind(std::vector<CObDataChunk*>(objects.begin(), objects.end()), kind);
}

// A document without a project is still validated, with a null project and network kind 0.
void ValidateFieldAddress(tagFIELDREC& field, int flag) {
    PavimoDocServices* document = GetCurrentDoc();
    if (!document) return;
    sPROJECT* project = document->GetProject();
    const BYTE network = project ? project->targetSetup.networkKind : 0;
    document->ValidatePlcAddress(project, field.address.bytes, flag, 0, network);
}

void RevalidateFieldAddress(tagFIELDREC& field) {
    ControllerMgr* manager = CurrentControllerMgr();
    if (!manager) return;
    if (auto driver = manager->LoadDriverForField(GetCurrentDoc(), field))
        if (driver->IsFieldSaveReqd()) driver->ValidateFieldOnPlcSetupChange(field);
}

namespace {

// An empty name leaves the field's tag index as it was. Otherwise the index is that of the tag
// found or newly added under this name.
void BindTag(tagFIELDREC& field, const std::string& name, CTagVector& tags) {
    if (name.empty()) return;
    uPLCADR& address = field.address;
    const int index = tags.FindOrAddTag(name, address.record.protocolCode, address.record.nodeKey, address, 0);
    address.record.tagListIndex = static_cast<WORD>(index);
}

}  // namespace

void RegisterReferenceTag(CRefField& reference, CTagVector& tags) {
    if (tagFIELDREC* field = reference.GetFieldRecord()) BindTag(*field, reference.GetTagName(), tags);
}

// Unlike RegisterReferenceTag, this takes the name from the tag host by looking up the field's
// address, not from the reference, and binds into the current document's tags.
void RebindReferenceTag(CRefField& reference) {
    PavimoDocServices* document = GetCurrentDoc();
    CTagVector* tags = document ? document->GetTagVector() : nullptr;
    tagFIELDREC* field = reference.GetFieldRecord();
    if (!tags || !field) return;
    BindTag(*field, CurrentTagHost().FindTagNameForAddress(field->address), *tags);
}

// The loaded string serves as the format, so it must hold one conversion for an int. Output beyond
// 511 characters is cut off.
void ShowLimitMessage(UINT stringId, LONG value) {
    char message[512];
    std::snprintf(message, sizeof message, LoadModelString(stringId).c_str(), static_cast<int>(value));
    MessageBox(nullptr, message, nullptr, MB_OK | MB_ICONWARNING);
}

}  // namespace model
