#include "TestProject.h"

#include "ReportImageBlock.h"

#include <gtest/gtest.h>

#include <cstring>

#include "MultiLangDefaults.h"
#include "ProjectBody.h"
#include "StringFolder.h"
#include "sPROJECT.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/ProjectBlocks.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace mprjtest {
namespace {

using testsupport::counted;
using testsupport::global;
using testsupport::heapBytes;
using testsupport::heapZeros;
using testsupport::put;
using testsupport::zeroText;

// A field with list A of two entries, a text, and one child.
void fillField(BYTE* field, sPROJECT* project, int index) {
    field[0] = static_cast<BYTE>(index);
    field[2] = 5;
    field[3] = 1;
    put<WORD>(field, 4, 3);
    put<WORD>(field, 30, 2);
    const HGLOBAL listA = global(32);
    put<WORD>(listA, 4, CheckStringIn(("state off " + std::to_string(index)).c_str(), project));
    put<WORD>(listA, 16 + 4, CheckStringIn(("state on " + std::to_string(index)).c_str(), project));
    put<DWORD>(field, 32, listA);
    field[96] = 1;
    put<WORD>(field, 97, 1);
    std::vector<BYTE> child(111, 0);
    child[0] = 9;
    put<DWORD>(field, 99, heapBytes(child));
    put<DWORD>(field, 104, zeroText("field text " + std::to_string(index)));
    put<WORD>(field, 108, 0x1234);
}

constexpr std::size_t kTouchRecordSizes[] = {327, 327, 438, 585, 813, 480, 480, 1031, 825, 864, 515, 464};

// A touch record of a kind with a text, a font and, for a trend window, one
// curve.
VADDR touchRecord(BYTE kind) {
    std::vector<BYTE> bytes(kTouchRecordSizes[kind], 0);
    bytes[0] = kind;
    bytes[173] = 4;
    put<WORD>(bytes.data(), 174, 3);
    put<LONG>(bytes.data(), 176, kind + 1);
    put<LONG>(bytes.data(), 200, -13);
    std::memcpy(bytes.data() + 228, "Courier", 8);
    if (kind == 9) bytes[296] = 5;
    const VADDR block = heapBytes(bytes);
    put<DWORD>(block, 260, zeroText("kind " + std::to_string(kind)));
    if (kind == 8) {
        std::vector<BYTE> curve(400, 0);
        curve[18] = 3;
        const VADDR curves = heapBytes(curve);
        put<DWORD>(curves, 0, zeroText("curve buffer"));
        put<BYTE>(block, 820, 1);
        put<DWORD>(block, 821, curves);
    }
    return block;
}

void fillTouchDescriptor(BYTE* record, bool badTagName, bool everyKind) {
    const VADDR memory = heapZeros(70);
    put<WORD>(memory, 2, 1);
    put<WORD>(memory, 4, 1);
    put<WORD>(memory, 6, 4);
    // Main list 1 with a panel key (kind 0) and a record of kind 12, which
    // descriptors do not keep.
    std::vector<BYTE> key(327, 0);
    key[0] = 0;
    key[173] = 1;
    put<WORD>(key.data(), 293, 0x41);
    std::vector<BYTE> unknown(307, 0);
    unknown[0] = 12;
    const VADDR keyRecord = heapBytes(key);
    put<DWORD>(keyRecord, 260, zeroText("key"));
    const WORD count = everyKind ? 2 + 12 : 2;
    const VADDR pointers = heapZeros(4 * std::size_t{count});
    put<DWORD>(pointers, 0, keyRecord);
    put<DWORD>(pointers, 4, heapBytes(unknown));
    for (BYTE kind = 0; everyKind && kind < 12; ++kind) put<DWORD>(pointers, 8 + 4 * kind, touchRecord(kind));
    const VADDR list = heapZeros(10);
    put<WORD>(list, 0, 100);
    put<WORD>(list, 4, count);
    put<DWORD>(list, 6, pointers);
    put<DWORD>(memory, 16 + 4 * 1, list);
    // Internal variables {name, use count, next}: one kept, one with a blank.
    const VADDR second = heapZeros(12);
    put<DWORD>(second, 0, zeroText("has blank"));
    const VADDR first = heapZeros(12);
    put<DWORD>(first, 0, zeroText("Motor_1"));
    put<LONG>(first, 4, 7);
    put<DWORD>(first, 8, badTagName ? second : 0);
    const VADDR names = heapZeros(12);
    put<DWORD>(names, 4, badTagName ? 2 : 1);
    put<DWORD>(names, 8, first);
    put<DWORD>(memory, 66, names);
    put<DWORD>(record, 702, 4);
    put<DWORD>(record, 706, memory);
}

void fillLateBlocks(BYTE* record) {
    const VADDR words = heapZeros(24);
    win32::resolve(words)[0] = 1;
    win32::resolve(words)[1] = 2;
    put<WORD>(words, 2, 11);
    put<WORD>(words, 4, 22);
    put<DWORD>(record, 930, words);
    put<DWORD>(record, 924, 5);
    put<DWORD>(record, 967, global(5, 0x5A));
    const VADDR remote = heapZeros(8);
    put<DWORD>(remote, 0, 3);
    put<DWORD>(remote, 4, global(3, 0x33));
    put<DWORD>(record, 991, remote);
    put<DWORD>(record, 938, heapBytes(std::vector<BYTE>(262, 0x26)));
    put<DWORD>(record, 934, heapBytes({1, 0, 2, 0, 7, 0, 8, 0}));
    std::vector<BYTE> info(131, 0);
    put<WORD>(info.data(), 122, 32768);
    put<DWORD>(record, 963, heapBytes(info));
    const VADDR second = heapZeros(80);
    put<WORD>(second, 54, 1);
    put<DWORD>(second, 56, global(64, 0x64));
    put<DWORD>(record, 971, second);
    const VADDR items = heapZeros(8);
    put<WORD>(items, 0, 1);
    put<WORD>(items, 2, 1);
    const VADDR itemHeads = heapZeros(8);
    put<WORD>(itemHeads, 2, 2);
    put<DWORD>(itemHeads, 4, heapBytes(std::vector<BYTE>(20, 0x10)));
    put<DWORD>(items, 4, itemHeads);
    put<DWORD>(record, 975, items);
    // The tag database block: one dictionary "abc", one tag, the path.
    const VADDR network = heapZeros(22);
    put<WORD>(network, 2, 1);
    put<WORD>(network, 4, 1);
    const VADDR dictionary = heapBytes(std::vector<BYTE>(12, 0x12));
    put<DWORD>(dictionary, 4, zeroText("abc"));
    put<DWORD>(network, 10, dictionary);
    const VADDR tag = heapZeros(15);
    put<DWORD>(tag, 0, zeroText("Pump_2"));
    put<DWORD>(tag, 4, heapBytes(std::vector<BYTE>(32, 0x32)));
    put<WORD>(tag, 8, 4);
    put<DWORD>(network, 6, tag);
    put<DWORD>(network, 14, zeroText("tags.mdb"));
    put<DWORD>(record, 983, network);
    // Two clock and date events, the second without a name.
    const VADDR events = heapZeros(18);
    put<DWORD>(events, 0, 2);
    const VADDR eventRecords = heapBytes(std::vector<BYTE>(2 * 61, 0x61));
    put<DWORD>(eventRecords, 0, zeroText("Morning"));
    put<DWORD>(eventRecords, 61, 0);
    put<DWORD>(events, 4, eventRecords);
    put<DWORD>(record, 987, events);
    // Special page 3 with four bytes of data and its first text.
    const VADDR special = heapZeros(38);
    put<WORD>(special, 0, 0x0303);
    put<DWORD>(special, 20, 4);
    put<DWORD>(special, 34, heapBytes({1, 2, 3, 4}));
    put<DWORD>(special, 26, counted("special text"));
    const VADDR specials = heapZeros(52);
    put<WORD>(specials, 0, 1);
    put<DWORD>(specials, 10 + 4 * 2, special);
    put<DWORD>(record, 766, 1);
    put<DWORD>(record, 770, specials);
    // Report settings with one report of one line, read into the report
    // image as the codec reads them.
    auto report = mprj::defaultReportSettings();
    report.resize(report.size() - 2);
    const BYTE oneReport[] = {1, 0, 2, 0, 'R', '1'};
    report.insert(report.end(), oneReport, oneReport + sizeof oneReport);
    report.insert(report.end(), 10 + 8 + 1 + 41, 0);
    for (int list = 0; list < 2; ++list) report.insert(report.end(), 2 + 2 + 20, 0);
    report.insert(report.end(), {1, 0});
    report.insert(report.end(), 20 + 38, 0x38);
    mprj::Allocations reportBlocks(&AppFmallocExport);
    mprj::BodyCursor reportIn(report);
    const VADDR reportImage = mprj::ReadReportImage(reportIn, reportBlocks);
    reportBlocks.handOver();
    put<DWORD>(record, 822, 1);
    put<DWORD>(record, 834, reportImage);
    const VADDR setup = heapZeros(420);
    put<BYTE>(setup, 36, 6);
    put<BYTE>(setup, 37, 2);
    std::vector<BYTE> sub(68, 0x44);
    put<DWORD>(setup, 20, heapBytes(sub));
    put<DWORD>(record, 995, setup);
}

}  // namespace

