// The windowless half of the recipe matrix: elements, their working folders,
// the multi-page recipe list and ValidateParSets.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "MatrixEditor.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "ValueFolder.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace pavutil1 {
namespace {

std::span<BYTE> fieldOf(const sMATRIXROW& row) { return win32::resolve(row.field, kFieldRecordBytes); }

std::span<WORD> recipeNumbers(const sRECIPELISTREC& list) {
    auto bytes = win32::resolve(list.entries);
    const std::size_t count = std::min<std::size_t>(list.count, bytes.size() / sizeof(WORD));
    return {reinterpret_cast<WORD*>(bytes.data()), count};
}

sRECIPELISTREC* innerList(const sPROJECT* host) {
    if (!host) return nullptr;
    const auto* outer = win32::resolveAs<sRECIPELISTREC>(host->recipeList);
    return outer ? win32::resolveAs<sRECIPELISTREC>(outer->entries) : nullptr;
}

VADDR allocate(DWORD bytes) {
    const APPFMALLOCPROC allocator = GetAppFmalloc();
    const VADDR block = allocator ? allocator(bytes) : 0;
    if (auto span = win32::resolve(block, bytes); span.size() >= bytes) std::memset(span.data(), 0, bytes);
    return block;
}

// The list records, made when the project has none yet.
sRECIPELISTREC* makeList(sPROJECT& host) {
    const VADDR outer = allocate(sizeof(sRECIPELISTREC));
    const VADDR inner = allocate(sizeof(sRECIPELISTREC));
    if (!outer || !inner) {
        win32::heapFree(outer);
        win32::heapFree(inner);
        return nullptr;
    }
    auto* record = win32::resolveAs<sRECIPELISTREC>(outer);
    record->count = 1;
    record->entries = inner;
    host.recipeList = outer;
    return win32::resolveAs<sRECIPELISTREC>(inner);
}

}  // namespace

sFOLDER* workingFolder(sMATRIXROW& row) { return reinterpret_cast<sFOLDER*>(row.working); }

bool isTextElement(const sMATRIXROW& row) {
    const auto field = fieldOf(row);
    return !field.empty() && field[kFieldDataFormat] == kAsciiFormat;
}

bool isRecipeNameField(const sMATRIXROW& row) {
    const auto field = fieldOf(row);
    return !field.empty() && field[kFieldRecipeName] == 1;
}

void setRecipeNameField(sMATRIXROW& row, bool names) {
    if (auto field = fieldOf(row); !field.empty()) field[kFieldRecipeName] = names ? 1 : 0;
}

int cellLimit(const sMATRIXROW& row) { return isTextElement(row) ? row.maxTextLength : kMatrixNumberLimit; }

bool inMultiPageList(const sPROJECT* host, WORD recipe) {
    const sRECIPELISTREC* list = innerList(host);
    if (!list) return false;
    const auto numbers = recipeNumbers(*list);
    return std::find(numbers.begin(), numbers.end(), recipe) != numbers.end();
}

bool setInMultiPageList(sPROJECT* host, WORD recipe, bool listed) {
    if (!host || inMultiPageList(host, recipe) == listed) return true;
    sRECIPELISTREC* list = innerList(host);
    if (!list && !(list = makeList(*host))) return false;
    std::vector<WORD> numbers;
    for (WORD number : recipeNumbers(*list))
        if (number != recipe) numbers.push_back(number);
    if (listed) numbers.push_back(recipe);
    // A new array replaces the old one, which goes back to the run-time heap.
    const VADDR array = numbers.empty() ? 0 : allocate(static_cast<DWORD>(numbers.size() * sizeof(WORD)));
    if (!numbers.empty() && !array) return false;
    if (array) std::memcpy(win32::resolve(array).data(), numbers.data(), numbers.size() * sizeof(WORD));
    win32::heapFree(list->entries);
    list->entries = array;
    list->count = static_cast<WORD>(numbers.size());
    return true;
}

}  // namespace pavutil1

namespace {

// A text value stored again, cut to the element's length.
void cutText(const sMATRIXROW& row, sFOLDER& folder, SHORT set, WORD text, sPROJECT* host) {
    char buffer[256] = {};
    if (!RemoveString(text, host, buffer, sizeof buffer, FALSE)) return;
    buffer[std::min<std::size_t>(row.maxTextLength, sizeof buffer - 1)] = '\0';
    ExpPlaceValueInFolder(&folder, set, CheckStringIn(buffer, host), host);
}

}  // namespace

extern "C" BOOL ValidateParSets(sMATRIXED* record) {
    if (!record || !record->rows) return TRUE;
    for (SHORT r = 0; r < record->rowCount; ++r) {
        sMATRIXROW& row = record->rows[r];
        sFOLDER& folder = *pavutil1::workingFolder(row);
        const bool text = pavutil1::isTextElement(row);
        for (SHORT set = 0; set < record->setCount; ++set) {
            DWORD value = 0;
            if (!ExpGetValueFromFolder(&folder, set, &value, 0))
                ExpPlaceValueInFolder(&folder, set, 0, record->host);
            else if (text && value != 0)
                cutText(row, folder, set, static_cast<WORD>(value), record->host);
        }
        ExpValidateFolder(&folder, record->setCount, record->setBase, record->host);
    }
    return TRUE;
}
