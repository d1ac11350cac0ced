/*
 * Writes the recipe part of the image: a 10-byte head, one 8-byte record per page with recipe
 * fields, a form word and the default values, plus a separate index of the fields marked for
 * transfer. WriteRecipes sorts the written fields by page and gives each page to a
 * RecipePageLayout, which places the fields and adds their values to one shared buffer. A page's
 * data begin where the previous page's ended, so the pages must be laid out in order. The values
 * then go inline or into a global memory block kept here until TakeRecipeDefaults hands it over.
 * WriteRecipeFieldIndex reads offsets that the layout stored in the field records, so it belongs
 * after WriteRecipes.
 */
#include "RecipeElement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PageTable.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "RecipeLayout.h"
#include "WriteGroups.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kRecipeHeadSize = 10;
constexpr WORD kFormInline = 2;
constexpr WORD kFormSeparate = 3;
constexpr DWORD kBlockHead = 40;
constexpr BYTE kRecipeArea = 4;
constexpr char kDefaultsName[] = "Recipedefault.dat";

// Owned here until TakeRecipeDefaults passes it on; a block that was not taken is freed when the
// next WriteRecipes starts.
HGLOBAL recipeDefaults = 0;

bool recipeLocking() { return GetPrivateProfileInt("Pavimo", "RecipeLocking", 1, "Pavimo.ini") != 0; }

// A recipe field: a data record of a panel-internal variable in the recipe area.
bool isRecipeRecord(const Image& image, DWORD record) {
    const BYTE kind = image.get8(record + 2);
    return (kind & 0x7F) == 2 && (kind & 0x80) && image.get8(record + 13 + CurrentRun().addressLength) == kRecipeArea;
}

// The page's own count, or the count its recipe group was evened out to.
WORD parameterSets(const sPROJECT& project, WORD page) {
    const auto& evened = CurrentPass().evenedParameterSets;
    if (page < evened.size() && evened[page] != 0) return evened[page];
    return PageParameterSets(project, page);
}

// The separate block: a 40-byte head naming the file, then the data.
HGLOBAL separateBlock(const std::vector<BYTE>& data) {
    const DWORD size = static_cast<DWORD>(data.size()) + kBlockHead;
    const HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return 0;
    if (!GlobalLock(block)) {
        GlobalFree(block);
        return 0;
    }
    // The name has 17 characters, so byte 12 holds 17 and the name fills bytes 13 to 29. A reader
    // that starts at 23 plus byte 12 lands on 40, where the data begin; a name of another length
    // would break that match. GHND leaves the other head bytes zero.
    BYTE* bytes = win32::resolve(block, size).data();
    bytes[12] = sizeof kDefaultsName - 1;
    std::memcpy(bytes + 13, kDefaultsName, sizeof kDefaultsName - 1);
    writeField<DWORD>(bytes, 34, size);
    if (!data.empty()) std::memcpy(bytes + kBlockHead, data.data(), data.size());
    GlobalUnlock(block);
    return block;
}

// dataSize is the end of the data so far and also the base offset of the next page; on overflow it
// holds the limit instead.
struct RecipeTotals {
    WORD pages = 0;
    WORD largestSets = 0;
    DWORD dataSize = 0;
    bool overflow = false;
};

// The recipe page records from `at`; the offset after them.
DWORD layOutPages(sPROJECT& project, Image& image, DWORD at, std::vector<BYTE>& data, RecipeTotals& totals) {
    // The written fields of each page, in their order, gathered in one walk:
    // the fields of page p are byPage[first[p]] up to byPage[first[p + 1]].
    const std::vector<WrittenField>& written = WrittenFields();
    // A counting sort: each count goes one slot too high, so the running sum turns the counts into
    // start indexes. With 2, 0 and 3 fields on three pages, first becomes 0, 2, 2, 5. Both walks
    // must skip fields beyond the page count by the same test, or the indexes no longer fit.
    std::vector<DWORD> first(std::size_t{project.pageCount} + 1, 0);
    for (const WrittenField& field : written)
        if (field.page < project.pageCount) ++first[field.page + 1u];
    for (std::size_t p = 1; p < first.size(); ++p) first[p] += first[p - 1];
    std::vector<const WrittenField*> byPage(first.back());
    {
        std::vector<DWORD> next(first.begin(), first.end() - 1);
        for (const WrittenField& field : written)
            if (field.page < project.pageCount) byPage[next[field.page]++] = &field;
    }
    for (WORD page = 0; page < project.pageCount && !totals.overflow; ++page) {
        const WORD sets = parameterSets(project, page);
        RecipePageLayout layout(project, image, page, sets, totals.dataSize);
        for (DWORD k = first[page]; k < first[page + 1u]; ++k)
            if (const WrittenField* field = byPage[k]; isRecipeRecord(image, field->record))
                layout.AddRecipeField(field->item, field->projectField, field->record);
        DWORD total = 0;
        WORD recordSize = 0;
        const LONG next = layout.LayOut(at, data, total, recordSize);
        if (next < 0) {
            totals.overflow = true;
            totals.dataSize = total;
            ++totals.pages;
            totals.largestSets = std::max<WORD>(totals.largestSets, sets);
            break;
        }
        // Zero means the page has no recipe fields: it gets no record and leaves the data end
        // where it was.
        if (next == 0) continue;
        ++totals.pages;
        totals.largestSets = std::max<WORD>(totals.largestSets, sets ? sets : 1);
        totals.dataSize = total;
        at = static_cast<DWORD>(next);
    }
    return at;
}