Codec::Codec() {
    module = testsupport::loadWithApplicationAllocator("P32MPRJ200.dll");
    EXPECT_NE(module, nullptr);
    getProject = reinterpret_cast<GETPROJECTPROC>(GetProcAddress(module, "GetProject"));
    getProjectExt = reinterpret_cast<GETPROJECTEXTPROC>(GetProcAddress(module, "GetProjectExt"));
    saveProject = reinterpret_cast<SAVEPROJECTPROC>(GetProcAddress(module, "SaveProject"));
    saveElement = reinterpret_cast<SAVEPROJECTELEMENTPROC>(GetProcAddress(module, "SaveProjectElement"));
    getElement = reinterpret_cast<GETPROJECTELEMENTPROC>(GetProcAddress(module, "GetProjectElement"));
    readDibFolder = reinterpret_cast<READDIBFOLDERPROC>(GetProcAddress(module, "ReadDIBFolder"));
}

Codec::~Codec() {
    if (module) FreeLibrary(module);
}

HGLOBAL BuildProject(const ProjectOptions& options) {
    const HGLOBAL handle = GlobalAlloc(GHND, sizeof(sPROJECT));
    auto* project = Lock(handle);
    auto* record = reinterpret_cast<BYTE*>(project);
    put<WORD>(record, 0, CheckStringIn("Test project", project));
    put<WORD>(record, 470, static_cast<WORD>(options.pages));
    const VADDR pages = heapZeros(76 * std::size_t(options.pages));
    put<DWORD>(record, 472, pages);
    for (int p = 0; p < options.pages; ++p) {
        BYTE* page = win32::resolve(pages).data() + 76 * p;
        put<WORD>(page, 0, CheckStringIn(("Page " + std::to_string(p + 1)).c_str(), project));
        put<DWORD>(page, 45, counted("name" + std::to_string(p + 1)));
        page[49] = static_cast<BYTE>(p);
        const int fields = options.full ? 2 : (p == 0 ? 1 : 0);
        put<WORD>(page, 50, static_cast<WORD>(fields));
        if (fields) {
            const VADDR array = heapZeros(111 * std::size_t(fields));
            for (int f = 0; f < fields; ++f) fillField(win32::resolve(array).data() + 111 * f, project, p * 10 + f);
            put<DWORD>(page, 52, array);
        }
    }
    // Key macro table: page count + 7 entries, entry 1 holding one key.
    const WORD entries = static_cast<WORD>(options.pages + 7);
    const HGLOBAL table = GlobalAlloc(GHND, 2 + 4 * std::size_t{entries});
    put<WORD>(table, 0, 0x4C4D);
    put<DWORD>(table, 2 + 4, testsupport::KeyMacroEntry(project, 0x21));
    put<WORD>(record, 595, entries);
    put<DWORD>(record, 597, table);
    if (options.picture) {
        put<WORD>(record, 714, 1);
        const VADDR folder = heapZeros(31);
        std::memcpy(win32::resolve(folder).data(), "LOGO", 4);
        put<WORD>(folder, 17, 2);
        put<WORD>(folder, 19, 2);
        std::vector<BYTE> bitmap(40 + 8 + 8, 0);
        put<DWORD>(bitmap.data(), 0, 40);
        put<DWORD>(bitmap.data(), 4, 2);
        put<DWORD>(bitmap.data(), 8, 2);
        put<WORD>(bitmap.data(), 12, 1);
        put<WORD>(bitmap.data(), 14, 1);
        const HGLOBAL dib = GlobalAlloc(GHND, bitmap.size());
        std::memcpy(win32::resolve(dib).data(), bitmap.data(), bitmap.size());
        put<DWORD>(folder, 9, dib);
        put<DWORD>(record, 718, folder);
    }
    if (options.languages > 1) {
        record[855] = static_cast<BYTE>(options.languages);
        put<WORD>(record, 857, static_cast<WORD>(options.pages));
        const VADDR languages = heapZeros(11 * std::size_t(options.languages));
        for (int l = 0; l < options.languages; ++l)
            put<WORD>(languages, 11 * l, CheckStringIn(("Language " + std::to_string(l)).c_str(), project));
        put<DWORD>(record, 861, languages);
        DefaultToMultiLang(project);
        for (int l = 1; l < options.languages; ++l) {
            const VADDR list = heapZeros(20 * std::size_t(options.pages));
            for (int p = 0; p < options.pages; ++p) put<DWORD>(list, 20 * p + 12, counted("lang name"));
            put<DWORD>(languages, 11 * l + 3, list);
        }
    }
    if (options.full) {
        record[427] = 1;
        put<DWORD>(record, 428, global(20, 0x20));
        record[454] = 1;
        const HGLOBAL blocks = global(118);
        put<WORD>(blocks, 4, 1);
        const HGLOBAL alarms = global(16);
        put<WORD>(alarms, 2, CheckStringIn("alarm", project));
        put<DWORD>(blocks, 108, alarms);
        put<DWORD>(record, 458, blocks);
        put<WORD>(record, 601, 1);
        const HGLOBAL jobs = global(310);
        put<WORD>(jobs, 300, 1);
        put<DWORD>(jobs, 302, global(298, 0x29));
        put<DWORD>(record, 603, jobs);
        record[525] = 4;
        put<DWORD>(record, 527, global(3, 0xAA));
        put<WORD>(record, 551, 1);
        const HGLOBAL texts = global(14);
        put<WORD>(texts, 2, CheckStringIn("text list", project));
        put<DWORD>(record, 553, texts);
        fillTouchDescriptor(record, options.badTagName, options.everyTouchKind);
        put<WORD>(record, 802, 1);
        const HGLOBAL tags = global(45);
        put<WORD>(tags, 2, CheckStringIn("TagName", project));
        put<DWORD>(record, 818, tags);
        fillLateBlocks(record);
    }
    GlobalUnlock(handle);
    return handle;
}

