/*
 * Supplies the steps that turn a stored project image into consistent document objects. A table
 * keyed by type and sub-kind creates the object for a record, and other code can register further
 * classes in it. Separate passes then give objects usable numbers, match the firmware version with
 * the listed ones and remove recipe pages that no longer qualify. The numbering passes work on
 * objects, while the recipe pass edits the image's own memory blocks in place. The firmware step
 * shows nothing itself and returns the message for its caller.
 */
#include "shell/document/DocumentLoad.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>

#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/FreeObjectNumber.h"
#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/PavimoDocServices.h"
#include "model/pages/CharShapeData.h"
#include "model/project/GroupData.h"
#include "model/chunks/ProjectImage.h"
#include "model/pages/ShapeData.h"
#include "model/project/VideoInputData.h"
#include "model/text/StaticText.h"
#include "model/fields/AttributeField.h"
#include "model/fields/BarGraphField.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeMenuField.h"
#include "model/touch/TimeBoxData.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

// Marks a table entry that serves a type whatever its sub-kind. Lookup falls back to it only after
// the exact pair was not found.
constexpr WORD kAnySubKind = 0xFFFF;
constexpr UINT kMissingFirmwareMessage = 10037;
constexpr UINT kUnknownFirmwareMessage = 10038;
constexpr char kMissingFirmwareText[] =
    "The project does not contain the panel firmware version.\n  Please open the Panel Setup dialog and select the "
    "correct version number.";
constexpr char kUnknownFirmwareText[] =
    "The project contains FW version %s not described in the Panel Database.\nIt will be substituted by version "
    "%s.%s.\"";
// The recipe block holds a count word at byte 4 and, at byte 6, the address of its entries. An
// entry takes 10 bytes: the word at 4 counts its pages and the address at 6 leads to an array of
// page numbers, one word each.
constexpr std::size_t kRecipeBlockCountAt = 4;
constexpr std::size_t kRecipeBlockEntriesAt = 6;
constexpr std::size_t kRecipeEntrySize = 10;
constexpr std::size_t kFieldRecipeByte = 95;
constexpr BYTE kRecipeField = 2;

using Key = std::pair<WORD, WORD>;

// Builds a maker that ignores sub-kind and link and returns a default-constructed object made with
// new, which the caller then owns.
template <typename T>
ImageObjectMaker Make() {
    return [](WORD, void*) -> CObDataChunk* { return new T; };
}

// The table is created at the first call, so a class can register itself during static
// initialisation without depending on the order in which source files are initialised.
std::map<Key, ImageObjectMaker>& Makers() {
    static std::map<Key, ImageObjectMaker> makers{
        {{10, 2}, Make<CCharRectData>()},      {{10, 4}, Make<CCharLineData>()},
        {{10, kAnySubKind}, Make<CTTFText>()}, {{11, kAnySubKind}, Make<CTimeBoxData>()},
        {{13, kAnySubKind}, Make<CBitmapData>()}, {{23, kAnySubKind}, Make<CDateField>()},
        {{24, kAnySubKind}, Make<CTimeField>()}, {{25, kAnySubKind}, Make<CDynGraphicField>()},
        {{26, kAnySubKind}, Make<CAttributeField>()}, {{27, kAnySubKind}, Make<CBarGraphField>()},
        {{28, kAnySubKind}, Make<CColorBoxData>()}, {{29, kAnySubKind}, Make<CNumericField>()},
        {{30, kAnySubKind}, Make<CTTFMsgTextField>()}, {{31, kAnySubKind}, Make<CRecipeMenuField>()},
        {{33, 2}, Make<CRectData>()},          {{33, 3}, Make<COvalData>()},
        {{33, 4}, Make<CLineData>()},          {{34, kAnySubKind}, Make<CGroupData>()},
        {{37, kAnySubKind}, Make<CTTFText>()}, {{38, kAnySubKind}, Make<CTTFMsgTextField>()},
        {{39, kAnySubKind}, Make<CTTFMsgTextField>()}, {{36, kAnySubKind}, Make<CVideoInputData>()},
    };
    return makers;
}

std::string VersionText(int version) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", version / 100, version % 100);
    return text;
}

