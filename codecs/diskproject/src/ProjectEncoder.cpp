// Writes the body of a live project. The record is copied first into the
// image that the body stores; every count whose block cannot be reached is
// set to 0 in that image, so the body always holds what its counts promise.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "DefaultReportSettings.h"
#include "HostServices.h"
#include "KeyMacroTable.h"
#include "PictureFolder.h"
#include "PresenceSlots.h"
#include "ProjectBlocks.h"
#include "ReportImageBlock.h"
#include "ProjectBody.h"
#include "ProjectLayout.h"
#include "StringFolder.h"
#include "TouchDescriptor.h"
#include "sPROJECT.h"
#include "win32/heaptext.h"

namespace mprj {
namespace {

namespace L = layout;

constexpr std::size_t kFolderTextMax = 32767;
constexpr std::size_t kSpecialPageCount = 9;
// A live special page takes 38 bytes, but its written record is the first 24 of them. The
// remainder holds the addresses at 26, 30 and 34, which writeSpecialPages follows instead of
// storing.
constexpr std::size_t kSpecialRecordSize = 24;
constexpr std::size_t kSpecialMemorySize = 38;

// The bytes of a block held as a u32 count and the bytes; empty when absent.
std::span<const BYTE> counted(VADDR address) {
    // The count has to be read before the full length is known, so the block is looked up twice:
    // first for 4 bytes, then for the count as well. A count of 5 asks for 9 bytes and returns the
    // last 5. A stored count of 0 also gives an empty span, so callers cannot tell it from a
    // missing block.
    auto head = block(address, 4);
    if (head.empty()) return {};
    auto whole = block(address, 4 + std::size_t{u32(head, 0)});
    return whole.empty() ? std::span<const BYTE>{} : std::span<const BYTE>(whole).subspan(4);
}

// The stored image at the start of a block that `skip` measures; empty when
// the block is missing or damaged.
std::span<const BYTE> measured(std::span<const BYTE> bytes, void (*skip)(BodyCursor&)) {
    // The length of these blocks is not stored in one place. `skip` walks the structure and the
    // cursor's final position gives the size; a BodyFault on the way makes the whole block count
    // as absent.
    if (bytes.empty()) return {};
    try {
        BodyCursor in(bytes);
        skip(in);
        return bytes.first(in.position());
    } catch (const BodyFault&) {
        return {};
    }
}

// Encodes one project in one pass. image_ keeps the live addresses with corrected counts and is
// what the writers consult; record_ is the copy with the addresses taken out that goes into the
// body. The block members are spans and not copies, so the project's memory must stay in place and
// unchanged until encode() returns.
class Encoder {
public:
    // `project` must point to at least kRecordSize readable bytes, because the whole record is
    // copied here.
    Encoder(sPROJECT* project, BodyOutput& out)
        : project_(project), live_(reinterpret_cast<BYTE*>(project), L::kRecordSize),
          image_(live_.begin(), live_.end()), out_(out) {}

    void encode() {
        // The language count is taken from the copy made in the constructor, before
        // multiLangToDefault gets the live project.
        languages_ = u8(image_, L::kLanguageCount);
        if (languages_ >= 2) multiLangToDefault(project_);
        // This goes into the live record, so the caller's project keeps the mark after encoding.
        // The image is taken again on the next line to pick it up, along with whatever
        // multiLangToDefault changed.
        put<WORD>(live_, L::kWriterMark, 3);
        image_.assign(live_.begin(), live_.end());
        // The order matters: decideForm and expectedSize read counts that normalise may have
        // cleared, and the header needs the form and version that decideForm sets. The tail blocks
        // use record_, which writeHeadBlocks fills.
        normalise();
        decideForm();
        out_.reserve(expectedSize());
        writeHeader();
        writeHeadBlocks();
        writeTailBlocks();
    }

private:
    // Room for the body before it is written: its page and field records with
    // as much again for their lists and texts, and a start for the rest. The
    // body is then seldom moved while it grows.
    std::size_t expectedSize() {
        constexpr std::size_t kRest = 64 * 1024;
        const std::size_t pages = u16(image_, L::kPageCount);
        // If the page block cannot be reached, the loop finds no records and the estimate is just
        // the 64 KB start.
        const auto records = block(at(L::kPages), pages * L::kPageRecordSize);
        std::size_t size = kRest;
        for (std::size_t p = 0; p < records.size() / L::kPageRecordSize; ++p) {
            const std::size_t fields = u16(records, p * L::kPageRecordSize + L::kPageFieldCount);
            // The factor 2 is one share for the field records and one for their lists and texts. A
            // page with 10 fields adds one page record and 20 field sizes.
            size += L::kPageRecordSize + 2 * fields * L::kFieldSize;
        }
        return size;
    }

    std::span<BYTE> image() { return image_; }
    VADDR at(std::size_t offset) { return u32(image_, offset); }

    // A block of `count` records of `size` bytes at the address in the image,
    // or the count cleared when it cannot be reached.
    template <typename Count>
    std::span<const BYTE> records(std::size_t countAt, std::size_t addressAt, std::size_t size) {
        // `Count` is the width of the count field, so clearing it leaves the neighbouring bytes
        // alone. Three records of 20 bytes ask for 60 bytes in one piece; if they are not all
        // there, none are used and the count becomes 0.
        const std::size_t count = get<Count>(image_, countAt);
        if (count == 0) return {};
        auto bytes = block(at(addressAt), count * size);
        if (bytes.empty()) put<Count>(image(), countAt, 0);
        return bytes;
    }

