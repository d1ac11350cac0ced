/*
 * Converts a project's report folder (printer settings, print triggers and reports with header,
 * footer and print records) to its panel image element and back. On writing, WriteReportFolder
 * reserves a head, builds each piece as a Part whose in-page offsets are resolved at placement,
 * and enters the final addresses in the head as far pointers. On reading, ReadReportFolder creates
 * a folder from the project's printer bytes, then follows those pointers, checks ranges against
 * the image and appends the decoded nodes to linked lists. Writing also changes the project:
 * triggers are sorted, and print records get new fitting flags and effective blank lines. Both
 * directions share the layout constants and the item code table, so a change to one side needs the
 * same change to the other.
 */
#include "ReportFolder.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CodecSupport.h"
#include "ImageOffsets.h"
#include "LightMLStringApi.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// The head is 14 bytes followed by one 3-byte far pointer per report, so report i has its pointer
// at 14 + 3 * i: the third one lies at byte 20.
constexpr DWORD kHeadFixed = 14;
constexpr DWORD kHeadSettings = 6;
constexpr DWORD kHeadTriggers = 9;
constexpr DWORD kHeadReportCount = 12;
// The reader takes the packed ratio from byte 49 and the name length from byte 50. That matches
// seven leading bytes and 21 two-byte escape sequence offsets: 7 + 42 = 49.
constexpr DWORD kSettingsFixed = 51;
constexpr DWORD kSettingsOffsets = 7;
constexpr DWORD kTriggerHead = 6;
constexpr DWORD kTriggerSize = 9;
// 14 plain bytes, three in-page offsets at 14, 16 and 18 for header, footer and body, and six zero
// bytes. The name, or its offset table, starts at 26.
constexpr DWORD kReportFixed = 26;
constexpr DWORD kListHead = 6;
constexpr DWORD kBodyHead = 6;
constexpr DWORD kBodyRecord = 12;
constexpr int kTextRoom = 256;
// A report count with this bit set makes the reader take no reports at all; settings and triggers
// are still read.
constexpr WORD kReportCountInvalid = 0x8000;

// The nodes of a list from its first node, at most `count` of them; a node
// that does not resolve, or one met before, ends the walk.
template <class Node>
std::vector<Node*> listNodes(VADDR first, DWORD count) {
    std::vector<Node*> nodes;
    std::set<VADDR> seen;
    // The count is tested before the address is recorded, so a count of 0 visits nothing. The
    // result may be shorter than the stored count, which is why the writers emit the size of the
    // returned vector.
    for (VADDR at = first; at && nodes.size() < count && seen.insert(at).second;) {
        Node* node = win32::resolveAs<Node>(at);
        if (!node) break;
        nodes.push_back(node);
        at = node->next;
    }
    return nodes;
}

template <class Node>
void appendNode(VADDR& first, VADDR& last, VADDR address) {
    // The address has to resolve, since the node is used unchecked; the readers resolve each new
    // block before they append it. With no resolvable tail the node becomes the first of the list.
    Node* node = win32::resolveAs<Node>(address);
    node->previous = last;
    node->next = 0;
    if (Node* tail = win32::resolveAs<Node>(last)) tail->next = address;
    else first = address;
    last = address;
}

// One text per language: the project's text itself in a single-language
// project, else each language's part.
std::vector<std::string> languageTexts(const sPROJECT& project, VADDR address) {
    const std::string text = BlockText(address, 0xFFFF);
    const unsigned languages = languageCount(project);
    // The result is never empty: a single-language project gets one entry, cut to 255 characters,
    // and others get exactly one entry per language. Callers rely on this when they take front()
    // or reserve one offset slot per entry.
    if (languages < 2) return {text.substr(0, 255)};
    std::vector<std::string> parts;
    for (unsigned i = 0; i < languages; ++i) {
        char part[kTextRoom] = {};
        ExtractLanguageText(project, text.c_str(), static_cast<int>(i), kTextRoom, part);
        parts.emplace_back(part);
    }
    return parts;
}

// Keeps the low byte only, so a project value of 256 or more loses its upper part in the image:
// 300 is written as 44.
BYTE low(WORD value) { return static_cast<BYTE>(value & 0xFF); }
// The page fitting's sign tests look at the low byte, as a signed 8-bit value.
bool negative(int value) { return static_cast<signed char>(value & 0xFF) < 0; }