// Copies the bytes because fields in these packed records need not be aligned for their type. The
// offset is not checked, so callers must first make sure that the span reaches far enough.
WORD ReadWord(std::span<const BYTE> bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

VADDR ReadAddress(std::span<const BYTE> bytes, std::size_t at) {
    VADDR value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A page counts when at least one of its field records has the recipe value in its type byte. A
// page number without a record gives false.
bool PageHasRecipeField(const sPROJECT& project, int pageNumber) {
    const sPAGEREC* page = model::GetPageRecord(project, pageNumber);
    if (!page) return false;
    auto bytes = win32::resolve(page->fields);
    // The stored count is limited to the whole records the memory block can hold, so a count that
    // is too high does not lead past its end.
    const std::size_t count = std::min<std::size_t>(page->fieldCount, bytes.size() / sizeof(tagFIELDREC));
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i * sizeof(tagFIELDREC) + kFieldRecipeByte] == kRecipeField) return true;
    return false;
}

// Frees the recipe block with the page arrays of its entries.
void FreeRecipeBlock(sPROJECT& project, std::span<BYTE> entries, std::size_t count) {
    // Works from the inside out: page arrays, then the entry table, then the block. The addresses
    // of the inner parts are stored in the outer ones, so the reverse order would read freed
    // memory.
    for (std::size_t i = 0; i < count; ++i) win32::heapFree(ReadAddress(entries, i * kRecipeEntrySize + 6));
    win32::heapFree(ReadAddress(win32::resolve(project.recipeList), kRecipeBlockEntriesAt));
    win32::heapFree(project.recipeList);
    project.recipeList = 0;
}

}  // namespace

// Replaces an earlier fallback for the type. Exact pairs keep precedence: registering type 10
// leaves sub-kinds 2 and 4 with their own classes.
void RegisterImageObjectClass(WORD type, ImageObjectMaker maker) { Makers()[{type, kAnySubKind}] = std::move(maker); }

// Type 10 with sub-kind 2 finds its exact entry and gives a CCharRectData, while type 10 with
// sub-kind 7 falls back to CTTFText. An unknown type gives null, which the caller must handle.
CObDataChunk* CreateImageObject(WORD type, WORD subKind, void* link) {
    auto& makers = Makers();
    auto exact = makers.find({type, subKind});
    if (exact != makers.end()) return exact->second(subKind, link);
    // Shapes of type 33 come in three sub-kinds only.
    if (type == 33) return nullptr;
    auto any = makers.find({type, kAnySubKind});
    return any != makers.end() ? any->second(subKind, link) : nullptr;
}

// Renumbers the objects on an import, or when there are at least two and every one of them has
// number 1. In other cases the numbers are left alone, so a single object with number 1 keeps it.
void RepairObjectNumbers(model::PavimoDocServices* document, const std::vector<CObDataChunk*>& objects,
                         bool importing) {
    const auto ones = std::count_if(objects.begin(), objects.end(), [](const CObDataChunk* o) { return o->GetNumber() == 1; });
    const bool allOne = ones > 1 && static_cast<std::size_t>(ones) == objects.size();
    if (!importing && !allOne) return;
    // The document's numbers are collected once and kept as each object
    // takes its new one (with as many uses as the object has).
    if (!document) document = model::GetCurrentDoc();
    model::TakenObjectNumbers taken;
    std::map<const CObDataChunk*, std::size_t> usesOf;
    if (document) {
        CObDataChunkVector uses;
        document->CountObjectUses(uses);
        for (const CObDataChunk* use : uses)
            if (use) {
                // Uses are counted per number and per object, because one object may be used
                // several times and several objects may share a number.
                ++taken[use->GetNumber()];
                ++usesOf[use];
            }
    }
    DWORD next = 1;
    for (CObDataChunk* object : objects) {
        const DWORD number = model::FreeObjectNumber(taken, next);
        const auto found = usesOf.find(object);
        if (found != usesOf.end()) {
            // The old number is given up before SetNumber overwrites it. With three objects
            // sharing number 1, used once each, the first one to move lowers the count of 1 from 3
            // to 2, so 1 still counts as taken by the others.
            taken[object->GetNumber()] -= found->second;
            taken[number] += found->second;
        }
        object->SetNumber(number);
        // The next search starts behind the number just given. This matters for objects the
        // document does not use, since their new numbers are not entered in the taken list.
        next = number + 1;
    }
}

