// Rebuilds a project from a body. Every count is checked against the bytes
// that are there (a BodyFault ends the decoding and frees what it built), and
// every handle or pointer the stored record images hold is replaced by a
// block of this decoding or by 0.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "Allocations.h"
#include "HostServices.h"
#include "KeyMacroTable.h"
#include "PictureFolder.h"
#include "ProjectBlocks.h"
#include "ReportImageBlock.h"
#include "ProjectBody.h"
#include "ProjectLayout.h"
#include "StringFixups.h"
#include "StringFolder.h"
#include "StringFolderHost.h"
#include "TouchDescriptor.h"
#include "sPROJECT.h"

namespace mprj {
namespace {

namespace L = layout;

constexpr std::size_t kSpecialRecordSize = 24;
constexpr std::size_t kSpecialMemorySize = 38;
constexpr std::size_t kSpecialPageCount = 9;
// Pointers of the record whose blocks a body never stores.
constexpr std::size_t kUnstoredPointers[] = {L::kCharFont, 730, 746};

std::span<const BYTE> asBytes(std::string_view text) { return {reinterpret_cast<const BYTE*>(text.data()), text.size()}; }

class Decoder {
public:
    Decoder(std::span<const BYTE> body, const DecodeOptions& options, APPFMALLOCPROC allocator,
            std::vector<Allocations::Block>* owned)
        : in_(body), options_(options), blocks_(allocator), owned_(owned) {}

    ~Decoder() {
        if (!record_.empty()) {
            if (stringsOwned_) releaseStringTable();
            GlobalUnlock(handle_);
        }
    }

    HGLOBAL decode() {
        const auto header = in_.take(kHeaderSize);
        version_ = header[kVersionAt];
        if (version_ > kNewestVersion) return 0;
        const std::size_t headAt = std::size_t{u16(header, kLocatorLowAt)} + header[kLocatorHighAt] - 1;
        in_ = BodyCursor(bodyOf(in_), headAt);
        sizedNames_ = nameModeIsSized(header[kNameModeAt]);
        handle_ = blocks_.global(L::kRecordSize);
        if (!handle_) return 0;
        record_ = {static_cast<BYTE*>(GlobalLock(handle_)), L::kRecordSize};
        project_ = reinterpret_cast<sPROJECT*>(record_.data());

        readHeadBlocks();
        if (hasTail()) {
            readTailBlocks();
        } else {
            std::fill(record_.begin() + L::kTailAt, record_.end(), BYTE{0});
        }
        finishTitles();
        if (hasTail() && !options_.olderBody) readLateBlocks();
        if (hasTail()) attachDefaults();
        strings_.releaseFolderOrder(project_);
        if (auto setup = block(u32(record_, L::kSetupBlock), L::kSetupBlockSize); !setup.empty())
            std::copy_n(header.begin() + kEditorVersionAt, 4, setup.begin() + L::kSetupEditorVersion);
        GlobalUnlock(handle_);
        record_ = {};
        blocks_.handOver(owned_);
        return handle_;
    }

private:
    static std::span<const BYTE> bodyOf(const BodyCursor& cursor) { return cursor.whole(); }

    bool hasTail() const { return version_ > 0x20; }

    bool nameModeIsSized(BYTE mode) const {
        if (mode == 1) return false;
        if (mode == 2) return true;
        return !((version_ >> 4) < 2 || (version_ >= 0x20 && version_ <= 0x22));
    }

    // ---- blocks 1-13 ----

    void readHeadBlocks() {
        std::copy_n(in_.take(L::kHeadSize).begin(), L::kHeadSize, record_.begin());
        put<WORD>(record_, L::kUserCharCount, 0);
        put<DWORD>(record_, L::kCharData, 0);
        put<DWORD>(record_, L::kCommRecord + L::kSetupList, 0);
        readGlobal<BYTE>(L::kPasswordCount, L::kPasswords, L::kPasswordSize);
        if (u16(record_, L::kAlarmCount) != 0) {
            const HGLOBAL list = readGlobal<WORD>(L::kAlarmCount, L::kAlarms, L::kAlarmSize);
            deferList(list, u16(record_, L::kAlarmCount), L::kAlarmSize, 2, false);
            put<DWORD>(record_, L::kAlarmBlocks, 0);
        } else {
            readAlarmBlocks();
        }
        readPages();
        readGlobalFlagged(L::kReservedAreaFlag, L::kReservedArea, L::kReservedAreaSize);
        readJobs();
        readApplication<WORD>(L::kEntry16Count, L::kEntry16, L::kListEntrySize);
        readListBlock();
        readByteBlock(L::kByteBlockALength, L::kByteBlockA);
        readByteBlock(L::kByteBlockBLength, L::kByteBlockB);
        const HGLOBAL texts = readGlobal<WORD>(L::kTextListCount, L::kTextList, L::kTextEntrySize);
        deferList(texts, u16(record_, L::kTextListCount), L::kTextEntrySize, 2, false);
        readStringFolder();
        readKeyMacroTable(in_, record_, blocks_, strings_, project_, code81_);
    }