// A part of the element built before its place is known: the in-page offsets
// it holds to its own bytes are filled in when it is placed.
class Part {
public:
    DWORD size() const { return static_cast<DWORD>(bytes_.size()); }
    DWORD here() const { return size(); }
    void u8(BYTE value) { bytes_.push_back(value); }
    void u16(WORD value) {
        u8(low(value));
        u8(static_cast<BYTE>(value >> 8));
    }
    void zeros(DWORD count) { bytes_.insert(bytes_.end(), count, BYTE{0}); }
    void set8(DWORD at, BYTE value) { bytes_[at] = value; }
    void chars(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    // A u16 that will hold the in-page offset of the part's byte `target`.
    DWORD offsetSlot() {
        // Returns the slot's position, not its content. The two zero bytes stay until place()
        // fills them, and only if pointAt() has named a target for the slot.
        const DWORD slot = here();
        zeros(2);
        return slot;
    }
    void pointAt(DWORD slot, DWORD target) { links_.emplace_back(slot, target); }
    // Writes the part at `cursor`, or at the next page when it would cross
    // one; its start.
    DWORD place(Image& image, DWORD cursor) {
        DWORD start = cursor;
        DWORD end = cursor + size();
        image.KeepInPage(start, end);
        // In-page offsets depend on the final start, so they are filled in after KeepInPage has
        // settled it and before the bytes are copied to the image. Callers must continue from the
        // returned start plus size(), because the start can differ from the cursor they passed.
        for (const auto& [slot, target] : links_) WriteImagePageOffset(bytes_.data(), slot, start + target);
        if (!bytes_.empty()) image.putBytes(start, bytes_.data(), size());
        return start;
    }

private:
    std::vector<BYTE> bytes_;
    std::vector<std::pair<DWORD, DWORD>> links_;
};

// A multi-language text of the element: the offset table now, the texts
// where the caller puts them.
struct PendingTexts {
    std::vector<std::pair<DWORD, std::string>> texts;  // offset slot, text
    // Must run after the last slot of the table or list is reserved. The texts then lie behind all
    // the slots, and the reader can step over the slots two bytes at a time.
    void writeAll(Part& part) {
        for (const auto& [slot, text] : texts) {
            // The offset leads to the length byte, not to the first character, because the reader
            // takes the length from there.
            part.pointAt(slot, part.here());
            part.u8(static_cast<BYTE>(text.size()));
            part.chars(text);
        }
        texts.clear();
    }
};

BYTE ratioCode(const _sReportFolder& folder) {
    // A zero denominator would divide by zero: it counts as no ratio.
    if (folder.ratioNumerator == 0 || folder.ratioDenominator == 0) return 0;
    // Integer arithmetic in eighths, less one: 1/1 gives 7, 1/2 gives 3, and 2/3 gives 16 / 3 - 1
    // = 4. The exact ratio goes into a separate byte, and that is the one read back.
    return static_cast<BYTE>(folder.ratioNumerator * 8 / folder.ratioDenominator - 1);
}

Part settingsPart(_sReportFolder& folder) {
    // Bit 0 is the graphics flag, bit 1 the line end, and bits 2 to 4 the option code: code 3 with
    // line end gives 12 + 2 = 14. The result is also stored in the folder, which is why the folder
    // is not const here.
    const BYTE flags = static_cast<BYTE>(((folder.printerOptionCode & 7) << 2) |
                                         (folder.graphicCapabilities ? 1 : 0) | (folder.lineEnd ? 2 : 0));
    folder.settingsFlags = flags;
    const std::string name = BlockText(folder.printerName);
    Part part;
    part.zeros(3);
    part.u8(ratioCode(folder));
    part.u8(flags);
    part.u8(low(folder.pageLength));
    part.u8(low(folder.pageWidth));
    DWORD slots[REPORT_ESCAPE_SEQUENCES];
    // The offsets come before the sequences they lead to, so all slots are reserved first and
    // linked once each sequence's position is known.
    for (DWORD& slot : slots) slot = part.offsetSlot();
    // Numerator in the high four bits, denominator in the low four: 1/2 becomes 0x12. Only values
    // from 0 to 15 survive the round trip.
    part.u8(static_cast<BYTE>(((folder.ratioNumerator << 4) + (folder.ratioDenominator & 0x0F)) & 0xFF));
    part.u8(static_cast<BYTE>(name.size()));
    part.chars(name);
    for (int i = 0; i < REPORT_ESCAPE_SEQUENCES; ++i) {
        const _sEscapeSequence& sequence = folder.escapes[i];
        const auto bytes = win32::resolve(sequence.bytes);
        // Limited by the stored length, by what the length byte can hold and by the bytes the
        // block really has. An empty sequence still writes a length byte of 0; the reader walks
        // the sequences one after another and would lose its place without it.
        const DWORD length = std::min<DWORD>({sequence.length, 255, static_cast<DWORD>(bytes.size())});
        part.pointAt(slots[i], part.here());
        part.u8(static_cast<BYTE>(length));
        for (DWORD k = 0; k < length; ++k) part.u8(bytes[k]);
    }
    return part;
}

int triggerKey(const _sTriggerRecord& trigger) {
    // Each mode step adds 50 * 60 = 3000, more than the 1439 minutes of a day's last time, so the
    // modes do not mix: 6:30 is 390 in mode 0 and 3390 in mode 1. The result is a signed 16-bit
    // number, so a sum above 32767 wraps.
    return static_cast<int16_t>(static_cast<WORD>((trigger.mode * 50 + trigger.hour) * 60 + trigger.minute));
}

// Cyclic triggers first, each group by time of day; the contents move, the
// links stay.
void sortTriggers(const std::vector<_sTriggerRecord*>& triggers) {
    // Bubble sort; writing the bound as pass + 1 keeps the unsigned size from wrapping on an empty
    // list.
    for (std::size_t pass = 0; pass + 1 < triggers.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < triggers.size() - pass; ++i) {
            _sTriggerRecord& a = *triggers[i];
            _sTriggerRecord& b = *triggers[i + 1];
            // Equal keys are not swapped, so triggers with the same mode and time keep their order
            // in the project.
            if (triggerKey(a) <= triggerKey(b)) continue;
            // Swaps everything in front of `previous`. The link fields must therefore stay at the
            // end of the record: a content field placed behind them would remain with the wrong
            // trigger.
            std::swap_ranges(reinterpret_cast<BYTE*>(&a), reinterpret_cast<BYTE*>(&a.previous),
                             reinterpret_cast<BYTE*>(&b));
        }
    }
}

