// The read datagrams a plug-in builds while the image codec encodes a
// project: one request of the panel-side driver that fetches several items at
// once. The codec reserves a message entry (a neutral address) for each
// datagram; the list marks that entry, gathers items into the datagram,
// writes the datagrams behind the codec's messages and stores each one's
// image position in its entry, and finds an item's byte offset in the reply.
//
// A family says how its datagrams look through DatagramRules in its
// description; with no marker it builds none and the exports give the plain
// answers.
//
// Image forms:
//  - message entry: byte 0 the node, byte 1 the marker, at `positionAt` the
//    32 KB page counted from 1 (8 bits, or a 16-bit word) and the offset
//    inside it (16 bits); with a start record rule, the bytes between the
//    marker and the page are the start record's;
//    page and offset 0: not written yet;
//  - datagram: its size (`sizeWidth` bytes: head plus items), the item count
//    (8 bits, unless the family keeps it out of the block), then the items:
//    area code (8 bits), the block (16 bits, only when the rules name a block
//    byte), start (16 bits), length (8 bits), unless the family has its own
//    item form.
#pragma once

#include <cstddef>
#include <span>

#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// One run of bytes a datagram fetches.
struct DatagramItem {
    BYTE node = 0;
    BYTE areaCode = 0;
    WORD block = 0;
    DWORD start = 0;
    DWORD length = 0;     // bytes of the reply
    WORD requestCost = 0;  // the item's share of the request estimate; 0: by the budget's rule
    WORD answerCost = 0;   // the same for the reply estimate
    WORD merges = 0;       // fields merged into the item after it was made
    DWORD position = 0;    // a family's further value for its own image form (a 32-bit byte offset)
};

// An estimate of a request or of its reply that must stay within a limit:
// `start`, plus for each item `perItem` and `perValueByte` times its length,
// each item's share rounded up to a multiple of `roundTo`.
struct DatagramBudget {
    static constexpr WORD kMessageLength = 0xFFFF;  // limit: the message length rule below
    WORD start = 0;
    WORD perItem = 0;
    BYTE perValueByte = 0;
    BYTE roundTo = 1;
    WORD limit = 0;  // 0: none
    BYTE perMerge = 0;  // added to an item's share for each field merged into it
    // The newest item's share is not counted: the limit holds what the
    // datagram had before it (the start reserves room for one more).
    bool excludesNewest = false;
};

// The request and reply budgets of one model's frames.
struct DatagramFrame {
    DatagramBudget request, answer;
};

// What the length byte of the codec's entry receives.
enum class DatagramLength : BYTE { DataBytes, TwoPerItem, ItemCount };