    // `count` records of `size` bytes into a new global block at `addressAt`;
    // the count and the handle are 0 when there are none or memory runs out.
    template <typename Count>
    HGLOBAL readGlobal(std::size_t countAt, std::size_t addressAt, std::size_t size) {
        const std::size_t count = get<Count>(record_, countAt);
        const auto bytes = in_.take(count * size);
        const HGLOBAL block = count ? blocks_.globalCopy(bytes) : 0;
        if (!block) put<Count>(record_, countAt, 0);
        put<DWORD>(record_, addressAt, block);
        return block;
    }

    template <typename Count>
    VADDR readApplication(std::size_t countAt, std::size_t addressAt, std::size_t size) {
        const std::size_t count = get<Count>(record_, countAt);
        const auto bytes = in_.take(count * size);
        const VADDR block = count ? blocks_.applicationCopy(bytes) : 0;
        if (!block) put<Count>(record_, countAt, 0);
        put<DWORD>(record_, addressAt, block);
        return block;
    }

    void readGlobalFlagged(std::size_t flagAt, std::size_t addressAt, std::size_t size) {
        HGLOBAL block = 0;
        if (u16(record_, flagAt) != 0) {
            block = blocks_.globalCopy(in_.take(size));
            if (!block) put<WORD>(record_, flagAt, 0);
        }
        put<DWORD>(record_, addressAt, block);
    }

    // The u16 at `referenceAt` of each of `count` records, converted once the
    // folder is read.
    void deferList(VADDR list, std::size_t count, std::size_t size, std::size_t referenceAt, bool noneMarker) {
        if (!list) return;
        for (std::size_t i = 0; i < count; ++i) strings_.defer(list + i * size + referenceAt, noneMarker);
    }

    void readAlarmBlocks() {
        const HGLOBAL table = readGlobal<BYTE>(L::kAlarmBlockCount, L::kAlarmBlocks, L::kAlarmBlockSize);
        put<DWORD>(record_, L::kAlarms, 0);
        const std::size_t count = u8(record_, L::kAlarmBlockCount);
        for (std::size_t i = 0; i < count; ++i) {
            auto entry = block(table + i * L::kAlarmBlockSize, L::kAlarmBlockSize);
            const WORD alarms = u16(entry, 4);
            const auto bytes = in_.take(std::size_t{alarms} * L::kAlarmSize);
            const HGLOBAL list = alarms ? blocks_.globalCopy(bytes) : 0;
            if (!list) put<WORD>(entry, 4, 0);
            put<DWORD>(entry, 108, list);
            // The second list handle slot never carries a block in a body.
            put<DWORD>(entry, 112, 0);
            deferList(list, alarms, L::kAlarmSize, 2, false);
        }
    }

    void readPages() {
        WORD pages = u16(record_, L::kPageCount);
        if (pages == 0) put<WORD>(record_, L::kPageCount, pages = 1);
        in_.expectRecords(pages, L::kPageRecordSize);
        const VADDR array = blocks_.application(std::size_t{pages} * L::kPageRecordSize);
        if (!array) throw BodyFault("no memory for the pages");
        put<VADDR>(record_, L::kPages, array);
        for (WORD p = 0; p < pages; ++p) readPage(block(array + p * L::kPageRecordSize, L::kPageRecordSize));
    }

    void readPage(std::span<BYTE> page) {
        std::copy_n(in_.take(L::kPageRecordSize).begin(), L::kPageRecordSize, page.begin());
        for (std::size_t at : {L::kPageName, L::kPageFields, L::kPageExtension1, L::kPageExtension2}) put<DWORD>(page, at, 0);
        const auto name = sizedNames_ ? in_.sized() : asBytes(in_.zeroText());
        put<VADDR>(page, L::kPageName, blocks_.countedCopy(name));
        const WORD count = u16(page, L::kPageFieldCount);
        if (count == 0) return;
        in_.expectRecords(count, L::kFieldSize);
        const VADDR fields = blocks_.application(std::size_t{count} * L::kFieldSize);
        WORD kept = 0;
        for (WORD f = 0; f < count; ++f) {
            auto slot = fields ? block(fields + kept * L::kFieldSize, L::kFieldSize) : scratchField();
            const std::size_t mark = blocks_.mark();
            const std::size_t deferredMark = strings_.deferredCount();
            readField(slot, false, 0);
            const bool dropped = options_.repairFields && u16(slot, L::kFieldKind) == 6 && (slot[2] == 0 || slot[3] == 0);
            if (dropped || !fields) {
                blocks_.releaseSince(mark);
                strings_.dropDeferredSince(deferredMark);
                continue;
            }
            ++kept;
        }
        put<WORD>(page, L::kPageFieldCount, kept);
        put<VADDR>(page, L::kPageFields, kept ? fields : 0);
    }