Part triggerPart(const std::vector<_sTriggerRecord*>& triggers) {
    Part part;
    part.zeros(4);
    part.u16(static_cast<WORD>(triggers.size()));
    for (const _sTriggerRecord* trigger : triggers) {
        part.zeros(3);
        part.u8(low(trigger->triggerByte));
        part.u8(low(trigger->hour));
        part.u8(low(trigger->minute));
        // The image counts reports from 1 and the project from 0. An index of 0xFFFF wraps to 0
        // here, and readTriggers turns it back into 0xFFFF.
        part.u16(static_cast<WORD>(trigger->report + 1));
        part.u8(trigger->mode == REPORT_TRIGGER_CYCLIC ? 1 : 0);
    }
    return part;
}

// Header and footer item types and their image codes: {code, sub-code}, a
// sub-code of 0 meaning none; the two text types carry text instead.
struct ItemCode {
    BYTE code;
    BYTE subCode;
};
// The position in the table is the project's item type: type 3 is written as code 5 with sub-code
// 1 and read back as 3. An entry inserted in the middle would renumber the types behind it.
constexpr ItemCode kItemCodes[] = {{3, 0}, {4, 2}, {4, 1}, {5, 1}, {5, 2}, {1, 0},
                                   {7, 0}, {6, 1}, {2, 1}, {2, 2}, {2, 3}};
constexpr WORD kItemTypes = sizeof kItemCodes / sizeof kItemCodes[0];
bool isTextCode(BYTE code) { return code == 1 || code == 7; }
bool hasSubCode(BYTE code) { return code == 2 || code == 4 || code == 5 || code == 6; }

// Writes four zero bytes, the height, the item count, the items back to back, and then the texts
// of a multi-language project. A single-language text stands inside its item, ended by a zero.
void writeItemList(const sPROJECT& project, Part& part, const _sHFList& list) {
    // The count has only one byte in the image, so items after the 255th are not written.
    const auto items = listNodes<_sHFrecord>(list.first, std::min<DWORD>(list.itemCount, 255));
    const bool several = languageCount(project) >= 2;
    part.zeros(4);
    part.u8(low(list.height));
    // The count is filled in after the loop, since items without a code are skipped and the list
    // size could be too high.
    const DWORD countAt = part.here();
    part.u8(0);
    BYTE written = 0;
    PendingTexts pending;
    for (const _sHFrecord* item : items) {
        // A type the panel has no code for is left out, and not counted.
        if (item->type >= kItemTypes) continue;
        const ItemCode code = kItemCodes[item->type];
        part.u8(0);
        part.u8(low(item->itemByte));
        part.u8(low(item->row));
        part.u8(low(item->column));
        part.u8(code.code);
        if (hasSubCode(code.code)) part.u8(code.subCode);
        if (isTextCode(code.code)) {
            const auto texts = languageTexts(project, item->text);
            if (several) {
                // Only the offsets go into the item. A text placed here would lie where the reader
                // expects the next item.
                for (const std::string& text : texts) pending.texts.emplace_back(part.offsetSlot(), text);
            } else {
                part.chars(texts.front());
                part.u8(0);
            }
        }
        ++written;
    }
    part.set8(countAt, written);
    pending.writeAll(part);
}

int total(const _sPrintRecord& record) {
    return record.rowCount + record.blankLinesAfter + record.blankLinesBefore;
}