// With 2 pages, at most 3 parameter sets and 100 data bytes this gives 100 + 28 + 6 + 20 = 154.
DWORD recipeBytes(const RecipeTotals& totals) {
    if (totals.pages == 0) return 0;
    return totals.dataSize + 14 * DWORD{totals.pages} + 2 * DWORD{totals.largestSets} + 20;
}

}  // namespace

// Bit 7 selects the scale of the low seven bits: clear divides by 10, set multiplies by 10. Then
// 50 is added, or 100 in a network, and a sum of 255 or more becomes 0. So 0x14 gives 2 + 50 = 52,
// and 0x94 gives 200 + 50 = 250, but 0 in a network because 300 is too large.
WORD RecipeRefreshTime(BYTE cycle, bool areaDisabled, bool network) {
    const DWORD low = cycle & 0x7F;
    if (low == 0 || areaDisabled) return 0;
    DWORD t = 0;
    if (!(cycle & 0x80)) t = low / 10;
    else t = low <= 25 ? low * 10 : 255;
    t += network ? 100 : 50;
    return t < 255 ? static_cast<WORD>(t) : 0;
}

HGLOBAL TakeRecipeDefaults() {
    // Clearing the handle moves ownership to the caller; otherwise the next WriteRecipes would
    // free a block the caller still holds.
    const HGLOBAL block = recipeDefaults;
    recipeDefaults = 0;
    return block;
}

DWORD WriteRecipes(sPROJECT& project, Image& image, DWORD cursor) {
    PassState& pass = CurrentPass();
    if (recipeDefaults) GlobalFree(recipeDefaults);
    recipeDefaults = 0;
    CreateWriteTable();
    const DWORD a = CurrentRun().addressLength;
    const BYTE cycle = image.get8(pass.panelSetupOffset + 36 + 2 * a);
    const bool area2Disabled = projectWord(project, project::kAreaDisable[1]) == 0xFFFF;
    for (DWORD i = 0; i < kRecipeHeadSize; ++i) image.put8(cursor + i, 0);
    image.put8(cursor + 3, recipeLocking() ? 0x02 : 0);
    image.put16(cursor + 8, RecipeRefreshTime(cycle, area2Disabled, IsNetworkProject(project)));

    std::vector<BYTE> data;
    RecipeTotals totals;
    DWORD at = layOutPages(project, image, cursor + kRecipeHeadSize, data, totals);
    // Set before the overflow check, so the size is available even when the element is abandoned.
    pass.recipeBytes = recipeBytes(totals);
    if (totals.overflow) {
        pass.recipeOverflow = true;  // the pass reports it: an image without its recipes is no success
        return cursor;
    }
    image.put16(cursor + 4, totals.pages);
    image.put16(cursor + 6, totals.largestSets);
    const bool separate = (pass.optionFlagsB & kOptionSeparateRecipeDefaults) != 0;
    image.put16(at, separate ? kFormSeparate : kFormInline);
    at += 2;
    data.resize(totals.dataSize);
    if (separate) {
        recipeDefaults = separateBlock(data);
        // Without the block the form word would point to defaults that do not exist, so the whole
        // element is given up by returning the cursor.
        if (!recipeDefaults) return cursor;
        if (SaveResult* result = win32::resolveAs<SaveResult>(pass.callbacks->result))
            result->recipeDefaultBlockSize = totals.dataSize + kBlockHead;
        return at;
    }
    if (data.empty() || data.size() == 0xFFFF) return at;
    image.putBytes(at, data.data(), static_cast<DWORD>(data.size()));
    return at + static_cast<DWORD>(data.size());
}

DWORD WriteRecipeFieldIndex(sPROJECT& project, Image& image, DWORD cursor) {
    if (project.pageCount == 0) return cursor;
    const DWORD a = CurrentRun().addressLength;
    std::vector<const WrittenField*> marked;
    for (const WrittenField& field : WrittenFields())
        if (field.topLevel && field.recipeTransfer) marked.push_back(&field);
    if (marked.empty()) return cursor;
    const DWORD n = static_cast<DWORD>(marked.size());
    for (DWORD i = 0; i < 10 + 9 * n; ++i) image.put8(cursor + i, 0);
    auto bigEndian = [&](DWORD at, WORD value) {
        image.put8(at, static_cast<BYTE>(value >> 8));
        image.put8(at + 1, static_cast<BYTE>(value));
    };
    bigEndian(cursor + 6, static_cast<WORD>(n));
    for (DWORD i = 0; i < n; ++i) {
        const WrittenField& field = *marked[i];
        const DWORD entry = cursor + 10 + 9 * i;
        bigEndian(entry, static_cast<WORD>(field.page + 1));
        bigEndian(entry + 2, static_cast<WORD>(field.item - 1));
        // For a recipe field this is the low word of its offset within one parameter set, as the
        // page layout left it in the record.
        bigEndian(entry + 4, image.get16(field.record + 14 + a));
        image.put8(entry + 6, field.projectField[fieldbyte::kSize1]);
    }
    // An entry uses only its first 7 of 9 bytes, and the result is the offset just after the last
    // used byte. With one entry, at cursor + 10, the last used byte is cursor + 16 and the result
    // is cursor + 17; the two zeros behind it may be overwritten.
    return cursor + 8 + 9 * n;
}

}  // namespace saveget