    std::span<BYTE> scratchField() { return scratch_; }

    void readField(std::span<BYTE> field, bool child, BYTE parentFormat) {
        std::copy_n(in_.take(L::kFieldSize).begin(), L::kFieldSize, field.begin());
        const bool hasText = !child && u32(field, L::kFieldText) != 0;
        for (std::size_t at : {L::kFieldListA, L::kFieldListB, L::kFieldChildren, L::kFieldText}) put<DWORD>(field, at, 0);
        const BYTE format = child ? parentFormat : field[L::kFieldFormat];
        if (child) {
            field[L::kFieldChildFlags] &= ~1;
        }
        readFieldList(field, L::kFieldListACount, L::kFieldListA, format == 6);
        if (format == 6 || field[L::kFieldNodeKind] == 2) {
            const bool converted = format == 6 || (field[L::kFieldNodeKind] == 2 && u16(field, L::kFieldListBKind) == 0);
            readFieldList(field, L::kFieldListBCount, L::kFieldListB, true, converted);
        } else {
            put<WORD>(field, L::kFieldListBCount, 0);
        }
        if ((field[L::kFieldChildFlags] & 1) != 0) readChildren(field, format);
        if (hasText) readFieldText(field);
    }

    void readFieldList(std::span<BYTE> field, std::size_t countAt, std::size_t handleAt, bool noneMarker,
                       bool converted = true) {
        const WORD count = u16(field, countAt);
        const auto bytes = in_.take(std::size_t{count} * L::kListEntrySize);
        const HGLOBAL list = count ? blocks_.globalCopy(bytes) : 0;
        if (!list) put<WORD>(field, countAt, 0);
        put<DWORD>(field, handleAt, list);
        if (converted) deferList(list, count, L::kListEntrySize, 4, noneMarker);
    }

    void readChildren(std::span<BYTE> field, BYTE format) {
        const WORD count = u16(field, L::kFieldChildCount);
        in_.expectRecords(count, L::kFieldSize);
        const VADDR children = count ? blocks_.application(std::size_t{count} * L::kFieldSize) : 0;
        for (WORD c = 0; c < count; ++c)
            readField(children ? block(children + c * L::kFieldSize, L::kFieldSize) : scratchField(), true, format);
        if (!children) {
            field[L::kFieldChildFlags] &= ~1;
            put<WORD>(field, L::kFieldChildCount, 0);
        }
        put<VADDR>(field, L::kFieldChildren, children);
    }

    void readFieldText(std::span<BYTE> field) {
        const BYTE length = in_.u8();
        const bool plainText = u16(field, L::kFieldKind) == 2 && field[L::kFieldNodeKind] == 1 && field[L::kFieldByte66] == 12;
        if (!plainText) put<WORD>(field, L::kFieldTextAttribute, in_.u16());
        put<VADDR>(field, L::kFieldText, blocks_.applicationCopy(in_.take(length), 1));
    }

    void readJobs() {
        const HGLOBAL table = readGlobal<WORD>(L::kJobCount, L::kJobs, L::kJobSize);
        for (std::size_t i = 0; i < u16(record_, L::kJobCount); ++i) {
            auto job = block(table + i * L::kJobSize, L::kJobSize);
            const WORD count = u16(job, 300);
            const auto bytes = in_.take(std::size_t{count} * L::kDestinationSize);
            const HGLOBAL list = count ? blocks_.globalCopy(bytes) : 0;
            if (!list) put<WORD>(job, 300, 0);
            put<DWORD>(job, 302, list);
        }
    }

    void readListBlock() {
        HGLOBAL list = 0;
        if (u16(record_, L::kListBlockFlag) != 0) {
            const std::size_t start = in_.position();
            skipListBlock(in_);
            list = blocks_.globalCopy(in_.whole().subspan(start, in_.position() - start));
            if (!list) put<WORD>(record_, L::kListBlockFlag, 0);
        }
        put<DWORD>(record_, L::kListBlock, list);
    }

    void readByteBlock(std::size_t lengthAt, std::size_t handleAt) {
        const BYTE length = u8(record_, lengthAt);
        HGLOBAL bytes = 0;
        if (length > 0) {
            const auto stored = in_.take(length - 1u);
            bytes = length > 1 ? blocks_.globalCopy(stored) : 0;
            if (length > 1 && !bytes) put<BYTE>(record_, lengthAt, 0);
        }
        put<DWORD>(record_, handleAt, bytes);
    }