// Fits the records to the printout page: sets their page-fitting flag and
// effective blank lines; the rows each record prints come back (a record
// taller than the page prints what fits, the project keeps its own rows).
std::vector<int> fitRecords(const _sReportFolder& folder, const _sReport& report,
                            const std::vector<_sPrintRecord*>& records) {
    // The rows left for print records between header and footer: a page of 66 with a header and
    // footer of 3 each and margins of 2 and 2 leaves 56. Only margins 0 and 3 count.
    const int available = folder.pageLength - report.footer.height - report.header.height - report.margins[3] -
                          report.margins[0];
    std::vector<int> rows;
    // Rows already taken on the current printout page by records that were passed through
    // unchanged.
    int sum = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        _sPrintRecord& r = *records[i];
        int before = r.blankLinesBefore;
        int after = r.effectiveBlankAfter;
        int n = r.rowCount;
        if (r.flags & PRINT_RECORD_NEW_PAGE) {
            r.flags |= PRINT_RECORD_FITTED;
            if (negative(r.blankLinesBefore)) before = 0;
        } else {
            after = r.blankLinesAfter;
            r.flags &= static_cast<BYTE>(~PRINT_RECORD_FITTED);
            // A record passes unchanged only if the next one fits behind it as well. With 40 rows
            // available and records of 10, 12 and 25 rows, the first passes (10 + 12 = 22), but
            // the second does not (10 + 12 + 25 = 47) and closes the page. The last record has no
            // successor and always goes through the trimming below.
            if (i + 1 < records.size() && available >= total(*records[i + 1]) + total(r) + sum) {
                sum += total(r);
                r.effectiveBlankBefore = static_cast<WORD>(before);
                r.effectiveBlankAfter = static_cast<WORD>(after);
                rows.push_back(n);
                continue;
            }
            if (negative(before)) before = 0;
        }
        // The sign test sees one byte, so 200 blank lines (0xC8, read as -56) count as negative
        // and become 0.
        if (negative(after)) after = 0;
        if (available < n) n = available;
        // Blank lines after the record are given up first, then those before it, and rows last.
        // With 20 rows available, 8 blank before, 15 rows and 6 blank after, the lines after drop
        // to 0 and those before to 5, which makes exactly 20.
        if (available < after + before + n) {
            after = available - before - n;
            if (negative(after)) after = 0;
        }
        if (available < after + before + n) {
            before = available - n;
            if (negative(before)) before = 0;
        }
        if (available < after + before + n) n = available;
        // The record just trimmed ends the page, so the next one is measured against an empty
        // page.
        sum = 0;
        r.effectiveBlankBefore = static_cast<WORD>(before);
        r.effectiveBlankAfter = static_cast<WORD>(after);
        rows.push_back(n);
    }
    return rows;
}

// Needs exactly one entry in `rows` per record, which fitRecords delivers on both of its paths. It
// must also run after fitRecords, since the flags and effective blank lines written here are set
// there.
void writeBody(Part& part, const std::vector<_sPrintRecord*>& records, const std::vector<int>& rows) {
    part.zeros(4);
    part.u16(static_cast<WORD>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const _sPrintRecord& r = *records[i];
        part.zeros(2);
        part.u16(static_cast<WORD>(r.panelPage + 1));
        part.u8(r.flags);
        part.u8(low(r.recordValue));
        part.u8(low(r.effectiveBlankBefore));
        part.u8(low(r.firstRow));
        // The fitted rows go into the image, not the record's own count. A record cut to the page
        // therefore has the cut number as its row count when it is read back.
        part.u8(static_cast<BYTE>(rows[i] & 0xFF));
        part.u8(low(r.effectiveBlankAfter));
        part.u8(low(r.blankLinesBefore));
        part.u8(low(r.blankLinesAfter));
    }
}

Part reportPart(const sPROJECT& project, const _sReportFolder& folder, const _sReport& report) {
    // The written flags carry the folder's page end and line end; the
    // report's own form-feed choice stays in the project.
    const BYTE flags = static_cast<BYTE>((report.flags & ~(REPORT_FORM_FEED_MASK | REPORT_LINE_END)) |
                                         (folder.pageEnd ? 1 : 0) | (folder.lineEnd ? REPORT_LINE_END : 0));
    Part part;
    part.zeros(4);
    part.u8(flags);
    part.u8(low(report.lineOptions));
    part.u8(low(report.attributeTranslations));
    part.u8(low(report.reportValues[0]));
    part.u8(low(report.margins[0]));
    part.u8(low(report.margins[3]));
    part.u8(low(report.margins[1]));
    part.u8(low(report.margins[2]));
    part.u8(low(report.reportValues[1]));
    part.u8(low(report.reportValues[2]));
    // These slots land at bytes 14, 16 and 18 of the part, where readReport looks for them; a
    // field added in front would shift them.
    const DWORD headerSlot = part.offsetSlot();
    const DWORD footerSlot = part.offsetSlot();
    const DWORD bodySlot = part.offsetSlot();
    part.zeros(6);
    const auto names = languageTexts(project, report.name);
    if (languageCount(project) >= 2) {
        PendingTexts pending;
        for (const std::string& name : names) pending.texts.emplace_back(part.offsetSlot(), name);
        pending.writeAll(part);
    } else {
        // The length byte counts the closing zero too: "AB" is written as 3, A, B, 0. Cutting at
        // 254 characters keeps that count at 255 or below.
        const std::string name = names.front().substr(0, 254);
        part.u8(static_cast<BYTE>(name.size() + 1));
        part.chars(name);
    }
    part.u8(0);
    part.pointAt(headerSlot, part.here());
    writeItemList(project, part, report.header);
    part.pointAt(footerSlot, part.here());
    writeItemList(project, part, report.footer);
    part.pointAt(bodySlot, part.here());
    const auto records = listNodes<_sPrintRecord>(report.firstRecord, report.printRecordCount);
    // Fitting changes the records in place. As an argument of the call it is finished before
    // writeBody reads them.
    writeBody(part, records, fitRecords(folder, report, records));
    return part;
}