sPROJECT* Lock(HGLOBAL project) { return static_cast<sPROJECT*>(GlobalLock(project)); }

sPROJECTREF Handle(HGLOBAL block) { return {block, 0, 0}; }

std::vector<BYTE> Save(const Codec& codec, HGLOBAL project) {
    HGLOBAL body = 0;
    const DWORD length = codec.saveProject(Handle(project), &body);
    if (!length) return {};
    EXPECT_EQ(GlobalSize(body), length);
    auto bytes = win32::resolve(body);
    std::vector<BYTE> copy(bytes.begin(), bytes.begin() + length);
    GlobalFree(body);
    return copy;
}

HGLOBAL Load(const Codec& codec, const std::vector<BYTE>& body, const char* options) {
    const HGLOBAL block = GlobalAlloc(GHND, body.size());
    if (!body.empty()) std::memcpy(win32::resolve(block).data(), body.data(), body.size());
    HGLOBAL project = 0;
    if (options) {
        const VADDR text = zeroText(options);
        sLOADOPTIONS record{0, text};
        project = codec.getProjectExt(Handle(block), &record);
        win32::heapFree(text);
    } else {
        project = codec.getProject(Handle(block));
    }
    GlobalFree(block);
    return project;
}

std::string Text(sPROJECT* project, WORD reference) {
    char text[256] = {};
    RemoveString(reference, project, text, sizeof text, FALSE);
    return text;
}

}  // namespace mprjtest