    void readStringFolder() {
        const WORD saved = u16(record_, L::kStringCount);
        put<WORD>(record_, L::kStringCount, 0);
        put<DWORD>(record_, L::kStringTable, 0);
        stringsOwned_ = true;
        std::vector<std::string_view> texts(saved);
        for (auto& text : texts) text = in_.zeroText();
        strings_.setFolder(std::move(texts));
        strings_.holdFolderOrder(project_);
        put<WORD>(record_, L::kTitle, strings_.live(u16(record_, L::kTitle), project_));
        strings_.convertDeferred(project_);
    }

    // ---- blocks 14-19 ----

    void readTailBlocks() {
        std::copy_n(in_.take(L::kTailSize).begin(), L::kTailSize, record_.begin() + L::kTailAt);
        for (std::size_t at : kUnstoredPointers) put<DWORD>(record_, at, 0);
        if (u8(record_, L::kCurrentLanguage) > u8(record_, L::kLanguageCount)) put<BYTE>(record_, L::kCurrentLanguage, 0);
        readSetupLists();
        readTouchDescriptor(in_, record_, blocks_, strings_, project_);
        readPageExtensions();
        readPictureFolder(in_, record_, u16(record_, L::kPictureCount), u16(record_, L::kPictureUseCount), blocks_,
                          options_.repairFields);
        readSpecialPages();
        if (u8(record_, L::kLanguageCount) < 2) put<WORD>(record_, L::kLanguageSpecialEntries, 0);
        if (options_.olderBody) {
            std::fill(record_.begin() + L::kTagCount, record_.end(), BYTE{0});
            put<BYTE>(record_, L::kLanguageCount, 1);
            return;
        }
        readReportSettings();
        if (u16(record_, L::kTagText) != 0) put<WORD>(record_, L::kTagText, strings_.live(u16(record_, L::kTagText), project_));
        readTagTable();
        readLanguages();
        readShortWords();
        readRaw();
        readRemoteAccess();
    }

    // The list of the 64-byte record at `at` of `owner`, when it has one.
    void readSetupList(std::span<BYTE> owner, std::size_t at) {
        HGLOBAL list = 0;
        const WORD count = u16(owner, at + L::kSetupListCount);
        if ((owner[at + L::kSetupListFlags] & 1) != 0 && count != 0) {
            list = blocks_.globalCopy(in_.take(std::size_t{count} * L::kSetupRecordSize));
            if (!list) {
                put<WORD>(owner, at + L::kSetupListCount, 0);
                owner[at + L::kSetupListFlags] &= ~1;
            }
        }
        put<DWORD>(owner, at + L::kSetupList, list);
    }

    void readSetupLists() {
        readSetupList(record_, L::kCommRecord);
        readSetupList(record_, L::kNetworkRecord);
        const HGLOBAL nodes = u32(record_, L::kNetworkRecord + L::kSetupList);
        if (!nodes) return;
        auto list = win32::resolve(nodes);
        for (std::size_t i = 0; i < u16(record_, L::kNetworkRecord + L::kSetupListCount); ++i)
            readSetupList(list, i * L::kSetupRecordSize);
    }

    void readPageExtensions() {
        const WORD count = u16(record_, L::kPageExtensionCount);
        if (count == 0) return;
        const WORD pages = u16(record_, L::kPageCount);
        const bool colour = (u8(record_, L::kColourProject) & 1) != 0;
        for (WORD p = 0; p < pages; ++p) {
            auto page = block(u32(record_, L::kPages) + p * L::kPageRecordSize, L::kPageRecordSize);
            put<VADDR>(page, L::kPageExtension1, blocks_.countedCopy(in_.sized()));
            if (colour) put<VADDR>(page, L::kPageExtension2, blocks_.countedCopy(in_.sized()));
        }
        put<WORD>(record_, L::kPageExtensionCount, pages);
    }

