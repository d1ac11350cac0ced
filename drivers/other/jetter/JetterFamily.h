// The slot-addressed controller family: controllers whose memory areas are
// named by a prefix, whose areas may carry a slot (or an axis) and a motor
// number before the offset ("IN1.5", "OUTEX70.3", "MSTA3.1"), and whose
// element areas take a bit, byte or word position after it ("REG100.15",
// "REG20.3"). The panel carries a controller form of node, area code and
// byte address followed by the member's bytes (slot, format and signed
// flag; axis and motor; attribute), or the framework's neutral address. A member is its models, its (model, area)
// rows, its format tables and its settings; family code never asks which
// member it serves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::jetter {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kInt24
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxModels = 8;
inline constexpr WORD kMaxAreas = 48;

// The slot member inside uPLCADR: node 0, format 1-2, area 3-4, offset 5-6,
// the 1-based bit 7-8, byte position 9, then the family's bytes.
inline constexpr std::size_t kSlotAt = 10;               // slot number, 0 in areas without slots
inline constexpr std::size_t kControllerFormatAt = 11;   // the controller form's format, on the way back
inline constexpr std::size_t kSignedAt = 12;             // the field's signed flag (field record byte 75)
inline constexpr std::size_t kSlotMemberSize = 13;
inline constexpr std::size_t kFieldControllerAt = 26;    // the record key of the field's controller
// The slot is the page's second number (AddressField::Block).
AddressLayout SlotMember();
// The axis-and-motor member: node 0, format 1-2, area 3-4, a 32-bit offset
// 5-8, the 1-based bit 9-10, byte position 11, the axis (coordinate system)
// 12 as the page's second number and the motor 13 as its segment number.
inline constexpr std::size_t kAxisAt = 12, kMotorAt = 13, kAxisMotorMemberSize = 14;
AddressLayout AxisMotorMember();

// The controller form of an address: the node (one byte, or a 16-bit
// controller id, Member::nodeWord), the area code, the byte address (32 or
// 16 bits, Member::controllerAddressBytes), then the member's bytes.
inline constexpr std::size_t kNeutralNodeAt = 0;
inline constexpr std::size_t kMaxNeutralBytes = 16;

// One byte of the controller form behind the byte address: where it is, the
// address byte it is taken from and the one it returns to, and whether reads
// may merge only where it is equal.
struct ControllerByte {
    BYTE at = 0;
    BYTE from = 0;
    BYTE back = 0;
    bool compared = false;
    BYTE backWidth = 1;  // 2: the byte returns as the low byte of a word
};

// One memory area of one model.
struct AreaRow {
    const char* prefix = nullptr;  // the address mnemonic, compared without regard to case; null: no area
    WORD code = 0;                 // area code of the controller form
    LONG base = 0;                 // added to the offset before the byte address is counted
    BYTE elementSize = 0;          // bytes per element; 0 a bit area
    WORD defaultFormat = kBit;
    DWORD minOffset = 0, maxOffset = 0;
    BYTE minSlot = 0, maxSlot = 0; // the slot or axis; equal: the area has none
    bool available = false;        // offered to ordinary fields
    BYTE writeAccess = 0;          // bit t: a field of display type t may write it
    DWORD optimizableFormats = 0;  // bit f: format f may join an optimised read
    BYTE readSpan = 0;             // bytes of an optimised read, and of one once a host set a length
    BYTE maxReadSpan = 0;
    BYTE offsetRadix = 10;
    BYTE minMotor = 0, maxMotor = 0;  // the motor; equal: the area has none
    // Bytes of the controller's address per offset; 0: the element size
    // (an area may count single bytes while its values are wider).
    BYTE addressUnit = 0;
    bool mirrored = false;         // byte and bit positions mirrored inside the controller's 2-byte element
    // A command area: the page locks its format and address text and tells
    // the host the area as it is left.
    bool command = false;
    bool special = false;          // offered to reserved-area fields beside the model's reserved-area area
};

struct ModelRow {
    const char* plcString = "";
    WORD rdaArea = 0;              // the area of the reserved data area, offered to block fields
    bool listed = true;            // offered by the setup dialog's model list
};

// The offset range FLOAT values keep to in a model; equal bounds: no clamp.
struct FloatRange {
    DWORD min = 0, max = 0;
};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