    // Nothing is written to the body yet. Counts, flags and addresses in the image are settled
    // here, and the spans found on the way are kept for writeHeadBlocks.
    void normalise() {
        passwords_ = records<BYTE>(L::kPasswordCount, L::kPasswords, L::kPasswordSize);
        alarms_ = records<WORD>(L::kAlarmCount, L::kAlarms, L::kAlarmSize);
        // Alarm blocks are collected only when there is no alarm list. Otherwise alarmBlocks_
        // stays empty and writeAlarmBlocks adds nothing.
        if (alarms_.empty())
            alarmBlocks_ = records<BYTE>(L::kAlarmBlockCount, L::kAlarmBlocks, L::kAlarmBlockSize);
        if (u16(image_, L::kReservedAreaFlag) != 0) {
            reservedArea_ = block(at(L::kReservedArea), L::kReservedAreaSize);
            if (reservedArea_.empty()) put<WORD>(image(), L::kReservedAreaFlag, 0);
        }
        jobs_ = records<WORD>(L::kJobCount, L::kJobs, L::kJobSize);
        entries16_ = records<WORD>(L::kEntry16Count, L::kEntry16, L::kListEntrySize);
        if (u16(image_, L::kListBlockFlag) != 0) {
            listBlock_ = measured(win32::resolve(at(L::kListBlock)), skipListBlock);
            if (listBlock_.empty()) put<WORD>(image(), L::kListBlockFlag, 0);
        }
        byteA_ = byteBlock(L::kByteBlockALength, L::kByteBlockA);
        byteB_ = byteBlock(L::kByteBlockBLength, L::kByteBlockB);
        textList_ = records<WORD>(L::kTextListCount, L::kTextList, L::kTextEntrySize);
        normaliseSetupList(image(), L::kCommRecord);
        normaliseSetupList(image(), L::kNetworkRecord);
        // Clears the low three flag bits and keeps the others, so 0x0D becomes 0x08.
        // writeTailBlocks tests the same three bits before it writes the descriptor.
        if (!touchDescriptorWritable(image_))
            put<DWORD>(image(), L::kObjectFlags, u32(image_, L::kObjectFlags) & ~DWORD{7});
        // writePages stores one page record even when the page count is 0, so the same minimum
        // applies here. A nonzero extension count is raised or lowered to that number, since
        // writePageExtensions writes one entry set per page: 3 pages with a count of 1 give 3.
        const WORD pages = std::max<WORD>(u16(image_, L::kPageCount), 1);
        if (u16(image_, L::kPageExtensionCount) != 0) put<WORD>(image(), L::kPageExtensionCount, pages);
        if (u16(image_, L::kPictureCount) != 0 &&
            block(at(L::kPictures), std::size_t{u16(image_, L::kPictureCount)} * L::kPictureEntrySize).empty())
            put<WORD>(image(), L::kPictureCount, 0);
        // This must follow the picture check above, because it relies on the count that may just
        // have been cleared: without pictures there are no picture uses either.
        if (u16(image_, L::kPictureCount) == 0 ||
            block(at(L::kPictureUses), std::size_t{u16(image_, L::kPictureUseCount)} * L::kPictureEntrySize).empty())
            put<WORD>(image(), L::kPictureUseCount, 0);
        // writeSpecialPages copies from this table without testing it again, so the flag may stay
        // set only if all 52 bytes can be reached.
        if (block(at(L::kSpecialPages), 52).empty()) put<DWORD>(image(), L::kSpecialPagesPresent, 0);
        normaliseTail();
    }

    // A byte block's length field is its length plus one (0: no block).
    std::span<const BYTE> byteBlock(std::size_t lengthAt, std::size_t addressAt) {
        // A stored 5 means 4 bytes. A stored 1 means an empty block and is kept as it is; only a
        // length whose bytes cannot be reached is turned into 0.
        const BYTE stored = u8(image_, lengthAt);
        if (stored <= 1) return {};
        auto bytes = block(at(addressAt), stored - 1u);
        if (bytes.empty()) put<BYTE>(image(), lengthAt, 0);
        return bytes;
    }

    // `at` is where the setup record starts inside `setup`, so the same test serves the two
    // records in the image and the nodes of a network list. Bit 0 of the flags says that there is
    // a list; its entries are 64 bytes each.
    void normaliseSetupList(std::span<BYTE> setup, std::size_t at) {
        if ((u8(setup, at + L::kSetupListFlags) & 1) == 0 || u16(setup, at + L::kSetupListCount) == 0) return;
        if (block(u32(setup, at + L::kSetupList), std::size_t{u16(setup, at + L::kSetupListCount)} * 64).empty())
            put<WORD>(setup, at + L::kSetupListCount, 0);
    }