    void readSpecialPages() {
        put<VADDR>(record_, L::kSpecialPages, 0);
        if (u32(record_, L::kSpecialPagesPresent) == 0) return;
        const auto head = in_.take(32);
        const VADDR table = blocks_.application(52);
        if (!table) throw BodyFault("no memory for the special pages");
        auto tableBytes = block(table, 52);
        std::copy_n(head.begin(), 10, tableBytes.begin());
        const bool colour = (u8(record_, L::kColourProject) & 1) != 0;
        for (std::size_t k = 0; k < kSpecialPageCount; ++k) {
            if (u16(head, 12 + 2 * k) != 1) continue;
            const auto stored = in_.take(kSpecialRecordSize);
            const VADDR page = blocks_.application(kSpecialMemorySize);
            if (!page) throw BodyFault("no memory for a special page");
            auto pageBytes = block(page, kSpecialMemorySize);
            std::copy(stored.begin(), stored.end(), pageBytes.begin());
            const auto data = in_.take(u32(stored, 20));
            put<VADDR>(pageBytes, 34, data.empty() ? 0 : blocks_.applicationCopy(data));
            put<VADDR>(pageBytes, 26, blocks_.countedCopy(in_.sized()));
            if (colour) put<VADDR>(pageBytes, 30, blocks_.countedCopy(in_.sized()));
            put<VADDR>(tableBytes, 10 + 4 * k, page);
        }
        put<VADDR>(record_, L::kSpecialPages, table);
    }

    // ---- blocks 20-25 ----

    void readReportSettings() {
        const bool stored = u32(record_, 822) || u32(record_, 826) || u32(record_, 830);
        VADDR image = 0;
        if (stored) {
            image = ReadReportImage(in_, blocks_);
        } else {
            image = DefaultReportImage(blocks_);
            for (std::size_t at : L::kReportMarks) put<DWORD>(record_, at, 0);
        }
        put<VADDR>(record_, L::kReportSettings, image);
    }

    void readTagTable() {
        HGLOBAL tags = 0;
        const WORD count = u16(record_, L::kTagCount);
        if (count != 0 && u32(record_, L::kTagRecords) != 0) {
            tags = blocks_.globalCopy(in_.take(std::size_t{count} * L::kTagSize));
            for (WORD i = 0; tags && i < count; ++i) strings_.convertAt(tags + i * L::kTagSize + 2, false, project_);
            if (!tags) put<WORD>(record_, L::kTagCount, 0);
        }
        put<DWORD>(record_, L::kTagRecords, tags);
    }

    void readLanguages() {
        const BYTE count = u8(record_, L::kLanguageCount);
        put<VADDR>(record_, L::kLanguages, 0);
        if (count <= 1) {
            put<BYTE>(record_, L::kLanguageCount, 1);
            put<BYTE>(record_, L::kCurrentLanguage, 0);
            put<WORD>(record_, L::kLanguagePageEntries, 0);
            return;
        }
        const VADDR table = blocks_.applicationCopy(in_.take(std::size_t{count} * L::kLanguageRecordSize));
        if (!table) throw BodyFault("no memory for the languages");
        for (BYTE i = 0; i < count; ++i) {
            auto language = block(table + i * L::kLanguageRecordSize, L::kLanguageRecordSize);
            put<DWORD>(language, 3, 0);
            put<DWORD>(language, 7, 0);
            strings_.convertAt(table + i * L::kLanguageRecordSize, false, project_);
        }
        put<VADDR>(record_, L::kLanguages, table);
        // Language 0's lists come from the pages.
        defaultToMultiLang(project_);
        auto first = block(table, L::kLanguageRecordSize);
        blocks_.adoptApplication(u32(first, 3));
        blocks_.adoptApplication(u32(first, 7));
        for (BYTE i = 1; i < count; ++i) {
            auto language = block(table + i * L::kLanguageRecordSize, L::kLanguageRecordSize);
            put<VADDR>(language, 3, readLanguageEntries(u16(record_, L::kLanguagePageEntries)));
            put<VADDR>(language, 7, readLanguageEntries(u16(record_, L::kLanguageSpecialEntries)));
        }
    }

    VADDR readLanguageEntries(WORD count) {
        if (count == 0) return 0;
        // Each entry: a 12-byte head and two sized texts.
        in_.expectRecords(count, 12 + 2 * sizeof(DWORD));
        const VADDR list = blocks_.application(std::size_t{count} * L::kLanguageEntrySize);
        for (WORD i = 0; i < count; ++i) {
            const auto head = in_.take(12);
            const auto first = in_.sized();
            const auto second = in_.sized();
            if (!list) continue;
            auto entry = block(list + i * L::kLanguageEntrySize, L::kLanguageEntrySize);
            std::copy(head.begin(), head.end(), entry.begin());
            put<VADDR>(entry, 12, blocks_.countedCopy(first));
            put<VADDR>(entry, 16, blocks_.countedCopy(second));
        }
        return list;
    }

    void readShortWords() {
        if (u32(record_, L::kAreaList) == 0) return;
        const auto head = in_.peek(2);
        const auto words = in_.take(2 + 2 * std::size_t{head[1]});
        put<VADDR>(record_, L::kAreaList, blocks_.applicationCopy(words, words.size() < 24 ? 24 - words.size() : 0));
    }

