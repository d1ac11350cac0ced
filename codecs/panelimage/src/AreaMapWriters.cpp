#include "AreaMapWriters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CodecMessages.h"
#include "DriverBinding.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "ProjectFields.h"
#include "UploadFields.h"
#include "UploadHelpers.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kGroupRecordSize = 10;

const BYTE* areaList(const sPROJECT& project) {
    return win32::resolve(projectDword(project, project::kAreaList), kAreaListSize).data();
}

// One area of the map: address, value byte, sum, the entries whose value
// (byte `valueByte` of the entry) is non-zero. The offset after it.
DWORD writeArea(sPROJECT& project, Image& image, DWORD at, int area, BYTE value, int valueByte) {
    const DWORD a = CurrentRun().addressLength;
    BYTE reference[32];
    std::memcpy(reference, bytesOf(project) + project::kArea[area], sizeof reference);
    BYTE generic[kGenericAddressRoom] = {};
    WriteControllerAddress(project, generic, reference, false);
    image.putBytes(at, generic, a);
    at += a;
    image.put8(at, value);
    const BYTE* list = areaList(project);
    const DWORD keys = std::min<DWORD>(list[1], kAreaListKeys);
    BYTE sum = 0;
    BYTE k = 0;
    DWORD entry = at + 8;
    for (DWORD i = 0; i < keys; ++i) {
        const BYTE* found = FindAreaEntry(project, readField<WORD>(list, 2 + 2 * i));
        if (!found || found[valueByte] == 0) continue;
        sum = static_cast<BYTE>(sum + found[valueByte]);
        image.put8(entry, found[valueByte]);
        image.put8(entry + 1, found[0]);
        image.put8(entry + 2, found[1]);
        entry += 3;
        ++k;
    }
    image.put8(at + 1, sum);
    for (DWORD i = 2; i < 7; ++i) image.put8(at + i, 0);
    image.put8(at + 7, k);
    return entry;
}

}  // namespace

const BYTE* FindAreaEntry(const sPROJECT& project, WORD key) {
    const BYTE* list = areaList(project);
    if (!list) return nullptr;
    const WORD count = readField<WORD>(list, 22);
    const auto table = win32::resolve(readField<VADDR>(list, 18), std::size_t{count} * kAreaEntrySize);
    for (DWORD i = 0; i < count && !table.empty(); ++i)
        if (readField<WORD>(table.data(), i * kAreaEntrySize) == key) return table.data() + i * kAreaEntrySize;
    return nullptr;
}

DWORD WriteAreaMap(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* list = areaList(project);
    if (!list || list[1] == 0) return cursor;
    const BYTE input = projectByte(project, project::kArea5Cycle);
    const BYTE output = projectByte(project, project::kArea6Value);
    if (!input && !output) return cursor;
    for (DWORD i = 0; i < 25; ++i) image.put8(cursor + i, 0);
    image.put8(cursor, 1);
    image.put8(cursor + 1, 25);
    const DWORD part2 = writeArea(project, image, cursor + 25, 4, input, 2);
    image.put16(cursor + 3, static_cast<WORD>(part2 - cursor));
    DWORD at = writeArea(project, image, part2, 5, output, 3);
    const DWORD keys = std::min<DWORD>(list[1], kAreaListKeys);
    image.put8(at, static_cast<BYTE>(2 * keys + 1));
    for (DWORD i = 0; i < keys; ++i) image.put16(at + 1 + 2 * i, readField<WORD>(list, 2 + 2 * i));
    DWORD start = cursor;
    DWORD end = at + 1 + 2 * keys;
    image.KeepInPage(start, end);
    CurrentPass().elementStart = start;
    return end;
}