bool hasFolder(const sPROJECT& project) {
    // One non-zero mark is enough for the folder to count as present. Its address is kept in a
    // field of its own and may still fail to resolve, so callers test for null.
    for (const std::size_t marker : project::kReportMarks)
        if (projectDword(project, marker) != 0) return true;
    return false;
}

}  // namespace

_sReportFolder* ProjectReportFolder(sPROJECT& project) {
    if (!hasFolder(project)) return nullptr;
    return win32::resolveAs<_sReportFolder>(projectDword(project, project::kReportSettings));
}

void CopyPrinterSettingsToProject(sPROJECT& project) {
    // Stricter than ProjectReportFolder, which accepts any of the marks: without the first one the
    // project's printer bytes stay as they are.
    if (projectDword(project, project::kReportMarks[0]) == 0) return;
    const _sReportFolder* folder = ProjectReportFolder(project);
    if (!folder) return;
    BYTE* bytes = bytesOf(project);
    BYTE& serial = bytes[project::kPanelSerial];
    BYTE& options = bytes[project::kPrinterOptions];
    const auto setBits = [](BYTE& target, BYTE mask, BYTE value) { target = static_cast<BYTE>((target & ~mask) | value); };
    // Each field is range-checked by itself, and a value out of range leaves the project's old
    // bits. Bits 0 to 3 hold the baud rate index, 4 the data bits, 5 and 6 the parity, 7 the stop
    // bits: index 6, data bits 1, parity 2 and stop bits 0 give 0x56. CreateReportFolder unpacks
    // the same layout.
    if (folder->baudRateIndex <= 8) setBits(serial, 0x0F, static_cast<BYTE>(folder->baudRateIndex));
    if (folder->dataBits <= 1) setBits(serial, 0x10, static_cast<BYTE>(folder->dataBits << 4));
    if (folder->parity <= 2) setBits(serial, 0x60, static_cast<BYTE>(folder->parity << 5));
    if (folder->stopBits <= 1) setBits(serial, 0x80, static_cast<BYTE>(folder->stopBits << 7));
    if (folder->portMode <= 2) setBits(options, 0x3F, static_cast<BYTE>(folder->portMode));
    if (folder->lineEnd <= 1) setBits(options, 0x40, static_cast<BYTE>(folder->lineEnd << 6));
    if (folder->pageEnd <= 1) setBits(options, 0x80, static_cast<BYTE>(folder->pageEnd << 7));
    bytes[project::kPageWidth] = low(folder->pageWidth);
    bytes[project::kPageHeight] = low(folder->pageLength);
}

DWORD WriteReportFolder(sPROJECT& project, Image& image, DWORD cursor) {
    // Without the option, or without a folder, nothing is written and the cursor comes back
    // unchanged, so the caller can continue from the result either way.
    if (!(CurrentPass().optionFlagsA & kOptionReportFolder)) return cursor;
    _sReportFolder* folder = ProjectReportFolder(project);
    if (!folder) return cursor;
    const auto triggers = listNodes<_sTriggerRecord>(folder->firstTrigger, folder->triggerCount);
    const auto reports = listNodes<_sReport>(folder->firstReport, folder->reportCount);

    Part head;
    // The head goes first, but the addresses of its parts are not known yet. It is placed as
    // zeros, and each pointer is entered once its part has a final position.
    head.zeros(kHeadFixed + 3 * static_cast<DWORD>(reports.size()));
    const DWORD headAt = head.place(image, cursor);
    // Taken from the placed position, not from the incoming cursor, because the head may have
    // moved to the next page.
    CurrentPass().elementStart = headAt;
    cursor = headAt + head.size();

    Part settings = settingsPart(*folder);
    const DWORD settingsAt = settings.place(image, cursor);
    image.putFarPtr(headAt + kHeadSettings, settingsAt);
    cursor = settingsAt + settings.size();

    // Has to come before triggerPart, which writes the records in list order. The vector stays
    // valid because only the contents change places.
    sortTriggers(triggers);
    Part triggerBytes = triggerPart(triggers);
    const DWORD triggersAt = triggerBytes.place(image, cursor);
    image.putFarPtr(headAt + kHeadTriggers, triggersAt);
    cursor = triggersAt + triggerBytes.size();

    image.put16(headAt + kHeadReportCount, static_cast<WORD>(reports.size()));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        Part part = reportPart(project, *folder, *reports[i]);
        const DWORD at = part.place(image, cursor);
        image.putFarPtr(headAt + kHeadFixed + 3 * static_cast<DWORD>(i), at);
        cursor = at + part.size();
    }
    return cursor;
}