struct DatagramRules {
    BYTE marker = 0;          // entry byte 1 of a datagram message; 0: no datagrams
    BYTE positionAt = 2;      // entry byte of the page; the offset word follows
    BYTE pageWidth = 1;       // bytes of the page number (1, or 2 for a page word)
    BYTE sizeWidth = 2;       // bytes of a datagram's size field (1 or 2)
    bool sizeCountsItself = true;  // the size field counts itself (else only the count byte and the items)
    bool countInBlock = true;      // the item count follows the size field (else only the entry's field has it)
    BYTE blockAt = 0;         // neutral-address byte of a 16-bit block word; 0: items carry no block
    BYTE itemBytes = 0;       // bytes of one item in the image; 0: 6 with a block, else 4
    BYTE maxItems = 60;       // items in one datagram
    WORD maxItemBytes = 224;  // bytes of one item
    WORD mergeSpan = 0;       // items of one area and block merge while their span stays within; 0: never
    bool dataRule = true;     // the data bytes follow the message length rule
    WORD dataBytesCap = 0;    // data bytes of one datagram beyond the message length rule; 0: none
    bool onePerKey = false;   // a key has one datagram; an item that does not fit it is left out
    bool keyOwnsNode = false;  // a key's datagrams serve the node it met first; items of others are left out
    DatagramLength lengthValue = DatagramLength::DataBytes;
    BYTE lengthWidth = 1;     // bytes of the entry's length field
    DatagramBudget request, answer;
    // Models whose frames differ (index: model id): a datagram opened for a
    // field of such a model keeps that model's budgets. A model past the end,
    // or a datagram opened without a setup: `request` and `answer` above.
    std::span<const DatagramFrame> modelFrames;
    // The data bytes of one datagram follow the length the host set for
    // messages: `unsetLength` while none was set, the set length up to
    // `shortLength`, `longLength` above it.
    WORD unsetLength = 60;
    WORD shortLength = 60;
    WORD longLength = 224;
    // The item for a field's neutral address and value size; false leaves the
    // field out of datagrams. Null: node byte 0, the area code and position of
    // the family's neutral address, the block word at `blockAt`.
    bool (*makeItem)(const BYTE* address, DWORD valueBytes, const uPLCSETUP* setup, DatagramItem& item) = nullptr;
    // The image form of an item (`itemSize()` bytes). Null: area code, the
    // block word when items carry one, the 16-bit start, the 8-bit length.
    void (*writeItem)(const DatagramItem& item, BYTE* out) = nullptr;
    // Reads an item of the image form: its reply bytes, and whether it holds
    // `wanted` (made from the neutral `address`), with the byte of the address
    // inside its reply. Null: the form above, holding what lies in its range of
    // the same area and block.
    bool (*readItem)(const BYTE* in, const BYTE* address, const DatagramItem& wanted, DWORD& size,
                     DWORD& within) = nullptr;
    // An item's share of the request estimate, asked again as merges grow it
    // (a cost that is no whole multiple of the length). Null: `requestCost`
    // or the budget's rule.
    WORD (*requestShare)(const DatagramItem& item) = nullptr;
    // Whether a field's item may merge with one the datagram holds (same
    // node, area and block). Null: always, within `mergeSpan`.
    bool (*mergesWith)(const DatagramItem& held, const DatagramItem& item) = nullptr;
    // Whether a field's neutral address may join a datagram whose start
    // record (the neutral address it was opened for) is `start`; a field no
    // datagram of its key and node takes opens another one. The entry keeps
    // the start record's bytes between the marker and the position, so the
    // reply's datagram names what its items share. Null: every field of the
    // key and node joins, and the entry keeps no start record.
    bool (*joinsStart)(const BYTE* start, const BYTE* address) = nullptr;

    bool enabled() const { return marker != 0; }
    DWORD headBytes() const { return sizeWidth + (countInBlock ? 1u : 0u); }
    DWORD itemSize() const { return itemBytes ? itemBytes : blockAt ? 6u : 4u; }
};

// The length the host set for optimised messages (0 while none was set).
WORD StoredMessageLength();

// The limit of the message length rule, for the length the host set last.
DWORD DatagramDataLimit(const DatagramRules& rules);

// The list of one encoding. Every pointer it is given lies in the codec's
// image block; the list checks each one against that block before it writes,
// and a pointer into another block starts a new list (the encoding it belonged
// to was abandoned).
namespace datagrams {

// 1-based handle of the key's datagram for the node, made when missing
// (each counter then grows by 1), with the frame of the setup's model; 0 when
// none can be made.
// `address`, when given, is the datagram's start record.
DWORD Create(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key, BYTE node,
             const uPLCSETUP* setup = nullptr, const BYTE* address = nullptr);
// 1 when the field's item now lies in a datagram.
DWORD Place(DWORD valueBytes, const BYTE* address, BYTE* message, BYTE* lengthByte, WORD* messageCount,
            WORD* totalCount, DWORD key, const uPLCSETUP* setup);
// Writes the datagrams at `position` of the image; the position after them.
DWORD Write(BYTE* image, DWORD position);
// The image moved by `shift` bytes: moves the stored positions, then empties
// the list.
void Align(LONG shift);
// 1 and the item's byte offset in the reply when the message is a written
// datagram that holds the address.
DWORD Locate(const BYTE* message, const BYTE* image, const BYTE* address, const uPLCSETUP* setup, DWORD* offset);
// Number of datagrams held (for tests of the plug-in's state).
std::size_t Count();

}  // namespace datagrams

}  // namespace plc