    void readRaw() {
        HGLOBAL raw = 0;
        if (u32(record_, L::kRawLength) != 0 && u32(record_, L::kRaw) != 0) {
            raw = blocks_.globalCopy(in_.take(u32(record_, L::kRawLength)));
            if (!raw) put<DWORD>(record_, L::kRawLength, 0);
        }
        put<DWORD>(record_, L::kRaw, raw);
    }

    void readRemoteAccess() {
        if (u32(record_, L::kRemoteAccess) == 0) return;
        const DWORD size = in_.u32();
        in_.u32();
        const auto data = in_.take(size);
        const VADDR head = blocks_.application(8);
        if (head) {
            put<DWORD>(block(head, 8), 0, size);
            put<DWORD>(block(head, 8), 4, blocks_.globalCopy(data));
        }
        put<VADDR>(record_, L::kRemoteAccess, head);
    }

    // ---- titles and late strings ----

    void finishTitles() {
        const WORD pages = u16(record_, L::kPageCount);
        const bool multi = u8(record_, L::kLanguageCount) >= 2;
        for (WORD p = 0; p < pages; ++p) {
            const VADDR page = u32(record_, L::kPages) + p * L::kPageRecordSize;
            auto bytes = block(page, L::kPageRecordSize);
            if (multi) {
                strings_.convertAt(page, false, project_);
                continue;
            }
            std::array<char, L::kPageTitleBytes + 1> title{};
            std::copy_n(bytes.begin(), L::kPageTitleBytes, title.begin());
            put<WORD>(bytes, 0, title[0] ? CheckStringIn(title.data(), project_) : 0);
        }
        if (multi)
            for (VADDR reference : code81_) strings_.convertAt(reference, false, project_);
        for (std::size_t i = 0; hasTail() && i < 9; ++i) {
            const std::size_t at = L::kModemStrings + 2 * i;
            if (u16(record_, at) != 0) put<WORD>(record_, at, strings_.live(u16(record_, at), project_));
        }
    }

    // ---- blocks 26-34 ----

    void readLateBlocks() {
        if (u32(record_, L::kForthRecord) != 0) {
            in_.skip(8);
            put<VADDR>(record_, L::kForthRecord, blocks_.applicationCopy(in_.take(L::kForthSize)));
        }
        readImage(L::kRecipeGroups, skipWordLists);
        readPanelInfo();
        readSecondProtocol();
        readItemLists(L::kItems10, 10);
        readItemLists(L::kItems6, 6);
        readNetworkConfig();
        readClockEvents();
        readSetupBlock();
    }

    // The tag database block: its head, the dictionary records and their
    // names, the tag records each followed by its name and address, and the
    // database path, rebuilt into the linked blocks the editor works on.
    void readNetworkConfig() {
        if (u32(record_, L::kNetworkConfig) == 0) return;
        const VADDR head = blocks_.applicationCopy(in_.take(L::kNetworkConfigHeadSize));
        if (!head) throw BodyFault("no memory for the tag database block");
        put<VADDR>(record_, L::kNetworkConfig, head);
        auto headBytes = block(head, L::kNetworkConfigHeadSize);
        for (std::size_t slot : {L::kNetworkTags, L::kNetworkNodes, L::kNetworkPath}) put<VADDR>(headBytes, slot, 0);
        const WORD nodes = u16(headBytes, L::kNetworkNodeCount);
        const VADDR nodeRecords = readRecords(nodes, L::kNetworkNodeSize);
        put<VADDR>(headBytes, L::kNetworkNodes, nodeRecords);
        for (WORD i = 0; i < nodes; ++i)
            put<VADDR>(block(nodeRecords + i * L::kNetworkNodeSize, L::kNetworkNodeSize), L::kNetworkNodeName,
                       readShortText());
        const WORD tags = u16(headBytes, L::kNetworkTagCount);
        const VADDR tagRecords = readRecords(tags, L::kNetworkTagSize);
        put<VADDR>(headBytes, L::kNetworkTags, tagRecords);
        for (WORD i = 0; i < tags; ++i) {
            auto tag = block(tagRecords + i * L::kNetworkTagSize, L::kNetworkTagSize);
            put<VADDR>(tag, L::kNetworkTagName, readShortText());
            const VADDR address = blocks_.applicationCopy(in_.take(L::kNetworkTagAddressSize));
            if (!address) throw BodyFault("no memory for a tag address");
            put<VADDR>(tag, L::kNetworkTagAddress, address);
        }
        put<VADDR>(headBytes, L::kNetworkPath, readShortText());
    }

    // `count` records of `size` bytes as one block; 0 for none.
    VADDR readRecords(std::size_t count, std::size_t size) {
        if (count == 0) return 0;
        if (count > in_.left() / size) throw BodyFault("more records than bytes");
        const VADDR records = blocks_.applicationCopy(in_.take(count * size));
        if (!records) throw BodyFault("no memory for a record list");
        return records;
    }