    void normaliseTail() {
        // languages_ is lowered together with the stored count. decideForm, writePages and
        // writeTailBlocks go by the member, and would otherwise choose the multi-language form for
        // a table that is not there.
        if (languages_ > 1 && block(at(L::kLanguages), std::size_t{languages_} * L::kLanguageRecordSize).empty())
            put<BYTE>(image(), L::kLanguageCount, languages_ = 1);
        // A count with a zero address is left alone. writeTailBlocks tests both values, so no
        // records are written for it.
        if (u16(image_, L::kTagCount) != 0 && u32(image_, L::kTagRecords) != 0 &&
            block(at(L::kTagRecords), std::size_t{u16(image_, L::kTagCount)} * L::kTagSize).empty())
            put<WORD>(image(), L::kTagCount, 0);
        if (u32(image_, L::kRawLength) != 0 && at(L::kRaw) != 0 && block(at(L::kRaw), u32(image_, L::kRawLength)).empty())
            put<DWORD>(image(), L::kRawLength, 0);
        // A zeroed address serves twice: markPresence sees it when the stored record is made, and
        // the late writers look up the same address in the image. Both therefore agree on whether
        // the block follows.
        auto dropUnless = [&](std::size_t offset, bool keep) {
            if (!keep) put<VADDR>(image(), offset, 0);
        };
        dropUnless(L::kAreaList, shortWordsReachable());
        dropUnless(L::kRemoteAccess, remoteAccessReachable());
        dropUnless(L::kForthRecord, !block(at(L::kForthRecord), L::kForthSize).empty());
        dropUnless(L::kRecipeGroups, !measured(win32::resolve(at(L::kRecipeGroups)), skipWordLists).empty());
        dropUnless(L::kPanelInfo, !block(at(L::kPanelInfo), L::kPanelInfoSize).empty());
        dropUnless(L::kSecondProtocol, !block(at(L::kSecondProtocol), L::kSecondProtocolSize).empty());
        // Only the 8-byte heads are tested for the item lists. The lists behind them are checked
        // in writeItemLists, which clears counts in its own copies.
        dropUnless(L::kItems10, !block(at(L::kItems10), 8).empty());
        dropUnless(L::kItems6, !block(at(L::kItems6), 8).empty());
        dropUnless(L::kNetworkConfig, !block(at(L::kNetworkConfig), L::kNetworkConfigHeadSize).empty());
        dropUnless(L::kClockEvents, !block(at(L::kClockEvents), L::kClockEventRecords + 4).empty());
        dropUnless(L::kSetupBlock, !block(at(L::kSetupBlock), L::kSetupBlockSize).empty());
    }

    bool shortWordsReachable() {
        auto head = block(at(L::kAreaList), 2);
        // The second byte is the number of two-byte words after the head. At most 11 are accepted,
        // so the largest block is 2 + 22 = 24 bytes.
        return !head.empty() && head[1] <= 11 && !block(at(L::kAreaList), 2 + 2 * std::size_t{head[1]}).empty();
    }

    bool remoteAccessReachable() {
        auto head = block(at(L::kRemoteAccess), 8);
        // The length is at 0 and the data address at 4. A length of 0 is valid and needs no data,
        // so the head is still written.
        return !head.empty() && (u32(head, 0) == 0 || !block(u32(head, 4), u32(head, 0)).empty());
    }

    void decideForm() {
        const bool pictures = u16(image_, L::kPictureCount) != 0;
        const bool extensions = u16(image_, L::kPageExtensionCount) != 0;
        // Names are zero-ended only for a one-language project with at least one page and neither
        // pictures nor extensions. A project with a page count of 0 gets sized names although its
        // version can still be the base one.
        sizedNames_ = !(u16(image_, L::kPageCount) != 0 && !pictures && !extensions && languages_ <= 1);
        // Several languages take precedence: a project with both languages and pictures gets the
        // languages version.
        version_ = languages_ > 1 ? L::kVersionLanguages : (pictures || extensions) ? L::kVersionPictures : L::kVersionBase;
    }

    void writeHeader() {
        std::array<BYTE, kHeaderSize> header{};
        put<WORD>(header, 0, 44);
        // Without a reachable setup block the four version bytes stay 0.
        if (auto setup = block(at(L::kSetupBlock), L::kSetupBlockSize); !setup.empty())
            std::copy_n(setup.begin() + L::kSetupEditorVersion, 4, header.begin() + kEditorVersionAt);
        // The reader learns the form of the page names from this byte, so it must come from the
        // same flag that writePages uses.
        header[kNameModeAt] = sizedNames_ ? 2 : 1;
        header[kLocatorHighAt] = 1;
        put<WORD>(header, kLocatorLowAt, kHeaderSize);
        header[kVersionAt] = static_cast<BYTE>(version_);
        out_.put(header);
    }

    // The record as the body stores it: its own block addresses cleared, the
    // slots that mark following data as 1, and the fields a reader never
    // carries over as 0.
    std::vector<BYTE> writtenRecord() {
        // A copy is changed and not image_, because the writers that run later still need the
        // addresses being cleared here.
        std::vector<BYTE> written(image_);
        std::span<BYTE> bytes(written);
        clearSlots(bytes, {L::kPasswords, L::kAlarms, L::kAlarmBlocks, L::kReservedArea, L::kPages, L::kCharData,
                           L::kByteBlockA, L::kByteBlockB, L::kTextList, L::kStringTable, L::kKeyMacros, L::kJobs,
                           L::kEntry16, L::kListBlock, L::kTouchDescriptor, L::kPictures, L::kPictureUses,
                           L::kCharFont, L::kSpecialPages, L::kReportSettings, L::kLanguages});
        put<WORD>(bytes, L::kUserCharCount, 0);
        if (languages_ < 2) put<WORD>(bytes, L::kLanguageSpecialEntries, 0);
        clearSetupListSlot(bytes, L::kCommRecord);
        clearSetupListSlot(bytes, L::kNetworkRecord);
        markPresence(bytes, {L::kTagRecords, L::kAreaList, L::kRecipeGroups, L::kForthRecord, L::kPanelInfo, L::kRaw,
                             L::kSecondProtocol, L::kItems10, L::kItems6, L::kNetworkConfig, L::kClockEvents,
                             L::kRemoteAccess, L::kSetupBlock});
        return written;
    }

    static void clearSetupListSlot(std::span<BYTE> setup, std::size_t at) {
        // With bit 0 clear there is no list, and the bytes at the slot are left as they stand.
        if ((u8(setup, at + L::kSetupListFlags) & 1) != 0) clearSlots(setup, {at + L::kSetupList});
    }

