#include "PageFixtures.h"

#include <cstring>

#include "StringFolder.h"
#include "sFOLDER.h"
#include "win32/memory.h"

namespace savegettest {

PageProject::PageProject() {
    project.addPanelInfo(4, 60, 0);
    resultBlock = project.keep(sizeof(SaveResult));
    callbacks = callbacksFor("SaveGetFieldDriver.dll");
}

PageProject::~PageProject() {
    if (image) GlobalFree(image);
    if (recipeDefaults) GlobalFree(recipeDefaults);
}

BYTE* PageProject::setPages(const std::vector<PageSpec>& pages) {
    const VADDR records = project.keep(76 * pages.size());
    BYTE* bytes = win32::resolve(records, 76 * pages.size()).data();
    for (size_t i = 0; i < pages.size(); ++i) {
        BYTE* page = bytes + 76 * i;
        const WORD title = pages[i].title.empty() ? 0 : string(pages[i].title.c_str());
        std::memcpy(page, &title, 2);
        const WORD next = static_cast<WORD>(i + 1 < pages.size() ? i + 1 : i);
        const WORD previous = static_cast<WORD>(i > 0 ? i - 1 : i);
        std::memcpy(page + 39, &next, 2);
        std::memcpy(page + 41, &previous, 2);
        const WORD count = static_cast<WORD>(pages[i].fields.size());
        std::memcpy(page + 50, &count, 2);
        std::memcpy(page + 60, &pages[i].parameterSets, 2);
        if (count == 0) continue;
        const VADDR fields = project.keep(111 * count);
        for (WORD k = 0; k < count; ++k)
            std::memcpy(win32::resolve(fields + 111 * k, 111).data(), pages[i].fields[k].data(), 111);
        std::memcpy(page + 52, &fields, 4);
    }
    project.project().pageCount = static_cast<WORD>(pages.size());
    project.project().pages = records;
    return bytes;
}

BYTE* PageProject::page(WORD index) { return win32::resolve(project.project().pages + 76 * index, 76).data(); }

BYTE* PageProject::field(WORD pageIndex, WORD index) {
    VADDR fields = 0;
    std::memcpy(&fields, page(pageIndex) + 52, 4);
    return win32::resolve(fields + 111 * index, 111).data();
}

void PageProject::setSubFields(BYTE* field, const std::vector<FieldBytes>& fields) {
    const VADDR table = project.keep(111 * fields.size());
    for (size_t k = 0; k < fields.size(); ++k)
        std::memcpy(win32::resolve(table + 111 * k, 111).data(), fields[k].data(), 111);
    field[96] |= 1;
    const WORD count = static_cast<WORD>(fields.size());
    std::memcpy(field + 97, &count, 2);
    std::memcpy(field + 99, &table, 4);
}

void PageProject::setTexts(BYTE* field, const std::vector<std::array<LONG, 3>>& ranges, size_t listAt) {
    const HGLOBAL block = project.keepBlock(GlobalAlloc(GHND, sizeof(sFOLDERREC) * ranges.size()));
    auto* records = win32::resolveAs<sFOLDERREC>(block);
    for (size_t i = 0; i < ranges.size(); ++i) {
        records[i].first = static_cast<SHORT>(ranges[i][0]);
        records[i].last = static_cast<SHORT>(ranges[i][1]);
        records[i].text = static_cast<WORD>(ranges[i][2]);
    }
    const WORD count = static_cast<WORD>(ranges.size());
    std::memcpy(field + listAt, &count, 2);
    std::memcpy(field + listAt + 2, &block, 4);
}

WORD PageProject::string(const char* text) { return CheckStringIn(text, &project.project()); }

LONG PageProject::save() {
    callbacks.result = resultBlock;
    if (image) GlobalFree(image);
    image = 0;
    return codec.saveProject(project.reference(), &image, &recipeDefaults, &callbacks, capability);
}

HGLOBAL PageProject::upload(const std::vector<BYTE>& bytes) {
    return upload(bytes, [](saveget::UploadCallbacks&) {});
}

HGLOBAL PageProject::upload(const std::vector<BYTE>& bytes, const std::function<void(saveget::UploadCallbacks&)>& adjust) {
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(win32::resolve(block, bytes.size()).data(), bytes.data(), bytes.size());
    saveget::UploadCallbacks upload = uploadCallbacksFor("SaveGetFieldDriver.dll");
    adjust(upload);
    const HGLOBAL decoded = codec.getProject({block, 0, 0}, &upload, capability);
    GlobalFree(block);
    return decoded;
}

std::vector<BYTE> PageProject::encodeProject(HGLOBAL other) {
    HGLOBAL encoded = 0, defaults = 0;
    if (codec.saveProject({other, 0, 0}, &encoded, &defaults, &callbacks, capability) <= 0 || !encoded) return {};
    std::vector<BYTE> bytes = blockBytes(encoded);
    GlobalFree(encoded);
    if (defaults) GlobalFree(defaults);
    return bytes;
}

VADDR TextBlock(TestProject& project, const std::string& text) {
    const VADDR block = project.keep(4 + text.size());
    const DWORD length = static_cast<DWORD>(text.size());
    std::memcpy(win32::resolve(block, 4).data(), &length, 4);
    if (length) std::memcpy(win32::resolve(block + 4, length).data(), text.data(), length);
    return block;
}

std::string BlockText(VADDR block) {
    if (!block) return "<none>";
    DWORD length = 0;
    std::memcpy(&length, win32::resolve(block, 4).data(), 4);
    const auto bytes = win32::resolve(block + 4, length);
    return std::string(bytes.begin(), bytes.end());
}

SaveResult& PageProject::result() { return *win32::resolveAs<SaveResult>(resultBlock); }

std::vector<BYTE> PageProject::bytes() const { return blockBytes(image); }

void Resum(std::vector<BYTE>& image) {
    const DWORD end = FarPtr(image, 34);
    for (DWORD block = 0; block < end / 256; ++block) {
        unsigned sum = 0;
        for (DWORD i = 0; i < 256; ++i) sum += image.at(block * 256 + i);
        image.at(end + block) = static_cast<BYTE>(sum);
    }
}

WORD U16(const std::vector<BYTE>& image, DWORD at) { return static_cast<WORD>(image.at(at) | image.at(at + 1) << 8); }

DWORD FarPtr(const std::vector<BYTE>& image, DWORD at) {
    if (image.at(at) == 0) return 0;
    return (image.at(at) - 1u) * 0x8000u + U16(image, at + 1);
}

DWORD PageTableOffset(const std::vector<BYTE>& image) { return U16(image, 8); }

DWORD PageRecord(const std::vector<BYTE>& image, WORD page) { return FarPtr(image, PageTableOffset(image) + 2 + 3 * page); }

DWORD FieldRecordAt(const std::vector<BYTE>& image, WORD page, WORD k) {
    const DWORD record = PageRecord(image, page);
    return record / 0x8000 * 0x8000 + U16(image, record + 11 + 2 * k);
}

DWORD DirectorySlot(const std::vector<BYTE>& image, DWORD slot) { return FarPtr(image, FarPtr(image, 25) + slot); }

}  // namespace savegettest