    // A short text as a zero-ended text of its own.
    VADDR readShortText() {
        const VADDR text = blocks_.applicationCopy(in_.take(in_.u8()), 1);
        if (!text) throw BodyFault("no memory for a text");
        return text;
    }

    // The body keeps the event block's head, the records and their names one
    // after the other; in memory the head points at the records and each
    // record at its name, as the image codec and the editor expect.
    void readClockEvents() {
        if (u32(record_, L::kClockEvents) == 0) return;
        const VADDR head = blocks_.applicationCopy(in_.take(L::kClockEventHeadSize));
        if (!head) throw BodyFault("no memory for the clock events");
        put<VADDR>(record_, L::kClockEvents, head);
        auto headBytes = block(head, L::kClockEventHeadSize);
        put<VADDR>(headBytes, L::kClockEventRecords, 0);
        const DWORD count = u32(headBytes, 0);
        if (count > in_.left() / L::kClockEventSize) throw BodyFault("more clock events than bytes");
        if (count == 0) return;
        const VADDR records = blocks_.applicationCopy(in_.take(std::size_t{count} * L::kClockEventSize));
        if (!records) throw BodyFault("no memory for the clock events");
        put<VADDR>(headBytes, L::kClockEventRecords, records);
        for (DWORD i = 0; i < count; ++i) {
            auto record = block(records + i * L::kClockEventSize, L::kClockEventSize);
            const auto name = in_.take(in_.u32());
            // One zero byte more, so that a name stored without its end still ends.
            put<VADDR>(record, L::kClockEventName, name.empty() ? 0 : blocks_.applicationCopy(name, 1));
        }
    }

    void readImage(std::size_t offset, void (*skip)(BodyCursor&)) {
        if (u32(record_, offset) == 0) return;
        const std::size_t start = in_.position();
        skip(in_);
        put<VADDR>(record_, offset, blocks_.applicationCopy(in_.whole().subspan(start, in_.position() - start)));
    }

    void readPanelInfo() {
        if (u32(record_, L::kPanelInfo) == 0) return;
        const DWORD length = u32(in_.peek(4), 0);
        const auto stored = in_.take(std::max<std::size_t>(length, 4));
        std::array<BYTE, L::kPanelInfoMemorySize> info{};
        // Whatever length the body names, it is meant to carry 127 bytes.
        std::copy_n(stored.begin(), std::min(stored.size(), L::kPanelInfoSize), info.begin());
        put<DWORD>(info, 0, L::kPanelInfoSize);
        put<VADDR>(record_, L::kPanelInfo, blocks_.applicationCopy(info));
    }

    void readSecondProtocol() {
        if (u32(record_, L::kSecondProtocol) == 0) return;
        const VADDR protocol = blocks_.applicationCopy(in_.take(L::kSecondProtocolSize));
        if (!protocol) throw BodyFault("no memory for the second protocol");
        auto bytes = block(protocol, L::kSecondProtocolSize);
        HGLOBAL list = 0;
        if (u32(bytes, 56) != 0) {
            list = blocks_.globalCopy(in_.take(std::size_t{u16(bytes, 54)} * L::kSetupRecordSize));
            if (!list) put<WORD>(bytes, 54, 0);
        }
        put<DWORD>(bytes, 56, list);
        put<VADDR>(record_, L::kSecondProtocol, protocol);
    }

    void readItemLists(std::size_t offset, std::size_t itemSize) {
        if (u32(record_, offset) == 0) return;
        const VADDR head = blocks_.applicationCopy(in_.take(8));
        if (!head) throw BodyFault("no memory for an item list");
        auto headBytes = block(head, 8);
        put<DWORD>(headBytes, 4, 0);
        put<VADDR>(record_, offset, head);
        const std::int16_t lists = get<std::int16_t>(headBytes, 2);
        if (u16(headBytes, 0) != 1 || lists <= 0) return;
        const VADDR entries = blocks_.applicationCopy(in_.take(std::size_t(lists) * 8));
        if (!entries) throw BodyFault("no memory for an item list");
        put<VADDR>(headBytes, 4, entries);
        for (std::int16_t i = 0; i < lists; ++i) {
            auto entry = block(entries + i * 8, 8);
            const std::int16_t count = get<std::int16_t>(entry, 2);
            put<DWORD>(entry, 4, count > 0 ? blocks_.applicationCopy(in_.take(std::size_t(count) * itemSize)) : 0);
        }
    }