    void writeHeadBlocks() {
        // record_ is built once, after all counts are settled. Its head part goes out here and its
        // tail part at the start of writeTailBlocks. The order of the calls below is the order of
        // the blocks in the body; an absent block is an empty span.
        record_ = writtenRecord();
        out_.put(std::span<const BYTE>(record_).first(L::kHeadSize));
        out_.put(passwords_);
        out_.put(alarms_);
        writeAlarmBlocks();
        writePages();
        out_.put(reservedArea_);
        writeJobs();
        out_.put(entries16_);
        out_.put(listBlock_);
        out_.put(byteA_);
        out_.put(byteB_);
        out_.put(textList_);
        writeStringFolder();
        writeKeyMacroTable(out_, image_);
    }

    void writeAlarmBlocks() {
        // Works on a copy of the table because counts and addresses in it are changed. The lists
        // are gathered first, since looking one up may clear its count, and the table must go out
        // with the final counts ahead of the lists.
        std::vector<BYTE> table(alarmBlocks_.begin(), alarmBlocks_.end());
        std::vector<std::span<const BYTE>> lists;
        for (std::size_t i = 0; i < table.size() / L::kAlarmBlockSize; ++i) {
            auto entry = std::span<BYTE>(table).subspan(i * L::kAlarmBlockSize, L::kAlarmBlockSize);
            // Each alarm block has its list count as a word at 4 and the list address at 108. The
            // address is read here, before the slot is cleared.
            auto list = records<WORD>(4, 108, L::kAlarmSize, entry);
            lists.push_back(list);
            clearSlots(entry, {108, 112});
        }
        out_.put(table);
        for (auto list : lists) out_.put(list);
    }

    // The same as records() for a count inside a copied element record.
    template <typename Count>
    std::span<const BYTE> records(std::size_t countAt, std::size_t addressAt, std::size_t size, std::span<BYTE> owner) {
        // The count is cleared in `owner`, the copy about to be written, so this must be called
        // before that copy is put out and before its address slots are cleared.
        const std::size_t count = get<Count>(owner, countAt);
        if (count == 0) return {};
        auto bytes = block(u32(owner, addressAt), count * size);
        if (bytes.empty()) put<Count>(owner, countAt, 0);
        return bytes;
    }

    void writePages() {
        const WORD pages = std::max<WORD>(u16(image_, L::kPageCount), 1);
        for (WORD p = 0; p < pages; ++p) {
            std::array<BYTE, L::kPageRecordSize> page{};
            // The lookup covers everything from the first page up to this one. A page that is out
            // of reach is written as a zeroed record with an empty name, so the number of page
            // records still matches.
            auto live = block(at(L::kPages), (std::size_t{p} + 1) * L::kPageRecordSize);
            if (!live.empty()) std::copy_n(live.begin() + p * L::kPageRecordSize, L::kPageRecordSize, page.begin());
            if (languages_ <= 1) writeTitleText(page);
            // Both the field list and the name are fetched through addresses in the record, so
            // they have to be read before the next two statements replace those addresses.
            auto fields = records<WORD>(L::kPageFieldCount, L::kPageFields, L::kFieldSize, page);
            const auto name = counted(u32(page, L::kPageName));
            markPresence(page, {L::kPageName});
            clearSlots(page, {L::kPageFields, L::kPageExtension1, L::kPageExtension2});
            out_.put(page);
            if (sizedNames_)
                out_.sized(name);
            else
                out_.zeroText({reinterpret_cast<const char*>(name.data()), name.size()});
            for (std::size_t f = 0; f < fields.size() / L::kFieldSize; ++f)
                writeField(fields.subspan(f * L::kFieldSize, L::kFieldSize), false, 0);
        }
    }

    // A one-language body keeps the title text in the page record's first 41
    // bytes. The text goes into the written copy only; the live record keeps
    // its reference.
    void writeTitleText(std::span<BYTE> page) {
        std::array<char, L::kPageTitleBytes> title{};
        // The string number is the first word of the page and is overwritten by the title, so it
        // has to be used before the copy. The array starts zeroed, which leaves an empty title if
        // no text is delivered.
        RemoveString(u16(page, 0), project_, title.data(), static_cast<int>(title.size()), FALSE);
        std::copy_n(title.begin(), title.size(), page.begin());
    }