namespace {

// The page numbers (from 1) of every group of the project's group table.
std::vector<std::vector<WORD>> recipeGroups(const sPROJECT& project) {
    const auto head = win32::resolve(projectDword(project, project::kRecipeGroups), 10);
    if (head.empty()) return {};
    const WORD g = readField<WORD>(head.data(), 4);
    const auto groups = win32::resolve(readField<VADDR>(head.data(), 6), std::size_t{g} * kGroupRecordSize);
    if (groups.empty()) return {};
    std::vector<std::vector<WORD>> pages(g);
    for (DWORD i = 0; i < g; ++i) {
        const BYTE* group = groups.data() + i * kGroupRecordSize;
        const WORD m = readField<WORD>(group, 4);
        const auto numbers = win32::resolve(readField<VADDR>(group, 6), 2 * std::size_t{m});
        for (WORD k = 0; k < m && !numbers.empty(); ++k) pages[i].push_back(readField<WORD>(numbers.data(), 2 * k));
    }
    return pages;
}

bool askToEven(DWORD group, WORD sets, WORD page) {
    char text[512];
    std::snprintf(text, sizeof text, CodecString(kMessageRecipeParameterSets).c_str(), static_cast<int>(group),
                  static_cast<int>(sets), static_cast<int>(page));
    return MessageBox(nullptr, text, ProductCaption().c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

bool EvenRecipeGroups(const sPROJECT& project) {
    std::vector<WORD>& evened = CurrentPass().evenedParameterSets;
    evened.assign(project.pageCount, 0);
    const auto groups = recipeGroups(project);
    for (DWORD i = 0; i < groups.size(); ++i) {
        // Numbers that name no page of the project have no count to compare.
        std::vector<WORD> pages;
        for (const WORD number : groups[i])
            if (number >= 1 && number <= project.pageCount) pages.push_back(number);
        if (pages.empty()) continue;
        const WORD first = PageParameterSets(project, static_cast<WORD>(pages.front() - 1));
        WORD greatest = first, greatestPage = pages.front();
        bool differ = false;
        for (const WORD number : pages) {
            const WORD sets = PageParameterSets(project, static_cast<WORD>(number - 1));
            differ |= sets != first;
            if (sets > greatest) greatest = sets, greatestPage = number;
        }
        if (!differ) continue;
        if (!askToEven(i + 1, greatest, greatestPage)) return false;
        for (const WORD number : pages) evened[number - 1u] = greatest;
    }
    return true;
}

DWORD WriteRecipeGroups(sPROJECT& project, Image& image, DWORD cursor) {
    const auto head = win32::resolve(projectDword(project, project::kRecipeGroups), 10);
    if (head.empty()) return cursor;
    const WORD g = readField<WORD>(head.data(), 4);
    const auto groups = win32::resolve(readField<VADDR>(head.data(), 6), std::size_t{g} * kGroupRecordSize);
    if (g == 0 || groups.empty()) return cursor;
    bool anyPages = false;
    for (DWORD i = 0; i < g; ++i) anyPages |= readField<WORD>(groups.data() + i * kGroupRecordSize, 4) != 0;
    if (!anyPages) return cursor;
    image.put32(cursor, 0);
    image.put16(cursor + 4, g);
    DWORD at = cursor + 6 + 3 * DWORD{g};
    std::vector<DWORD> starts(g);
    for (DWORD i = 0; i < g; ++i) {
        const BYTE* group = groups.data() + i * kGroupRecordSize;
        WORD m = readField<WORD>(group, 4);
        const auto pages = win32::resolve(readField<VADDR>(group, 6), 2 * std::size_t{m});
        if (pages.empty()) m = 0;
        starts[i] = at;
        image.put32(at, 0);
        image.put16(at + 4, m);
        image.putBytes(at + 6, pages.data(), 2 * DWORD{m});
        at += 6 + 2 * DWORD{m};
    }
    DWORD start = cursor;
    const WORD shift = image.KeepInPage(start, at);
    for (DWORD i = 0; i < g; ++i) image.putFarPtr(start + 6 + 3 * i, starts[i] + shift);
    CurrentPass().elementStart = start;
    return at;
}

}  // namespace saveget