    void readSetupBlock() {
        if (u32(record_, L::kSetupBlock) == 0) return;
        const VADDR setup = blocks_.applicationCopy(in_.take(L::kSetupBlockSize));
        if (!setup) throw BodyFault("no memory for the setup block");
        put<VADDR>(record_, L::kSetupBlock, setup);
        auto bytes = block(setup, L::kSetupBlockSize);
        if (!std::equal(std::begin(kSetupBlockId), std::end(kSetupBlockId), bytes.begin())) {
            std::fill(bytes.begin(), bytes.end(), BYTE{0});
            return;
        }
        const bool subBlock = u32(bytes, L::kSetupSubBlock) != 0;
        const bool recordList = u32(bytes, L::kSetupRecordList) != 0;
        // No stored address names a block of this process: the message
        // table slot too would otherwise lead a later reader to another block.
        for (std::size_t at : {L::kSetupSubBlock, L::kSetupRecordList, L::kSetupRuntime, L::kSetupAlarmOptions,
                               L::kSetupUploadBlock, L::kSetupPixelLinks, L::kSetupCellLinks, L::kSetupCellLinksSecond,
                               L::kSetupMessageTable, L::kSetupListBlock, L::kSetupExtension, L::kSetupTrueTypeTable})
            put<DWORD>(bytes, at, 0);
        if (subBlock) {
            const auto stored = in_.take(68);
            if (u16(stored, 0) != 0 && u16(stored, 2) != 0) {
                put<VADDR>(bytes, L::kSetupSubBlock, blocks_.applicationCopy(stored));
                if (((u8(record_, 405) >> 1) & 3) == 2)
                    std::copy_n(stored.begin() + 4, L::kSetupRecordSize, record_.begin() + L::kCommRecord);
            }
        }
        if (recordList) {
            const auto head = in_.take(8);
            const VADDR list = blocks_.applicationCopy(head);
            if (list) {
                const WORD count = u16(head, 0);
                put<DWORD>(block(list, 8), 4, count ? blocks_.applicationCopy(in_.take(std::size_t{count} * 60)) : 0);
            }
            put<VADDR>(bytes, L::kSetupRecordList, list);
        }
        put<VADDR>(bytes, L::kSetupRuntime, blocks_.application(8));
    }

    void attachDefaults() {
        if (u32(record_, L::kPanelInfo) == 0) {
            std::array<BYTE, L::kPanelInfoMemorySize> info{};
            put<DWORD>(info, 0, L::kPanelInfoSize);
            put<VADDR>(record_, L::kPanelInfo, blocks_.applicationCopy(info));
        }
        if (auto info = block(u32(record_, L::kPanelInfo), L::kPanelInfoSize); !info.empty()) {
            const WORD kilobytes = u16(info, 122);
            if (kilobytes > 1024) put<WORD>(info, 122, kilobytes == 32768 ? 32 : 0);
        }
        if (u32(record_, L::kSetupBlock) == 0) {
            const VADDR setup = blocks_.application(L::kSetupBlockSize);
            put<VADDR>(record_, L::kSetupBlock, setup);
            if (setup) put<VADDR>(block(setup, L::kSetupBlockSize), L::kSetupRuntime, blocks_.application(8));
        }
    }

    // A failed decoding gives back the strings it entered.
    void releaseStringTable() { ReleaseStringTable(project_); }

    BodyCursor in_;
    DecodeOptions options_;
    Allocations blocks_;
    std::vector<Allocations::Block>* owned_;
    StringFixups strings_;
    std::vector<VADDR> code81_;
    HGLOBAL handle_ = 0;
    std::span<BYTE> record_;
    sPROJECT* project_ = nullptr;
    BYTE version_ = 0;
    bool sizedNames_ = false;
    // The string table is this decoding's once the stored one is cleared.
    bool stringsOwned_ = false;
    std::array<BYTE, L::kFieldSize> scratch_{};
};

}  // namespace

HGLOBAL DecodeProjectFile(std::span<const BYTE> body, const DecodeOptions& options,
                          std::vector<Allocations::Block>* owned) {
    const APPFMALLOCPROC allocator = applicationAllocator();
    if (!allocator) return 0;
    Decoder decoder(body, options, allocator, owned);
    return decoder.decode();
}

void ReleaseStringTable(sPROJECT* project) {
    std::span<BYTE> record(reinterpret_cast<BYTE*>(project), L::kRecordSize);
    const HGLOBAL table = u32(record, L::kStringTable);
    const WORD count = u16(record, L::kStringCount);
    auto entries = block(table, std::size_t{count} * 8);
    for (WORD i = 0; i < count && !entries.empty(); ++i) win32::heapFree(u32(entries, i * 8 + 4));
    if (table) GlobalFree(table);
    put<DWORD>(record, L::kStringTable, 0);
    put<WORD>(record, L::kStringCount, 0);
    pavutil2mfc::dropFolderIndex(project);
}

}  // namespace mprj