void AssignMissingObjectNumbers(model::PavimoDocServices* document, const std::vector<CObDataChunk*>& bitmaps) {
    for (CObDataChunk* object : bitmaps) {
        // Numbers below the provisional range are final and stay as they are.
        if (object->GetNumber() < model::kFirstProvisionalNumber) continue;
        const DWORD wanted = model::NextChunkNumber();
        // The counter is advanced before the free number is looked up, so the next object starts
        // from a different wanted number.
        model::SetNextChunkNumber(wanted + 1);
        object->SetNumber(CObDataChunk::GetFreeObjectNumber(document, wanted));
    }
}

// Returns the version to use, with message number 0 when there is nothing to tell. An empty list
// leaves the version unchanged, as there is nothing to compare it with.
FirmwareReconciliation ReconcileFirmwareVersion(int version, const std::vector<int>& listed, bool quiet) {
    FirmwareReconciliation result{version, 0, {}};
    if (listed.empty()) return result;
    const int fallback = listed.back();
    if (version == 0) {
        result.version = fallback;
        // The quiet flag silences only the message about a missing version; a substituted version
        // is reported regardless.
        if (!quiet) {
            result.messageId = kMissingFirmwareMessage;
            result.message = kMissingFirmwareText;
        }
        return result;
    }
    if (std::find(listed.begin(), listed.end(), version) != listed.end()) return result;
    // Takes the first listed version above the wanted one, which is the nearest only if the list
    // ascends. With 500, 520 and 610 listed, 510 becomes 520, while 700 has none above it and
    // becomes the last, 610.
    const auto above = std::find_if(listed.begin(), listed.end(), [&](int v) { return v > version; });
    result.version = above != listed.end() ? *above : fallback;
    char major[16], minor[16], text[512];
    std::snprintf(major, sizeof major, "%d", result.version / 100);
    std::snprintf(minor, sizeof minor, "%02d", result.version % 100);
    std::snprintf(text, sizeof text, kUnknownFirmwareText, VersionText(version).c_str(), major, minor);
    result.messageId = kUnknownFirmwareMessage;
    result.message = text;
    return result;
}

// Returns TRUE when a page had to go. A block too short for its count and entry address is left
// untouched and gives FALSE.
BOOL RemoveMissingRecipePages(sPROJECT& project) {
    auto block = win32::resolve(project.recipeList);
    if (block.size() < kRecipeBlockEntriesAt + sizeof(VADDR)) return FALSE;
    auto entries = win32::resolve(ReadAddress(block, kRecipeBlockEntriesAt));
    const std::size_t count = std::min<std::size_t>(ReadWord(block, kRecipeBlockCountAt), entries.size() / kRecipeEntrySize);
    BOOL changed = FALSE;
    for (std::size_t i = 0; i < count; ++i) {
        BYTE* entry = entries.data() + i * kRecipeEntrySize;
        auto pages = win32::resolve(ReadAddress(entries, i * kRecipeEntrySize + 6));
        const std::size_t n = std::min<std::size_t>(ReadWord(entries, i * kRecipeEntrySize + 4), pages.size() / 2);
        std::vector<WORD> kept;
        for (std::size_t p = 0; p < n; ++p) {
            const WORD page = ReadWord(pages, p * 2);
            // A page stays if its number is neither 0 nor above the page count and the page still
            // has a recipe field. In a project of 10 pages, the list 3, 0, 12 shrinks to 3,
            // provided page 3 has such a field.
            if (page != 0 && page <= project.pageCount && PageHasRecipeField(project, page)) kept.push_back(page);
        }
        if (kept.size() == n) continue;
        changed = TRUE;
        // An entry that loses its last page takes the whole recipe block with it. The function
        // must return here, because the spans used by the loop now refer to freed memory.
        if (kept.empty()) {
            FreeRecipeBlock(project, entries, count);
            return changed;
        }
        // The new array is allocated before the old one is freed, so when memory runs out the
        // entry keeps its old array and count.
        const VADDR array = win32::heapAlloc(kept.size() * sizeof(WORD));
        if (!array) continue;
        std::memcpy(win32::resolve(array).data(), kept.data(), kept.size() * sizeof(WORD));
        // The old address is read from the entry here, before the new one overwrites it below;
        // afterwards the old array could no longer be freed.
        win32::heapFree(ReadAddress(entries, i * kRecipeEntrySize + 6));
        const WORD keptCount = static_cast<WORD>(kept.size());
        std::memcpy(entry + 4, &keptCount, sizeof keptCount);
        std::memcpy(entry + 6, &array, sizeof array);
    }
    return changed;
}