    // Writes one field in the order record, list A, list B, children, text. A child is handled by
    // the same method one level down; as its child flag is cleared and children are looked up only
    // for non-children, the recursion ends there.
    void writeField(std::span<const BYTE> live, bool child, BYTE parentFormat) {
        std::array<BYTE, L::kFieldSize> field;
        std::copy(live.begin(), live.end(), field.begin());
        // A child is judged by its parent's format and not by the byte in its own record.
        const BYTE format = child ? parentFormat : field[L::kFieldFormat];
        if (child) {
            // Children carry neither children nor a text of their own.
            field[L::kFieldChildFlags] &= ~1;
            put<VADDR>(field, L::kFieldText, 0);
        }
        auto listA = records<WORD>(L::kFieldListACount, L::kFieldListA, L::kListEntrySize, field);
        // List B is written for format 6 or node kind 2. In other cases its address is not
        // followed, and the slot is cleared all the same.
        const bool hasListB = format == 6 || field[L::kFieldNodeKind] == 2;
        auto listB = hasListB ? records<WORD>(L::kFieldListBCount, L::kFieldListB, L::kListEntrySize, field)
                              : std::span<const BYTE>{};
        std::span<const BYTE> children;
        if (!child && (field[L::kFieldChildFlags] & 1) != 0) {
            children = records<WORD>(L::kFieldChildCount, L::kFieldChildren, L::kFieldSize, field);
            // The flag must not promise children when their count is 0 or their block cannot be
            // reached.
            if (children.empty()) field[L::kFieldChildFlags] &= ~1;
        }
        // The address is saved because markPresence replaces it in the record on the next line.
        const VADDR text = u32(field, L::kFieldText);
        markPresence(field, {L::kFieldText});
        clearSlots(field, {L::kFieldListA, L::kFieldListB, L::kFieldChildren});
        out_.put(field);
        out_.put(listA);
        out_.put(listB);
        for (std::size_t c = 0; c < children.size() / L::kFieldSize; ++c)
            writeField(children.subspan(c * L::kFieldSize, L::kFieldSize), true, format);
        if (text != 0) {
            // The length is stored in one byte, so a text of 300 characters is cut to 255.
            const std::string_view bytes = win32::textViewAt(text).substr(0, 255);
            out_.u8(static_cast<BYTE>(bytes.size()));
            // For this one combination of kind, node kind and byte 66 the attribute word is left
            // out, and the text follows its length directly. The three values are also in the
            // record already written, so a reader can make the same choice.
            const bool plainText = u16(field, L::kFieldKind) == 2 && field[L::kFieldNodeKind] == 1 && field[L::kFieldByte66] == 12;
            if (!plainText) out_.u16(u16(field, L::kFieldTextAttribute));
            out_.text(bytes);
        }
    }

    void writeJobs() {
        std::vector<BYTE> table(jobs_.begin(), jobs_.end());
        std::vector<std::span<const BYTE>> lists;
        for (std::size_t i = 0; i < table.size() / L::kJobSize; ++i) {
            auto job = std::span<BYTE>(table).subspan(i * L::kJobSize, L::kJobSize);
            // The destination count is a word at 300 and the address follows at 302. As with the
            // alarm blocks, the whole table is written first and then the lists in job order.
            lists.push_back(records<WORD>(300, 302, L::kDestinationSize, job));
            clearSlots(job, {302});
        }
        out_.put(table);
        for (auto list : lists) out_.put(list);
    }

    // Only the text up to its terminator is written, so the copy need not
    // clear the rest of the 32 KB buffer for every entry (RemoveStringEx
    // copies as RemoveString does, without that clearing).
    void writeStringFolder() {
        std::vector<char> text(kFolderTextMax + 1);
        for (WORD i = 0; i < u16(image_, L::kStringCount); ++i) {
            // The buffer is shared by all entries, so after a failed copy it could still hold the
            // previous string. Emptying it writes an empty text in that place, and later strings
            // keep their positions.
            if (!RemoveStringEx(i, project_, text.data(), static_cast<int>(text.size()), FALSE, 0)) text[0] = 0;
            out_.zeroText(text.data());
        }
    }

    void writeTailBlocks() {
        out_.put(std::span<const BYTE>(record_).subspan(L::kTailAt, L::kTailSize));
        writeSetupLists();
        if ((u32(image_, L::kObjectFlags) & 7) != 0) writeTouchDescriptor(out_, image_);
        writePageExtensions();
        if (u16(image_, L::kPictureCount) != 0) writePictureFolder(out_, image_);
        if (u32(image_, L::kSpecialPagesPresent) != 0) writeSpecialPages();
        // A nonzero value in any of the three fields is enough for the report settings to be
        // written.
        if (u32(image_, 822) || u32(image_, 826) || u32(image_, 830)) writeReportSettings();
        if (u16(image_, L::kTagCount) != 0 && at(L::kTagRecords) != 0)
            out_.put(block(at(L::kTagRecords), std::size_t{u16(image_, L::kTagCount)} * L::kTagSize));
        if (languages_ > 1) writeLanguages();
        writeLateBlocks();
    }

    // With `copies` null the list goes straight to the body. Otherwise a copy is handed back, so
    // that the caller can change the entries before writing them. The list must have been through
    // normaliseSetupList first, which clears the count of one that cannot be reached.
    void writeSetupList(std::span<BYTE> owner, std::size_t at, std::vector<std::vector<BYTE>>* copies) {
        if ((u8(owner, at + L::kSetupListFlags) & 1) == 0 || u16(owner, at + L::kSetupListCount) == 0) return;
        auto list = block(u32(owner, at + L::kSetupList), std::size_t{u16(owner, at + L::kSetupListCount)} * 64);
        if (!copies) {
            out_.put(list);
            return;
        }
        copies->emplace_back(list.begin(), list.end());
    }

    void writeSetupLists() {
        writeSetupList(image(), L::kCommRecord, nullptr);
        std::vector<std::vector<BYTE>> networkList;
        writeSetupList(image(), L::kNetworkRecord, &networkList);
        if (networkList.empty()) return;
        auto& nodes = networkList.front();
        // Each 64-byte node is itself a setup record that may own a list, so its count is settled
        // before the copy below is made. A list of 3 nodes has 192 bytes and is handled at 0, 64
        // and 128.
        for (std::size_t i = 0; i < nodes.size() / 64; ++i) normaliseSetupList(std::span<BYTE>(nodes), i * 64);
        // Two versions are needed: `written` loses its addresses and goes to the body, while
        // `nodes` keeps them so that the last loop can find the lists.
        std::vector<BYTE> written(nodes);
        for (std::size_t i = 0; i < written.size() / 64; ++i) clearSetupListSlot(std::span<BYTE>(written), i * 64);
        out_.put(written);
        for (std::size_t i = 0; i < nodes.size() / 64; ++i) writeSetupList(std::span<BYTE>(nodes), i * 64, nullptr);
    }

