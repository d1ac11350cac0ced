/*
 * Fills projects with test content by writing at fixed offsets into the project's bytes, and
 * passes them through the codec to an image and back. The Add functions lock the handle, hang
 * newly allocated blocks on it together with their counts, and unlock it. The picture functions
 * work on a picture table the project already has, so they come after it is built. ImageSession
 * keeps the callbacks, capability bytes and result block that its saves and uploads share, and its
 * trial save picks the memory size for the next one. Images are compared after their encoding time
 * is cleared.
 */
#include "SyntheticImages.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "StringFolder.h"
#include "_sReportFolder.h"
#include "sTAGREC.h"
#include "sTFRJOB.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

// Many offsets here are odd, such as 603 or 811, so values are copied bytewise instead of through
// a typed pointer. Callers name T because it sets how many bytes are written: a plain 3 would take
// four bytes, not two.
template <typename T>
void putAt(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// The copy is shallow: addresses inside the bytes are taken over as they stand. A child block is
// therefore made before its parent is copied, and belongs to that one parent.
VADDR heapCopy(const void* bytes, std::size_t size) {
    const VADDR block = win32::heapCalloc(size);
    std::memcpy(win32::resolve(block, size).data(), bytes, size);
    return block;
}

// The extra byte takes the terminator along.
VADDR heapText(const char* text) { return heapCopy(text, std::strlen(text) + 1); }

// For the fields that hold an HGLOBAL; those that hold a VADDR get heapCopy. The two kinds of
// block are freed by different calls, so they can't be exchanged.
HGLOBAL globalCopy(const std::vector<BYTE>& bytes) {
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(win32::resolve(block, bytes.size()).data(), bytes.data(), bytes.size());
    return block;
}

// A controller reference the field stub converts back as it went.
void stubReference(BYTE* reference, BYTE seed, BYTE type = 4) {
    // Seed 0x20 gives 20 21 22 23 24 and then the type. Callers keep their seeds at least 8 apart,
    // so no two references share a byte run and a mix-up shows.
    for (BYTE i = 0; i < 5; ++i) reference[i] = static_cast<BYTE>(seed + i);
    reference[5] = type;
}

template <typename T>
T readAt(const BYTE* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Appends to a doubly linked list. The new node's next address must already be 0, which the zeroed
// records ensure, and the caller raises the list's count itself.
template <class Node>
void link(VADDR& first, VADDR& last, VADDR block) {
    win32::resolveAs<Node>(block)->previous = last;
    if (last) win32::resolveAs<Node>(last)->next = block;
    else first = block;
    last = block;
}

// Builds the folder from the outside in. The local structures are only templates: once one is
// copied to the heap, lists and counts are changed through a reference to the copy, as later
// changes to the template would be lost.
VADDR reportFolder() {
    _sReportFolder folder{};
    folder.pageLength = 50;
    folder.pageWidth = 96;
    folder.dataBits = 1;
    folder.baudRateIndex = 7;
    folder.lineEnd = 1;
    folder.pageEnd = 1;
    folder.folderValue = 100;
    folder.ratioNumerator = 2;
    folder.ratioDenominator = 3;
    folder.printerOptionCode = 2;
    folder.printerName = heapText("Line printer");
    // The first number is the sequence's length without its terminator: ESC and @ make 2, ESC, (
    // and 1 make 3.
    folder.escapes[0] = {2, 0, heapText("\x1b@")};
    folder.escapes[13] = {3, 0, heapText("\x1b(1")};
    const VADDR block = heapCopy(&folder, sizeof folder);
    _sReportFolder& f = *win32::resolveAs<_sReportFolder>(block);
    // Already in the order the download sorts them into.
    const WORD triggers[][4] = {{REPORT_TRIGGER_CYCLIC, 0, 30, 1}, {REPORT_TRIGGER_DAILY, 6, 0, 0}};
    for (const auto& t : triggers) {
        // The table's last column goes first in the record: {cyclic, 0, 30, 1} is stored as 1,
        // cyclic, 0, 30.
        const _sTriggerRecord trigger{t[3], t[0], t[1], t[2], 0, 0, 0, 0};
        link<_sTriggerRecord>(f.firstTrigger, f.lastTrigger, heapCopy(&trigger, sizeof trigger));
        ++f.triggerCount;
    }
    for (const char* name : {"Shift", "Daily totals"}) {
        _sReport report{};
        report.name = heapText(name);
        report.flags = 0x05 | 0x10;  // the folder's page and line end, enlarged
        report.lineOptions = 1;
        report.attributeTranslations = 0x24;
        report.margins[0] = 2;
        report.margins[3] = 1;
        report.header.height = 2;
        report.footer.height = 1;
        const VADDR r = heapCopy(&report, sizeof report);
        _sReport& own = *win32::resolveAs<_sReport>(r);
        const WORD types[] = {REPORT_ITEM_LABEL, REPORT_ITEM_DATE_EUROPEAN, REPORT_ITEM_TIME_24, REPORT_ITEM_ALL_PANEL_PAGES};
        for (const WORD type : types) {
            _sHFrecord item{};
            item.type = type;
            // The label stands alone in the first of the header's two rows and the other items
            // share the second. Columns of 8 times the type keep those apart, as their types
            // differ.
            item.row = type == REPORT_ITEM_LABEL ? 0 : 1;
            item.column = static_cast<WORD>(8 * type);
            if (type == REPORT_ITEM_LABEL) {
                item.text = heapText("Plant 4");
                // The length of "Plant 4" without its terminator; it has to change with the text.
                item.textLength = 7;
            }
            link<_sHFrecord>(own.header.first, own.header.last, heapCopy(&item, sizeof item));
            ++own.header.itemCount;
        }
        _sHFrecord footer{};
        footer.type = REPORT_ITEM_PRINTED_PAGE;
        footer.column = 70;
        link<_sHFrecord>(own.footer.first, own.footer.last, heapCopy(&footer, sizeof footer));
        ++own.footer.itemCount;
        // The records differ in page, row count (8, 9, 10) and first row (0, 1, 2), so a swapped
        // or repeated one is noticed. Only the last asks for a new page.
        for (WORD page = 0; page < 3; ++page) {
            _sPrintRecord record{};
            record.panelPage = page;
            record.rowCount = static_cast<WORD>(8 + page);
            record.blankLinesBefore = 1;
            record.blankLinesAfter = 1;
            record.firstRow = page;
            record.flags = page == 2 ? PRINT_RECORD_NEW_PAGE : 0;
            link<_sPrintRecord>(own.firstRecord, own.lastRecord, heapCopy(&record, sizeof record));
            ++own.printRecordCount;
        }
        link<_sReport>(f.firstReport, f.lastReport, r);
        ++f.reportCount;
    }
    return block;
}

}  // namespace

void AddControllerListsAndReports(HGLOBAL handle, const std::vector<uPLCADR>& addresses) {
    // Runs on through all the lists below and wraps round: with two addresses given, the three
    // tags take the first, the second and the first again.
    std::size_t next = 0;
    // With addresses given, the seed is ignored and sizeof(uPLCADR) bytes are written, so each
    // place passed in needs that much room.
    const auto reference = [&](BYTE* at, BYTE seed) {
        if (addresses.empty()) stubReference(at, seed);
        else std::memcpy(at, &addresses[next++ % addresses.size()], sizeof(uPLCADR));
    };
    auto* project = static_cast<sPROJECT*>(GlobalLock(handle));
    // Two views of the same locked bytes: p for raw offsets, project for named members and the
    // string folder calls.
    BYTE* p = reinterpret_cast<BYTE*>(project);
    putAt<DWORD>(p + 822, 1);
    putAt<VADDR>(p + 834, reportFolder());

    std::vector<BYTE> tags(3 * sizeof(sTAGREC));
    auto* tag = reinterpret_cast<sTAGREC*>(tags.data());
    const char* tagNames[] = {"Line", "Speed", "Level"};
    for (WORD i = 0; i < 3; ++i) {
        tag[i].id = static_cast<WORD>(i + 1);  // numbered by position, as an upload gives them
        // Line is the folder with id 1; Speed and Level name it as their parent.
        tag[i].parentId = i == 0 ? 0 : 1;
        // A tag stores the string folder's number for its name, not the text, so the string goes
        // into this project.
        tag[i].nameText = CheckStringIn(tagNames[i], project);
        tag[i].flags = i == 0 ? kTagIsFolder : 0;
        reference(reinterpret_cast<BYTE*>(&tag[i].address), static_cast<BYTE>(0x20 + 8 * i));
    }
    // The count must match the entries in the block stored at 818 further down.
    putAt<WORD>(p + 802, 3);
    putAt<DWORD>(p + 804, 0x11223344);
    putAt<WORD>(p + 808, CheckStringIn("Tags", project));
    p[810] = 0x03;
    putAt<DWORD>(p + 811, 0x55667788);
    putAt<HGLOBAL>(p + 818, globalCopy(tags));

    // Made before the jobs, because the second job stores the handle of this block.
    std::vector<BYTE> destinations(2 * sizeof(sTFRDEST));
    auto* destination = reinterpret_cast<sTFRDEST*>(destinations.data());
    for (int k = 0; k < 2; ++k) {
        destination[k].size = 6;
        destination[k].one = 1;
        // Counts the conversion bytes filled in below: {1, 9} for the first destination and {2, 9}
        // for the second.
        destination[k].conversionCount = 2;
        destination[k].conversions[0] = static_cast<BYTE>(k + 1);
        destination[k].conversions[1] = 9;
        reference(destination[k].address, static_cast<BYTE>(0x60 + 8 * k));
    }
    std::vector<BYTE> jobs(2 * sizeof(sTFRJOB));
    auto* job = reinterpret_cast<sTFRJOB*>(jobs.data());
    // The first job has no destinations: its count and handle stay 0 from the zeroed vector. The
    // second covers the other case, with two.
    job[0].size = 4;
    job[0].conversionCount = 1;
    job[0].conversions[0] = 3;
    reference(job[0].address, 0x40);
    job[1].mode = 1;
    job[1].cycleTime = 0x85;
    job[1].size = 6;
    reference(job[1].address, 0x50);
    job[1].destinationCount = 2;
    job[1].destinations = globalCopy(destinations);
    putAt<WORD>(p + 601, 2);
    putAt<HGLOBAL>(p + 603, globalCopy(jobs));

    // A single record of 108 bytes: a four-character name without terminator at 0 and the
    // controller reference at 8. The count stored at 464 is therefore 1.
    std::vector<BYTE> mailbox(108);
    std::memcpy(mailbox.data(), "MBOX", 4);
    mailbox[4] = 2;
    mailbox[6] = 30;
    reference(mailbox.data() + 8, 0x70);
    putAt<WORD>(p + 464, 1);
    putAt<HGLOBAL>(p + 466, globalCopy(mailbox));

    // The binding is built from the inside out, since each block stores the address of the one
    // before: address into tag record, then tag record and node into binding, and the binding into
    // the project.
    std::vector<BYTE> address(32);
    reference(address.data(), 0x80);
    std::vector<BYTE> tagRecord(15), node(12), binding(22);
    putAt<VADDR>(tagRecord.data(), heapText("Pressure"));
    putAt<VADDR>(tagRecord.data() + 4, heapCopy(address.data(), address.size()));
    putAt<WORD>(tagRecord.data() + 8, 2);
    putAt<WORD>(node.data(), 14);
    putAt<WORD>(node.data() + 2, 3);
    putAt<VADDR>(node.data() + 4, heapText("Mixer"));
    putAt<WORD>(binding.data(), 1);
    putAt<WORD>(binding.data() + 2, 1);
    putAt<WORD>(binding.data() + 4, 1);
    putAt<VADDR>(binding.data() + 6, heapCopy(tagRecord.data(), tagRecord.size()));
    putAt<VADDR>(binding.data() + 10, heapCopy(node.data(), node.size()));
    putAt<VADDR>(binding.data() + 14, heapText("line.db"));
    project->networkTable = heapCopy(binding.data(), binding.size());

    p[942] = 1;
    // The two DWORDs at 943 and 948 differ, so an exchange of the two protocols' values would
    // show.
    putAt<DWORD>(p + 943, 0x0A000001);
    p[947] = 1;
    putAt<DWORD>(p + 948, 0x0A0000FE);
    putAt<DWORD>(p + 952, 0xFFFFFF00);
    // Unlocked only here, as project and p point into the locked block and the string folder calls
    // above use it too.
    GlobalUnlock(handle);
}

namespace {

// A reference block of the reference plug-in: data block, offset, format
// (1 bit, 3 word), bit number, area (1 data block, 4 flag).
void s5Reference(BYTE* block, BYTE dataBlock, WORD offset, BYTE format, BYTE bit, WORD area) {
    block[0] = dataBlock;
    putAt<WORD>(block + 1, offset);
    block[3] = format;
    block[4] = bit;
    putAt<WORD>(block + 5, area);
}

constexpr std::size_t kExtensionHead = 208, kGroupHead = 12, kItemSize = 66;
// Each item is a flag word and two reference places of 32 bytes, at 2 and at 34, which gives the
// item size of 66.
constexpr std::size_t kItemB = 2, kItemA = 34;

}  // namespace

// Needs the first picture table in place, since the second is made from it.
void AddPictureBlockAndBitmaps(HGLOBAL handle) {
    constexpr std::size_t kEntry = 31;
    auto* p = static_cast<BYTE*>(GlobalLock(handle));
    // A head of 44 bytes and two glyphs of 8 rows, one byte for the 8 pixels of a row: 60 bytes.
    std::vector<BYTE> font(44 + 2 * 8);
    std::memcpy(font.data() + 4, "MIRFONT", 7);
    font[36] = 8;
    font[37] = 8;
    putAt<WORD>(font.data() + 42, 2);
    // Neighbouring bytes differ, so a shifted or exchanged glyph row is noticed.
    for (std::size_t i = 44; i < font.size(); ++i) font[i] = static_cast<BYTE>(i * 5 & 0x7F);
    putAt<VADDR>(p + 726, heapCopy(font.data(), font.size()));
    WORD count = 0;
    VADDR first = 0;
    std::memcpy(&count, p + 714, 2);
    std::memcpy(&first, p + 718, 4);
    std::vector<BYTE> second(kEntry * count);
    // Entries are copied whole, including the bitmap handle at offset 9. A project without
    // pictures has no table to resolve, hence the test of the count.
    if (count) std::memcpy(second.data(), win32::resolve(first, second.size()).data(), second.size());
    for (WORD i = 0; i < count; ++i) {
        BYTE placement[14] = {};
        placement[0] = static_cast<BYTE>(i + 1);
        putAt<WORD>(placement + 4, i);  // the page that shows it
        // One placement for each picture: the count at 21 goes with the address at 23. Picture i
        // gets number i + 1 and page i.
        putAt<WORD>(second.data() + kEntry * i + 21, 1);
        putAt<VADDR>(second.data() + kEntry * i + 23, heapCopy(placement, sizeof placement));
    }
    putAt<WORD>(p + 716, count);
    putAt<VADDR>(p + 722, heapCopy(second.data(), second.size()));
    GlobalUnlock(handle);
}

void SharePictureBitmaps(HGLOBAL handle, bool share) {
    constexpr std::size_t kEntry = 31, kHandle = 9;
    auto* p = static_cast<BYTE*>(GlobalLock(handle));
    WORD firstCount = 0, secondCount = 0;
    VADDR first = 0, second = 0;
    std::memcpy(&firstCount, p + 714, 2);
    std::memcpy(&secondCount, p + 716, 2);
    std::memcpy(&first, p + 718, 4);
    std::memcpy(&second, p + 722, 4);
    // The tables can differ in length, so only entries that both have are touched.
    const WORD count = std::min(firstCount, secondCount);
    // An address that can't be resolved gives an empty range, and the loop then does nothing.
    const auto one = win32::resolve(first, kEntry * std::size_t{count}), two = win32::resolve(second, kEntry * std::size_t{count});
    for (WORD i = 0; i < count && !one.empty() && !two.empty(); ++i) {
        // Sharing copies the handle, not the bitmap. Writing 0 before the release leaves the first
        // table as the only holder, so no bitmap is freed twice.
        const HGLOBAL bitmap = share ? readAt<HGLOBAL>(one.data() + kEntry * i + kHandle) : 0;
        putAt<HGLOBAL>(two.data() + kEntry * i + kHandle, bitmap);
    }
    GlobalUnlock(handle);
}

void AddExtensionRecord(HGLOBAL handle) {
    constexpr WORD kCounts[2] = {2, 2};
    // 208 + 2 * 12 + 4 * 66 = 496 bytes. The 4 is the sum of kCounts and must follow it, or the
    // last group is written past the end.
    std::vector<BYTE> record(kExtensionHead + 2 * kGroupHead + 4 * kItemSize);
    BYTE* r = record.data();
    // The head's length, which is also the offset of the first group.
    putAt<DWORD>(r, kExtensionHead);
    std::memcpy(r + 4, "ENGH", 4);
    putAt<WORD>(r + 72, 2);
    putAt<WORD>(r + 74, 8);
    r[76] = 0x5A;
    // Eight words, 0x10 to 0x17, fill bytes 80 to 95. They stay below 256 and the reserved bytes
    // after them are 0xFF, as an upload gives both back.
    for (WORD v = 0; v < 8; ++v) putAt<WORD>(r + 80 + 2 * v, static_cast<WORD>(0x10 + v));
    std::memset(r + 96, 0xFF, 48);
    BYTE* group = r + kExtensionHead;
    for (int g = 0; g < 2; ++g) {
        putAt<WORD>(group, kCounts[g]);
        for (WORD k = 0; k < kCounts[g]; ++k) {
            BYTE* item = group + kGroupHead + kItemSize * k;
            const bool bit = g == 0 && k == 1;
            // Flag 0x02 marks an item that has a second reference. Both items of group 0 have one;
            // in group 1 the first (0x05) has none and the second (0x07) does.
            const WORD flags = g == 0 ? 0x03 : k == 0 ? 0x05 : 0x07;
            putAt<WORD>(item, flags);
            // The second item of group 0 gives data block 5, offset 12, bit 3 in the flag area.
            // The first of group 1 gives data block 6, offset 10, as a word in a data block.
            s5Reference(item + kItemA, static_cast<BYTE>(5 + g), static_cast<WORD>(10 + 2 * k), bit ? 1 : 3,
                        bit ? 3 : 0, bit ? 4 : 1);
            // Data block g and offset k are the group and slot where the plug-in is to place the
            // reference.
            if (flags & 0x02) s5Reference(item + kItemB, static_cast<BYTE>(g), k, 3, 0, 1);
        }
        group += kGroupHead + kItemSize * kCounts[g];
    }
    auto* project = static_cast<BYTE*>(GlobalLock(handle));
    putAt<HGLOBAL>(project + 615, globalCopy(record));
    project[613] = 1;
    GlobalUnlock(handle);
}

namespace {

constexpr std::size_t kMemoryCode = 13;  // record byte: panel memory in 32 KB units, 0 = 512 KB
constexpr BYTE kLargestMemoryCode = 255;
constexpr DWORD kMemoryUnit = 0x8000;

// Does nothing when the handle has no bytes up to the memory code.
void setMemoryCode(HGLOBAL project, BYTE code) {
    auto bytes = win32::resolve(project, kMemoryCode + 1);
    if (!bytes.empty()) bytes[kMemoryCode] = code;
}

// The encoding time: seconds to year in the project information block,
// which the image head places at offset 37.
constexpr std::size_t kEncodingTime = 37 + 4;
constexpr std::size_t kEncodingTimeBytes = 7;
constexpr std::size_t kChecksumsAt = 34;  // far pointer to the block checksums

}  // namespace

testsupport::SyntheticProjectSpec RoundTripSpec(int pages, std::uint32_t seed) {
    return {.pages = pages, .fieldsPerPage = 20, .seed = seed, .languages = 2, .recipes = true, .setupLists = true,
            .extensionRecord = true};
}

std::vector<BYTE> WithoutEncodingTime(std::vector<BYTE> image) {
    // The checksum covers the first 256 bytes, so a shorter image comes back unchanged.
    if (image.size() < 256) return image;
    std::fill_n(image.begin() + kEncodingTime, kEncodingTimeBytes, BYTE{0});
    const std::size_t segment = image[kChecksumsAt];
    if (segment == 0) return image;
    // The pointer is a segment counted from 1 and a low-first offset: bytes 02 10 01 mean 0x8000 +
    // 0x0110 = 0x8110. Segment 0 means there are no checksums.
    const std::size_t checksums = (segment - 1) * kMemoryUnit + (image[kChecksumsAt + 1] | image[kChecksumsAt + 2] << 8);
    // The sum of the first block, kept to its low byte. It must follow the clearing above, because
    // the time bytes are part of that block.
    if (checksums < image.size()) image[checksums] = static_cast<BYTE>(std::accumulate(image.begin(), image.begin() + 256, 0u));
    return image;
}

ImageSession::ImageSession(const char* plugin) : result_(GlobalAlloc(GHND, sizeof(SaveResult))) {
    callbacks_ = callbacksFor(plugin);
    uploadCallbacks_ = uploadCallbacksFor(plugin);
    // Set after callbacksFor, whose result replaces the whole structure.
    callbacks_.result = result_;
}

// The callbacks still hold this handle, so a copy of them must not be used after the session ends.
ImageSession::~ImageSession() { GlobalFree(result_); }

LONG ImageSession::save(HGLOBAL project, HGLOBAL& image) {
    HGLOBAL recipeDefaults = 0;
    // Cleared first, so a handle left from an earlier save can't pass for this one's image.
    image = 0;
    const LONG size = codec.saveProject({project, 0, 0}, &image, &recipeDefaults, &callbacks_, capability_);
    // Callers get only the image; the second block the save may return is freed here.
    if (recipeDefaults) GlobalFree(recipeDefaults);
    return size;
}

HGLOBAL ImageSession::upload(HGLOBAL image) { return codec.getProject({image, 0, 0}, &uploadCallbacks_, capability_); }

// Works by a trial save at the largest memory. If that gives no image, the project keeps code 255.
bool ImageSession::fitPanelMemory(HGLOBAL project) {
    setMemoryCode(project, kLargestMemoryCode);
    HGLOBAL image = 0;
    const LONG size = save(project, image);
    if (!image) return false;
    GlobalFree(image);
    const DWORD wanted = static_cast<DWORD>(size) + static_cast<DWORD>(size) / 4;
    // A size of 100000 makes 125000 wanted, which is 3 whole units, so code 4. Adding 1 rounds up
    // and avoids code 0, which would mean 512 KB. The limit is applied before the cast, as 256
    // would wrap to 0 in a byte.
    setMemoryCode(project, static_cast<BYTE>(std::min<DWORD>(wanted / kMemoryUnit + 1, kLargestMemoryCode)));
    return true;
}

}  // namespace savegettest