struct Member {
    WORD protocol = 0;
    WORD areaCount = 0;
    WORD defaultModel = 1;
    WORD defaultArea = 1;           // the area of a new field in every model
    BYTE minNode = 0;               // also the default node
    BYTE maxNode = 15;
    // Serial defaults of every model (setup byte 0).
    BYTE baudRate = 6, parity = 0, dataBits = 1, stopBits = 0;
    const char* familyText = "";
    std::array<DWORD, 5> capability{};
    std::span<const ModelRow> models;  // index 0 unused
    AreaRow (*area)(WORD model, WORD area) = nullptr;
    std::span<const FormatEntry> formats;  // index 0 unused, kFormatCount + 1 entries
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // A format one model group refuses to one display type (see
    // DriverHooks::refusesFieldFormat); null: none.
    bool (*refusesFieldFormat)(WORD model, WORD displayType, WORD format, WORD area) = nullptr;
    FloatRange (*floatRange)(WORD model) = nullptr;  // null: FLOAT offsets keep the area's range
    DWORD textFormats = 1u << kAscii;  // bit f: format f is a text
    // The address member, and what its controller form carries behind the byte address.
    AddressLayout layout = SlotMember();
    BYTE controllerSize = 0;
    std::span<const ControllerByte> controllerBytes;
    // The controller byte that holds the format: reads never merge over a
    // text or a float there; 0: reads merge whatever the format.
    BYTE mergeFormatAt = 0;
    // The address byte that mirrors the field's signed flag (record byte
    // 63 + it), and the host's notifications that sign and unsign the field;
    // 0: none (the sign stays in the display format alone).
    BYTE signedAt = 0;
    // Limits and recipe values of the signed 24-bit form (display code 129).
    bool int24Limits = false;
    // The controller is reached by IP address (setup bytes 3 to 6).
    bool ipAddress = false;
    // Bytes of the controller form's byte address (2 or 4).
    BYTE controllerAddressBytes = 4;
    // Further defaults of a new setup; null: none.
    void (*modelDefaults)(uPLCSETUP& setup) = nullptr;
    // The page: how it settles base and sign, how many bits its list offers,
    // and what it does besides the address controls.
    BaseSignRule baseSign = BaseSignRule::OnChange;
    BYTE maxBitItems = 32;
    PageForm pageForm = PageForm::NoOkAction;
    // The node is a 16-bit controller id (address bytes 0-1, controller form
    // bytes 0-1); else one byte.
    bool nodeWord = false;
    // The node the way back writes when format bytes came with the address.
    WORD nodeWithFormat = 0xFF;
    // What the text writes after a slot, axis or attribute number.
    char leadingSeparator = '.';
    // The page moves a field of no configured controller to the first one.
    bool checksControllerKey = true;
    // The address text holds slot, axis or attribute numbers to the area's
    // range (else only to their field, and the page wraps them).
    bool checksLeadingRange = false;
    // The panel takes the framework's neutral address (node, area code,
    // 16-bit position) instead of the member's controller form.
    bool frameworkConversion = false;
    // The controller string export answers the string's length (else 0).
    bool controllerStringLength = true;
    // Offsets use all 32 bits (beyond what a signed range check takes): the
    // member's own range check and spin serve the text and the page.
    bool wideOffsets = false;
    // Prefixes are compared as written with the upper-cased text, so one
    // holding a lower-case letter never matches; else without regard to case.
    bool casedPrefixes = false;
    // The reserved data area lies in the first this many elements of its
    // area (it ends there); 0: at the area's end.
    DWORD rdaSpace = 0;
};

// The offset kept within the area (0 up, 1 down, other none: the range
// rule, a value outside it wraps), as SpinAreaOffset does for the masks it
// takes; 64-bit for the members whose offsets use all 32 bits.
std::int64_t SpinOffset(WORD model, std::int64_t value, WORD format, WORD area, int width, int mask, int step);

// The formats of the Jetter ETH member, and those of the extended Jetter
// members: FLOAT in the other byte order, SIGNED INT(24 Bit) nowhere, and
// their places in the seven Jetter areas.
extern const std::array<FormatEntry, kFormatCount + 1> kEthernetFormats;
extern const std::array<FormatEntry, kFormatCount + 1> kExtendedFormats;
void ExtendedFormatAreas(FormatAreas& table);

// Where the controller form keeps the area code and the byte address.
std::size_t NeutralCodeAt();
std::size_t NeutralByteAt();

const Member& ThisMember();
DriverDescription JetterDescription(const Member& member);
// The member's row of an area of a model; an empty row outside the tables.
AreaRow RowOf(WORD model, WORD area);

// The seven areas of the serial and Ethernet JetControl members (IN, OUT,
// FLAG, REG, REGw, INEX, OUTEX by id from 1): the inputs and outputs count
// to the model's highest number in `ioMaxSlot` slots; the area codes of the
// controller form start at `firstCode`.
enum JetControlArea : WORD { kJcInput = 1, kJcOutput, kJcFlag, kJcRegister, kJcRegisterWord, kJcExtendedInput,
                             kJcExtendedOutput };
inline constexpr WORD kJetControlAreas = 7;
AreaRow JetControlRow(WORD area, DWORD ioMaxOffset, BYTE ioMaxSlot, WORD firstCode);
bool AreaHasSlots(WORD model, WORD area);
bool AreaHasMotors(WORD model, WORD area);

BOOL ParseJetterAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferredOnly);
BOOL FormatJetterAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                         int preferredOnly);

// The offset of a FLOAT field kept within the model's FLOAT registers:
// step 0 up, 1 down (both wrap between the bounds), 2 clamp only.
DWORD ClampFloatRegister(DWORD offset, WORD model, int step);

// The page, the setup dialog's IP address and the signed 24-bit limits.
void SetJetterPage(DriverDescription& description, const Member& member);
void IpAddressSetup(DriverDescription& description);
// The setup's model list offers only the listed models.
void ListedModelsSetup(DriverDescription& description);
void SignedInt24Limits(DriverDescription& description);

}  // namespace plc::jetter