    void writePageExtensions() {
        const WORD count = u16(image_, L::kPageExtensionCount);
        const bool colour = (u8(image_, L::kColourProject) & 1) != 0;
        for (WORD p = 0; p < count; ++p) {
            auto page = block(at(L::kPages), (std::size_t{p} + 1) * L::kPageRecordSize);
            auto record = page.empty() ? page : page.subspan(p * L::kPageRecordSize);
            // A page out of reach still gets its empty entry, or two in a colour project, so the
            // number of entries agrees with the extension count.
            out_.sized(record.empty() ? std::span<const BYTE>{} : counted(u32(record, L::kPageExtension1)));
            if (colour) out_.sized(record.empty() ? std::span<const BYTE>{} : counted(u32(record, L::kPageExtension2)));
        }
    }

    void writeSpecialPages() {
        auto table = block(at(L::kSpecialPages), 52);
        std::array<BYTE, 32> head{};
        std::copy_n(table.begin(), 10, head.begin());
        std::vector<std::span<const BYTE>> pages;
        for (std::size_t k = 0; k < kSpecialPageCount; ++k) {
            // The nine addresses lie at 10, 14 and so on up to 42. Each page found sets a word in
            // the written head, from 12 for the first to 28 for the last; a missing page leaves 0
            // there and has no record in the body.
            auto page = block(u32(table, 10 + 4 * k), kSpecialMemorySize);
            if (page.empty()) continue;
            put<WORD>(head, 12 + 2 * k, 1);
            pages.push_back(page);
        }
        out_.put(head);
        const bool colour = (u8(image_, L::kColourProject) & 1) != 0;
        for (auto page : pages) {
            auto data = block(u32(page, 34), u32(page, 20));
            std::array<BYTE, kSpecialRecordSize> record;
            std::copy_n(page.begin(), kSpecialRecordSize, record.begin());
            // The length is taken from the data found and not from the live page, so data that
            // cannot be reached is stored with length 0.
            put<DWORD>(record, 20, static_cast<DWORD>(data.size()));
            out_.put(record);
            out_.put(data);
            out_.sized(counted(u32(page, 26)));
            if (colour) out_.sized(counted(u32(page, 30)));
        }
    }

    void writeReportSettings() { WriteReportImage(out_, at(L::kReportSettings)); }

    void writeLanguages() {
        auto table = block(at(L::kLanguages), std::size_t{languages_} * L::kLanguageRecordSize);
        std::vector<BYTE> written(table.begin(), table.end());
        // The two list addresses of each language, at 3 and 7, are cleared in the copy. `table`
        // still has them for the loop below.
        for (std::size_t i = 0; i < languages_; ++i)
            clearSlots(std::span<BYTE>(written), {i * L::kLanguageRecordSize + 3, i * L::kLanguageRecordSize + 7});
        out_.put(written);
        const WORD pageEntries = u16(image_, L::kLanguagePageEntries);
        const WORD specialEntries = u16(image_, L::kLanguageSpecialEntries);
        // Starts at 1, so language 0 has its record in the table but no entry lists.
        for (BYTE language = 1; language < languages_; ++language) {
            auto record = table.subspan(language * L::kLanguageRecordSize, L::kLanguageRecordSize);
            writeLanguageEntries(u32(record, 3), pageEntries);
            writeLanguageEntries(u32(record, 7), specialEntries);
        }
    }

    void writeLanguageEntries(VADDR list, WORD count) {
        auto entries = block(list, std::size_t{count} * L::kLanguageEntrySize);
        for (WORD i = 0; i < count; ++i) {
            if (entries.empty()) {
                // An entry is 12 bytes and two sized texts. When the list is missing, 20 zero
                // bytes stand for each entry, which reads as blank data and two zero lengths, and
                // the count in the record stays true.
                out_.zeros(12 + 4 + 4);
                continue;
            }
            auto entry = entries.subspan(i * L::kLanguageEntrySize, L::kLanguageEntrySize);
            out_.put(entry.first(12));
            out_.sized(counted(u32(entry, 12)));
            out_.sized(counted(u32(entry, 16)));
        }
    }

    void writeLateBlocks() {
        if (auto words = block(at(L::kAreaList), 2); !words.empty()) {
            // No limit on the word count is tested here, because normaliseTail has already zeroed
            // the address of a block with more than 11 words.
            out_.put(block(at(L::kAreaList), 2 + 2 * std::size_t{words[1]}));
        }
        if (u32(image_, L::kRawLength) != 0 && at(L::kRaw) != 0) out_.put(block(at(L::kRaw), u32(image_, L::kRawLength)));
        if (auto remote = block(at(L::kRemoteAccess), 8); !remote.empty()) {
            out_.u32(u32(remote, 0));
            // This takes the place of the data address in the live head; the data follows
            // directly.
            out_.u32(0);
            out_.put(block(u32(remote, 4), u32(remote, 0)));
        }
        if (auto forth = block(at(L::kForthRecord), L::kForthSize); !forth.empty()) {
            out_.zeros(8);
            out_.put(forth);
        }
        out_.put(measured(win32::resolve(at(L::kRecipeGroups)), skipWordLists));
        if (auto info = block(at(L::kPanelInfo), L::kPanelInfoSize); !info.empty()) {
            std::array<BYTE, L::kPanelInfoSize> folder;
            std::copy(info.begin(), info.end(), folder.begin());
            // The block's first field is set to its size in the written copy, whatever the live
            // block holds there.
            put<DWORD>(folder, 0, L::kPanelInfoSize);
            out_.put(folder);
        }
        writeSecondProtocol();
        writeItemLists(L::kItems10, 10);
        writeItemLists(L::kItems6, 6);
        writeNetworkConfig();
        writeClockEvents();
        writeSetupBlock();
    }