_sReportFolder* CreateReportFolder(sPROJECT& project) {
    const VADDR block = AllocateForProject(sizeof(_sReportFolder));
    _sReportFolder* folder = win32::resolveAs<_sReportFolder>(block);
    if (!folder) return nullptr;
    const BYTE serial = projectByte(project, project::kPanelSerial);
    const BYTE options = projectByte(project, project::kPrinterOptions);
    folder->pageLength = projectByte(project, project::kPageHeight);
    folder->pageWidth = projectByte(project, project::kPageWidth);
    folder->baudRateIndex = serial & 0x0F;
    folder->dataBits = (serial >> 4) & 1;
    folder->parity = (serial >> 5) & 3;
    folder->stopBits = serial >> 7;
    folder->portMode = options & 0x3F;
    folder->lineEnd = (options >> 6) & 1;
    folder->pageEnd = options >> 7;
    folder->folderValue = 100;
    folder->ratioNumerator = 1;
    folder->ratioDenominator = 1;
    // 12 is option code 3 in bits 2 to 4 with the line end and graphics bits clear. readSettings
    // replaces it with the image's value, and settingsPart computes it anew on writing.
    folder->settingsFlags = 12;
    // The project is touched only after the allocation has succeeded and the folder is filled;
    // when memory runs out it keeps its previous state.
    writeField<VADDR>(&project, project::kReportSettings, block);
    writeField<DWORD>(&project, project::kReportMarks[0], 1);
    return folder;
}

namespace {

// A zero-ended copy of `length` bytes of the image for the project; 0 when
// they leave the image or memory runs out.
VADDR copyText(const ImageView& image, DWORD at, DWORD length) {
    const BYTE* bytes = image.at(at, length);
    if (!bytes) return 0;
    // A zero inside the range ends the text early, so the block may be shorter than `length`.
    const DWORD kept = static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(bytes), length));
    const VADDR block = AllocateForProject(kept + 1);
    // Copies the characters only. The last byte stays as AllocateForProject delivered it, so the
    // closing zero depends on the block starting out zeroed.
    if (block) std::memcpy(win32::resolve(block, kept + 1).data(), bytes, kept);
    return block;
}

