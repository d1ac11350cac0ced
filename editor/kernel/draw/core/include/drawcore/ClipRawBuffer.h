// A read-only cursor over a raw page block from the clipboard: it knows the
// order and sizes of the block's sections and hands out where each starts.
// It never copies or changes the data and owns nothing. The block is
// outside input: every section, count and record length is checked against
// the block's size, and a section the block does not hold whole gives null
// (or 0).
//
// A page block (first word 0): an 84-byte page header (A at 2, B at 4, the
// object count at 56, C at 82), the character cells ((B + 1) x (A + 1) x C
// cells of 8 bytes), the object headers (111 bytes each), the field block
// (kind 3, a record count, records of 116 bytes whose last 32-bit value
// gives the length of the variable part behind them) and the closing block
// (kind 5 with a 32-bit length 4 bytes after its kind word, or kind 4).
// A single block (first word not 0) is a field block (kind 3: count at 2,
// records from 4) or a closing block (kind 5: its length at 4).
#pragma once

#include <cstddef>
#include <span>

#include "pavimodrawcore_export.h"
#include "win32/types.h"

inline constexpr std::size_t kRawPageHeaderSize = 84;
inline constexpr std::size_t kRawCellSize = 8;
inline constexpr std::size_t kRawObjectHeaderSize = 111;
inline constexpr std::size_t kRawFieldRecordSize = 116;
inline constexpr WORD kRawFieldBlock = 3;
inline constexpr WORD kRawClosingBlock = 5;
inline constexpr WORD kRawClosingBlockWithoutLength = 4;

class PAVIMODRAWCORE_EXPORT CClipRawBuffer {
public:
    explicit CClipRawBuffer(std::span<const BYTE> block);
    virtual ~CClipRawBuffer() = default;

    bool IsPageBlock() const { return pageBlock_; }
    std::size_t GetCellAreaSize() const;
    const BYTE* GetCellArea(std::size_t& size) const;
    const BYTE* GetObjectArea() const;
    const BYTE* GetObjectHeaders(std::size_t& count) const;
    const BYTE* GetFieldBlock() const;
    const BYTE* GetFieldRecords(std::size_t& count) const;
    const BYTE* GetAfterFieldRecords() const;
    // A page block's closing block: the address after its kind word (the
    // length only for kind 5). A single closing block: its start, stand-alone.
    const BYTE* GetClosingBlock(bool& standalone, DWORD* length = nullptr) const;
    // The closing block's address plus its length; null when the block is
    // missing or its length runs past the block.
    const BYTE* GetEnd() const;

    // The bytes from an address the cursor handed out to the block's end.
    std::span<const BYTE> RestFrom(const BYTE* at) const;

private:
    // `bytes` bytes at `offset`, or nothing when the block ends before.
    bool Holds(std::size_t offset, std::size_t bytes) const;
    WORD WordAt(std::size_t offset) const;
    DWORD DwordAt(std::size_t offset) const;
    // Offsets of the sections; npos when the block does not hold them.
    std::size_t ObjectAreaOffset() const;
    std::size_t FieldBlockOffset() const;
    std::size_t AfterFieldRecordsOffset() const;
    const BYTE* At(std::size_t offset) const;

    std::span<const BYTE> block_;
    bool pageBlock_ = false;
};