    // The tag database block with its records and texts one after the other;
    // a record list the block cannot reach is written as empty.
    void writeNetworkConfig() {
        const auto live = block(at(L::kNetworkConfig), L::kNetworkConfigHeadSize);
        if (live.empty()) return;
        std::array<BYTE, L::kNetworkConfigHeadSize> head;
        std::copy(live.begin(), live.end(), head.begin());
        // Nodes and tags are fetched while the head still has their addresses and before it is
        // written, since recordsOf may set a count in it to 0.
        std::vector<BYTE> nodes = recordsOf(head, L::kNetworkNodeCount, L::kNetworkNodes, L::kNetworkNodeSize);
        std::vector<BYTE> tags = recordsOf(head, L::kNetworkTagCount, L::kNetworkTags, L::kNetworkTagSize);
        clearSlots(head, {L::kNetworkTags, L::kNetworkNodes, L::kNetworkPath});
        out_.put(head);
        std::vector<VADDR> nodeNames;
        for (std::size_t at = 0; at < nodes.size(); at += L::kNetworkNodeSize) {
            // The name addresses are collected before they are zeroed, as the node records go out
            // together and their names after them in the same order.
            nodeNames.push_back(u32(nodes, at + L::kNetworkNodeName));
            put<DWORD>(nodes, at + L::kNetworkNodeName, 0);
        }
        out_.put(nodes);
        for (VADDR name : nodeNames) writeShortText(name);
        std::vector<std::pair<VADDR, VADDR>> tagParts;
        for (std::size_t at = 0; at < tags.size(); at += L::kNetworkTagSize) {
            tagParts.emplace_back(u32(tags, at + L::kNetworkTagName), u32(tags, at + L::kNetworkTagAddress));
            clearSlots(std::span<BYTE>(tags).subspan(at, L::kNetworkTagSize),
                       {L::kNetworkTagName, L::kNetworkTagAddress});
        }
        out_.put(tags);
        for (const auto& [name, address] : tagParts) {
            writeShortText(name);
            // The tag address part has a fixed size and no length, so a missing one is written as
            // zeros to keep the next tag in its place.
            std::array<BYTE, L::kNetworkTagAddressSize> bytes{};
            if (auto stored = block(address, bytes.size()); !stored.empty()) std::copy(stored.begin(), stored.end(), bytes.begin());
            out_.put(bytes);
        }
        // The path is read from the live block, as its slot in `head` was cleared above.
        writeShortText(u32(live, L::kNetworkPath));
    }

    // The `count` records a head names at `pointer`; none (and the count set
    // to 0 in the head) when the block does not hold them.
    static std::vector<BYTE> recordsOf(std::span<BYTE> head, std::size_t countAt, std::size_t pointer, std::size_t size) {
        const WORD count = u16(head, countAt);
        const auto records = count ? block(u32(head, pointer), count * size) : std::span<BYTE>{};
        if (records.empty()) put<WORD>(head, countAt, 0);
        // Returns a copy, so the callers can clear addresses in it without touching the project.
        return {records.begin(), records.end()};
    }

    // A zero-ended text as a short text; one longer than a short text can
    // count keeps its first 255 bytes.
    void writeShortText(VADDR text) {
        const std::string_view value = win32::textViewAt(text).substr(0, 255);
        out_.u8(static_cast<BYTE>(value.size()));
        out_.text(value);
    }

    // The head (an upload makes it 18 bytes, a shorter block is padded), the
    // records and then each record's name with its end, pointers cleared.
    void writeClockEvents() {
        // The full extent is taken because a live head may be shorter than the 18 bytes written.
        // It must at least reach the end of the record address, and what it lacks stays 0.
        const auto whole = win32::resolve(at(L::kClockEvents));
        if (whole.size() < L::kClockEventRecords + 4) return;
        std::array<BYTE, L::kClockEventHeadSize> head{};
        std::copy_n(whole.begin(), std::min(whole.size(), head.size()), head.begin());
        const DWORD count = u32(head, 0);
        const auto stored = count ? block(u32(head, L::kClockEventRecords), std::size_t{count} * L::kClockEventSize)
                                  : std::span<BYTE>{};
        if (stored.empty()) put<DWORD>(head, 0, 0);
        clearSlots(head, {L::kClockEventRecords});
        out_.put(head);
        std::vector<BYTE> records(stored.begin(), stored.end());
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < records.size() / L::kClockEventSize; ++i) {
            auto record = std::span<BYTE>(records).subspan(i * L::kClockEventSize, L::kClockEventSize);
            names.push_back(win32::textViewAt(u32(record, L::kClockEventName)));
            clearSlots(record, {L::kClockEventName});
        }
        out_.put(records);
        for (std::string_view name : names) {
            // A missing name and an empty one are stored differently: no text gives the length 0
            // and nothing more, while an empty text gives length 1 and its end. A name of 3
            // characters is stored with length 4.
            if (name.data() == nullptr) {
                out_.u32(0);
                continue;
            }
            out_.u32(static_cast<DWORD>(name.size() + 1));
            out_.zeroText(name);
        }
    }