VADDR copyString(const std::string& text) {
    return CopyForProject(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

// The languages' texts merged into the project's multi-language form.
std::string mergedText(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return texts.empty() ? std::string() : texts.front();
    HLMLSTRING object = LMLStringConstruct();
    if (!object) return {};
    for (std::size_t i = 0; i < texts.size(); ++i) LMLStringPutLanguage(object, static_cast<int>(i), texts[i].c_str());
    // Room for 256 bytes per language and one more; three languages get 769. If the packed form
    // cannot be fetched, the result is an empty text.
    std::vector<char> packed(texts.size() * kTextRoom + 1);
    std::string merged;
    if (LMLStringGetSized(object, packed.data(), static_cast<int>(packed.size()))) merged = packed.data();
    LMLStringDestruct(object);
    return merged;
}

// A length byte and its characters at `at`; false when they leave the image.
bool lengthText(const ImageView& image, DWORD at, std::string& out) { return image.text(at, out); }

void readSettings(_sReportFolder& folder, const ImageView& image, DWORD at) {
    const BYTE* fixed = image.at(at, kSettingsFixed);
    if (!fixed) return;
    const BYTE flags = fixed[4];
    folder.settingsFlags = flags;
    folder.graphicCapabilities = flags & 1;
    folder.uploadOption = flags & 1;
    folder.lineEnd = (flags >> 1) & 1;
    folder.printerOptionCode = (flags >> 2) & 7;
    folder.pageLength = fixed[5];
    folder.pageWidth = fixed[6];
    // The ratio comes from the packed byte: 0x12 gives 1 and 2. The ratio code in byte 3 is not
    // read, as its division has lost the two numbers.
    folder.ratioNumerator = fixed[49] >> 4;
    folder.ratioDenominator = fixed[49] & 0x0F;
    const DWORD nameLength = fixed[50];
    if (!image.has(at + kSettingsFixed, nameLength)) return;
    if (nameLength) folder.printerName = copyText(image, at + kSettingsFixed, nameLength);
    DWORD next = at + kSettingsFixed + nameLength;
    // The offset table is not used: the sequences are expected back to back behind the name, in
    // the order settingsPart writes them. One that leaves the image ends the loop and keeps those
    // already read.
    for (_sEscapeSequence& sequence : folder.escapes) {
        std::string bytes;
        if (!lengthText(image, next, bytes)) return;
        // Moves on before the empty test, so an empty sequence still passes over its length byte.
        next += 1 + static_cast<DWORD>(bytes.size());
        if (bytes.empty()) continue;
        const VADDR block = CopyForProject(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        if (!block) continue;
        sequence.bytes = block;
        sequence.length = static_cast<WORD>(bytes.size());
    }
}

void readTriggers(_sReportFolder& folder, const ImageView& image, DWORD at) {
    const DWORD count = image.u16(at + 4);
    for (DWORD i = 0; i < count; ++i) {
        // The count comes from the image and may be larger than the records present; the first
        // record outside the image ends the loop.
        const BYTE* t = image.at(at + kTriggerHead + i * kTriggerSize, kTriggerSize);
        if (!t) return;
        const VADDR block = AllocateForProject(sizeof(_sTriggerRecord));
        _sTriggerRecord* trigger = win32::resolveAs<_sTriggerRecord>(block);
        if (!trigger) continue;
        trigger->triggerByte = t[3];
        trigger->hour = t[4];
        trigger->minute = t[5];
        trigger->report = static_cast<WORD>(readField<WORD>(t, 6) - 1);
        // Only a 1 means cyclic; any other byte is read as daily.
        trigger->mode = t[8] == 1 ? REPORT_TRIGGER_CYCLIC : REPORT_TRIGGER_DAILY;
        appendNode<_sTriggerRecord>(folder.firstTrigger, folder.lastTrigger, block);
        ++folder.triggerCount;
    }
}

// The linear position of an in-page offset of the part at `part`; false when
// it leaves the image.
bool inPage(const ImageView& image, DWORD part, DWORD offsetAt, DWORD& linear) {
    if (!image.has(offsetAt, 2)) return false;
    // Offsets count from the start of the page that holds the part, not from the part itself. This
    // works because the writer keeps a part within one page.
    linear = ImagePageStart(part) + image.u16(offsetAt);
    return linear < image.size();
}

// The texts of a multi-language text whose offset table lies at `table`.
bool languageTextsAt(const ImageView& image, DWORD part, DWORD table, unsigned languages,
                     std::vector<std::string>& texts) {
    texts.assign(languages, {});
    for (unsigned i = 0; i < languages; ++i) {
        DWORD at = 0;
        if (!inPage(image, part, table + 2 * i, at) || !lengthText(image, at, texts[i])) return false;
    }
    return true;
}

// The items of the list at `at`, appended to `list`; an item that leaves the
// image or has a code of unknown length ends the list, and so does one that
// `room` cannot take (see readReport).
void readItemList(const sPROJECT& project, _sHFList& list, const ImageView& image, DWORD part, DWORD at,
                  DWORD& room) {
    const BYTE* head = image.at(at, kListHead);
    if (!head) return;
    list.height = head[4];
    const DWORD count = head[5];
    const unsigned languages = languageCount(project);
    DWORD next = at + kListHead;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD start = next;
        const BYTE* item = image.at(next, 5);
        if (!item) return;
        const BYTE code = item[4];
        // Items carry no length of their own. Codes 2, 4, 5 and 6 add a sub-code and 1 and 7 a
        // text, so behind any code not accepted here the start of the next item could not be
        // found.
        if (code != kItemCodes[REPORT_ITEM_PRINTED_PAGE].code && !hasSubCode(code) && !isTextCode(code)) return;
        next += 5;
        BYTE subCode = 0;
        if (hasSubCode(code)) {
            if (!image.has(next, 1)) return;
            subCode = image.u8(next++);
        }
        std::string text;
        if (isTextCode(code)) {
            if (languages >= 2) {
                std::vector<std::string> texts;
                if (!languageTextsAt(image, part, next, languages, texts)) return;
                next += 2 * languages;
                text = mergedText(texts);
            } else {
                // The start is limited to the image size, because a subspan must not begin beyond
                // the end; the rest is then empty and the test below returns.
                const auto rest = image.bytes().subspan(std::min<std::size_t>(next, image.size()));
                const auto* begin = reinterpret_cast<const char*>(rest.data());
                const std::size_t length = strnlen(begin, rest.size());
                if (length == rest.size()) return;  // no terminator inside the image
                text.assign(begin, length);
                next += static_cast<DWORD>(length + 1);
            }
        }
        // Charges the bytes the item takes in the list, not the texts behind its offsets: a
        // single-language "AB" costs 5 + 2 + 1 = 8, a text in three languages 5 + 6 = 11.
        if (next - start > room) return;
        room -= next - start;
        const auto type = std::find_if(std::begin(kItemCodes), std::end(kItemCodes), [&](const ItemCode& c) {
            return c.code == code && c.subCode == subCode;
        });
        // The code is known but the pair is not, such as code 4 with sub-code 3. Its length was
        // still certain, so only this item is dropped and the next ones are read.
        if (type == std::end(kItemCodes)) continue;
        const VADDR block = AllocateForProject(sizeof(_sHFrecord));
        _sHFrecord* record = win32::resolveAs<_sHFrecord>(block);
        if (!record) continue;
        record->itemByte = item[1];
        record->row = item[2];
        record->column = item[3];
        record->type = static_cast<WORD>(type - std::begin(kItemCodes));
        if (isTextCode(code)) {
            record->text = copyString(text);
            record->textLength = static_cast<WORD>(text.size());
        }
        appendNode<_sHFrecord>(list.first, list.last, block);
        ++list.itemCount;
    }
}

void readBody(_sReport& report, const ImageView& image, DWORD at, DWORD& room) {
    const DWORD count = image.u16(at + 4);
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* r = image.at(at + kBodyHead + i * kBodyRecord, kBodyRecord);
        // Charged before the allocation, so the limit holds for records that get no memory as
        // well.
        if (!r || room < kBodyRecord) return;
        room -= kBodyRecord;
        const VADDR block = AllocateForProject(sizeof(_sPrintRecord));
        _sPrintRecord* record = win32::resolveAs<_sPrintRecord>(block);
        if (!record) continue;
        record->panelPage = static_cast<WORD>(readField<WORD>(r, 2) - 1);
        record->flags = r[4];
        record->recordValue = r[5];
        record->effectiveBlankBefore = r[6];
        record->firstRow = r[7];
        record->rowCount = r[8];
        record->effectiveBlankAfter = r[9];
        record->blankLinesBefore = r[10];
        record->blankLinesAfter = r[11];
        appendNode<_sPrintRecord>(report.firstRecord, report.lastRecord, block);
        ++report.printRecordCount;
    }
}

// Every report has a part of its own, so the items and print records of all
// reports take no more bytes than the image has: `room` is what is left, and
// reports that name one part between them share it.
void readReport(sPROJECT& project, _sReportFolder& folder, const ImageView& image, DWORD at, DWORD& room) {
    const BYTE* fixed = image.at(at, kReportFixed);
    if (!fixed) return;
    const unsigned languages = languageCount(project);
    std::string name;
    if (languages >= 2) {
        std::vector<std::string> texts(languages);
        // The texts are read one after another directly behind the offset table, where reportPart
        // puts them; the offsets are not consulted. With three languages the first text starts at
        // 26 + 6 = 32.
        DWORD next = at + kReportFixed + 2 * languages;
        for (std::string& text : texts) {
            if (!lengthText(image, next, text)) return;
            next += 1 + static_cast<DWORD>(text.size());
        }
        name = mergedText(texts);
    } else {
        std::string counted;
        if (!lengthText(image, at + kReportFixed, counted)) return;
        name.assign(counted.c_str());  // the count includes the closing zero
    }
    const VADDR nameBlock = copyString(name);
    if (!nameBlock) return;  // a report without its name is dropped
    const VADDR block = AllocateForProject(sizeof(_sReport));
    _sReport* report = win32::resolveAs<_sReport>(block);
    if (!report) return;
    report->name = nameBlock;
    report->flags = fixed[4];
    report->lineOptions = fixed[5];
    report->attributeTranslations = fixed[6];
    report->reportValues[0] = fixed[7];
    // The margins lie in the image in the order 0, 3, 1, 2, as reportPart writes them.
    report->margins[0] = fixed[8];
    report->margins[3] = fixed[9];
    report->margins[1] = fixed[10];
    report->margins[2] = fixed[11];
    report->reportValues[1] = fixed[12];
    report->reportValues[2] = fixed[13];
    DWORD position = 0;
    // Each of the three offsets is checked by itself: one that leaves the image costs the report
    // only that list, and the others are still read.
    if (inPage(image, at, at + 14, position)) readItemList(project, report->header, image, at, position, room);
    if (inPage(image, at, at + 16, position)) readItemList(project, report->footer, image, at, position, room);
    if (inPage(image, at, at + 18, position)) readBody(*report, image, position, room);
    appendNode<_sReport>(folder.firstReport, folder.lastReport, block);
    ++folder.reportCount;
}

}  // namespace

