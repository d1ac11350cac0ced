// The J300 parameter list as records: the inverter's parameters 1..124 in
// their three areas, then the 256 scratch registers of area 4.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "J300.h"
#include "ParameterRows.h"

namespace plc::j300 {
namespace {

// Both bounds are inclusive: 47 is still kParameters1, 48 to 53 are kParameters2, and 54 onwards
// is kMessages.
constexpr WORD kLastOfArea1 = 47, kLastOfArea2 = 53;
constexpr WORD kScratchRegisters = 256;
constexpr WORD kScratchSize = 2;

// The parameters that are 8- or 32-bit values whatever their area's element.
constexpr std::array<WORD, 12> kByteParameters = {2, 3, 24, 98, 99, 100, 101, 102, 103, 104, 105, 121};
constexpr std::array<WORD, 2> kDoubleWordParameters = {21, 51};

WORD areaOfNumber(WORD number) {
    if (number <= kLastOfArea1) return kParameters1;
    if (number <= kLastOfArea2) return kParameters2;
    return kMessages;
}

// The order of the list is a rule: the empty record, then the parameters, then the scratch
// registers. searchedRecords divides it by index alone, so a row added out of place would be
// looked up in the wrong half.
std::vector<ParameterRecord> buildRecords() {
    std::vector<ParameterRecord> records(1);  // record 0 is empty
    for (const ParameterRow& row : kParameterRows)
        records.push_back({row.number, areaOfNumber(row.number), row.number, row.decimals, row.sizeCode, row.name});
    for (WORD n = 0; n < kScratchRegisters; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Scratch register %3u", n);
        records.push_back({n, kScratch, n, 0, kScratchSize, name});
    }
    return records;
}

// Built on first use and not changed afterwards, so a pointer into it stays good.
// FindParameterRecord relies on that when it compares and subtracts record addresses.
const std::vector<ParameterRecord>& records() {
    static const std::vector<ParameterRecord> all = buildRecords();
    return all;
}

bool isOneOf(WORD number, const auto& list) { return std::find(list.begin(), list.end(), number) != list.end(); }

// The records a number is looked up among: the parameters, or the scratch registers.
std::pair<std::size_t, std::size_t> searchedRecords(WORD area) {
    return area == kScratch ? std::pair{kParameterRecords, kRecordCount} : std::pair{std::size_t{0}, kParameterRecords};
}

}  // namespace

// Width 0 means the parameter is in neither width list and leaves no choice of format. Parameter
// 15 gives true; parameter 21, with 32 bits, gives false because it can also be shown as a bit.
bool ParameterRecord::fixesFormat() const {
    if (area == 0) return false;
    return area == kScratch || ParameterWidthBits(area, offset) == 0;
}

const ParameterRecord& RecordAt(std::size_t index) {
    static const ParameterRecord none{};
    return index < records().size() ? records()[index] : none;
}

// Null when the offset belongs to another area: area 1 with offset 60 finds nothing, since 60 lies
// in kMessages.
const ParameterRecord* RecordOf(WORD area, WORD offset) {
    const auto [first, end] = searchedRecords(area);
    for (std::size_t i = first; i < end && i < records().size(); ++i)
        if (records()[i].area == area && records()[i].offset == offset) return &records()[i];
    return nullptr;
}

// An exact lookup also returns null when the number found is the current record, so null means
// "nothing to change to" as well as "no such number".
const ParameterRecord* FindParameterRecord(WORD model, DWORD number, WORD area, WORD offset, Lookup lookup) {
    if (model != 1) return nullptr;
    const ParameterRecord* current = RecordOf(area, offset);
    if (lookup == Lookup::Exact) {
        const auto [first, end] = searchedRecords(area);
        for (std::size_t i = first; i < end; ++i) {
            const ParameterRecord& r = records()[i];
            if (r.area != 0 && r.number == number) return &r == current ? nullptr : &r;
        }
        return nullptr;
    }
    // An address without a record counts as index 0. The steps wrap at both ends, and adding count
    // before subtracting 1 keeps the unsigned index from going below zero.
    const std::size_t at = current ? static_cast<std::size_t>(current - records().data()) : 0;
    const std::size_t count = records().size();
    const std::size_t next = lookup == Lookup::Next ? (at + 1) % count : (at + count - 1) % count;
    return &records()[next];
}

// Scratch is tested first because its offsets reuse the same numbers: scratch register 2 is not
// the 8-bit parameter 2.
int ParameterWidthBits(WORD area, WORD offset) {
    if (area == kScratch) return 0;
    if (isOneOf(offset, kByteParameters)) return 8;
    if (isOneOf(offset, kDoubleWordParameters)) return 32;
    return 0;
}

// A single bit can be picked out of either special width, so kBit passes in both cases. Width 0
// sets no limit here.
bool FormatFitsParameter(WORD area, WORD offset, WORD format) {
    switch (ParameterWidthBits(area, offset)) {
    case 8: return format == kBit || format == kByte;
    case 32: return format == kBit || format == kDword;
    default: return true;
    }
}

}  // namespace plc::j300