    void writeSecondProtocol() {
        auto live = block(at(L::kSecondProtocol), L::kSecondProtocolSize);
        if (live.empty()) return;
        std::array<BYTE, L::kSecondProtocolSize> record;
        std::copy(live.begin(), live.end(), record.begin());
        std::span<const BYTE> list;
        // The list has its count as a word at 54 and its address at 56. The address is zeroed when
        // there is nothing to write, so the mark set below says whether a list follows.
        if (u32(record, 56) != 0) {
            list = block(u32(record, 56), std::size_t{u16(record, 54)} * 64);
            if (list.empty() && u16(record, 54) != 0) put<DWORD>(record, 56, 0);
            if (u16(record, 54) == 0) put<DWORD>(record, 56, 0);
        }
        markPresence(record, {56});
        out_.put(record);
        out_.put(list);
    }

    void writeItemLists(std::size_t offset, std::size_t itemSize) {
        auto head = block(at(offset), 8);
        if (head.empty()) return;
        std::array<BYTE, 8> written;
        std::copy(head.begin(), head.end(), written.begin());
        // The counts are signed, so a negative one is treated like 0 and not turned into a huge
        // size.
        const std::int16_t lists = get<std::int16_t>(head, 2);
        auto entries = lists > 0 ? block(u32(head, 4), std::size_t(lists) * 8) : std::span<BYTE>{};
        if (u16(head, 0) == 1 && entries.empty()) put<std::int16_t>(written, 2, 0);
        clearSlots(written, {4});
        out_.put(written);
        // Lists follow the head only when its first word is 1. For other values the head goes out
        // alone, with its count unchanged.
        if (u16(head, 0) != 1 || entries.empty()) return;
        std::vector<BYTE> heads(entries.begin(), entries.end());
        std::vector<std::span<const BYTE>> items;
        for (std::int16_t i = 0; i < lists; ++i) {
            auto entry = std::span<BYTE>(heads).subspan(i * 8, 8);
            const std::int16_t count = get<std::int16_t>(entry, 2);
            // Three items of 10 bytes ask for 30 bytes. An entry without reachable items gets the
            // count 0 and keeps its place among the heads.
            auto bytes = count > 0 ? block(u32(entry, 4), std::size_t(count) * itemSize) : std::span<BYTE>{};
            if (bytes.empty()) put<std::int16_t>(entry, 2, 0);
            items.push_back(bytes);
            clearSlots(entry, {4});
        }
        out_.put(heads);
        for (auto list : items) out_.put(list);
    }

    void writeSetupBlock() {
        auto setup = block(at(L::kSetupBlock), L::kSetupBlockSize);
        if (setup.empty()) return;
        // The identification and the value at 16 are written into the live setup block. This comes
        // before the copy below, so the project and the body both hold them.
        std::copy(std::begin(kSetupBlockId), std::end(kSetupBlockId), setup.begin());
        put<DWORD>(setup, 16, 24);
        std::array<BYTE, L::kSetupBlockSize> written;
        std::copy(setup.begin(), setup.end(), written.begin());
        auto subBlock = block(u32(setup, L::kSetupSubBlock), 68);
        if (subBlock.empty()) put<DWORD>(written, L::kSetupSubBlock, 0);
        auto listHead = block(u32(setup, L::kSetupRecordList), 8);
        auto list = listHead.empty() ? listHead : block(u32(listHead, 4), std::size_t{u16(listHead, 0)} * 60);
        // A record list with a count of 0 is usable: its 8-byte head is written with no records
        // after it. It is dropped only when the head or the counted records cannot be reached.
        const bool listUsable = !listHead.empty() && (u16(listHead, 0) == 0 || !list.empty());
        if (!listUsable) put<DWORD>(written, L::kSetupRecordList, 0);
        // This has to come after the two addresses may have been zeroed, so that the marks match
        // the blocks written below.
        markPresence(written, {L::kSetupSubBlock, L::kSetupRecordList});
        // The blocks behind the other slots are the editor's own and never
        // travel in the file; the reader sets each slot anew.
        clearSlots(written, {L::kSetupRuntime, L::kSetupAlarmOptions, L::kSetupUploadBlock, L::kSetupPixelLinks,
                             L::kSetupCellLinks, L::kSetupCellLinksSecond, L::kSetupMessageTable, L::kSetupListBlock,
                             L::kSetupExtension, L::kSetupTrueTypeTable});
        out_.put(written);
        out_.put(subBlock);
        if (listUsable) {
            std::array<BYTE, 8> head;
            std::copy(listHead.begin(), listHead.end(), head.begin());
            clearSlots(head, {4});
            out_.put(head);
            out_.put(list);
        }
    }

    sPROJECT* project_;
    // live_ must stay declared before image_, because members are initialised in this order and
    // the constructor fills image_ from live_.
    std::span<BYTE> live_;
    std::vector<BYTE> image_;
    std::vector<BYTE> record_;  // the record as written
    BodyOutput& out_;
    BYTE languages_ = 0;
    bool sizedNames_ = false;
    unsigned version_ = L::kVersionBase;
    std::span<const BYTE> passwords_, alarms_, alarmBlocks_, reservedArea_, jobs_, entries16_, listBlock_, byteA_, byteB_,
        textList_;
};

}  // namespace

std::vector<BYTE> defaultReportSettings() { return DefaultReportSettings(); }

std::vector<BYTE> EncodeProjectFile(sPROJECT* project) {
    BodyOutput out;
    Encoder(project, out).encode();
    // The buffer is moved out of the output object, which saves copying the whole body.
    return std::move(out.bytes());
}

// Runs the same encoding into an output set up for a global memory block, and returns its handle
// in place of a vector.
HGLOBAL EncodeProjectBlock(sPROJECT* project) {
    BodyOutput out{BodyOutput::IntoGlobalBlock{}};
    Encoder(project, out).encode();
    return out.takeBlock();
}

}  // namespace mprj