void ReadReportFolder(sPROJECT& project, const ImageView& image, DWORD position) {
    // The folder is created before the head is checked, so a head outside the image still leaves
    // the project with one. Baud rate, data bits, parity, stop bits and port mode are not in this
    // element: they come from the project's printer bytes, which must be filled in beforehand.
    _sReportFolder* folder = CreateReportFolder(project);
    if (!folder || !image.has(position, kHeadFixed)) return;
    DWORD at = 0;
    if (image.farPtr(position + kHeadSettings, at)) readSettings(*folder, image, at);
    if (image.farPtr(position + kHeadTriggers, at)) readTriggers(*folder, image, at);
    const WORD count = image.u16(position + kHeadReportCount);
    if (count & kReportCountInvalid) return;
    // One allowance for all reports, not one each. Without it, many pointers to the same large
    // part would multiply the memory taken.
    DWORD room = image.size();
    for (DWORD i = 0; i < count; ++i) {
        if (!image.has(position + kHeadFixed + 3 * i, 3)) break;
        // A pointer that does not lead into the image skips this report only, while a pointer
        // table that runs out of the image ends the loop above.
        if (image.farPtr(position + kHeadFixed + 3 * i, at)) readReport(project, *folder, image, at, room);
    }
    // The writer puts the folder's page end into every report's form-feed bits.
    if (const _sReport* first = win32::resolveAs<_sReport>(folder->firstReport))
        folder->pageEnd = (first->flags & REPORT_FORM_FEED_MASK) ? 1 : 0;
}

}  // namespace saveget
