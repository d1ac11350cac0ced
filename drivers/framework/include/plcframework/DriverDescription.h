// What makes a plug-in a driver for one controller family: its constant
// tables and the few routines a family supplies itself. The framework code is
// the same in every plug-in and reads this description through the accessors
// of DriverTables.h; each plug-in defines plc::driverDescription() in its own
// table source.
//
// Table shapes: per-model tables hold one row for each model id 0..N, per
// (model, area) tables one cell for each model 0..N and area 0..A (row-major
// by model), per-format tables one entry for each id 0..F. Row 0, column 0
// and entry 0 are stored but are no valid id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "plcframework/AddressLayout.h"
#include "plcframework/DatagramList.h"
#include "_tagDEFIELD.h"
#include "sDISPFORMAT.h"
#include "sP32TAG.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

struct PlcSetupDlgRecord;
struct tagFIELDREC;

namespace plc {

inline constexpr int kDisplayTypeCount = 7;
inline constexpr int kNumericBaseCount = 4;
inline constexpr int kRdaElementCount = 9;
inline constexpr int kRdaParamCount = 8;
inline constexpr int kRdaBlockSize = 20;
inline constexpr int kPlcStringSize = 20;

// One controller model.
struct ModelEntry {
    const char* plcString = "";  // at most 20 characters, may be empty
    BYTE baudRate = 0;           // index into the host's baud-rate names
    BYTE parity = 0;             // 0 none, 1 odd, 2 even
    BYTE dataBits = 0;           // 0 = 7, 1 = 8
    BYTE stopBits = 0;           // 0 = 1, 1 = 2
    BYTE minNode = 0;
    BYTE maxNode = 0;
    BYTE defaultNode = 0;
    WORD defaultArea = 0;        // area of a new field
    WORD rdaArea = 0;            // area that holds the reserved data area
    WORD defaultBlock = 0;       // block number (a file member: file number) of new fields and of the reserved
                                 // data area, 0 = none
    // keys; time, status, current page; page request, LEDs, control, fourth; alarms
    std::array<BYTE, kRdaElementCount> rdaElements{};
    std::array<BYTE, kRdaParamCount> rdaParams{};
    DWORD rdaDword = 0;
    std::array<BYTE, kRdaBlockSize> rdaBlock{};
    char bitSeparator = '.';
};

// One memory area of one model.
struct AreaEntry {
    BYTE available = 0;
    BYTE availableSpecial = 0;   // availability for block addresses
    WORD defaultFormat = 0;      // the area's preferred data format
    // Offsets are 32 bits wide: some families number beyond 65535.
    DWORD minOffset = 0;
    DWORD maxOffset = 0;
    DWORD validMinOffset = 0;    // range accepted for read/write access
    DWORD validMaxOffset = 0;
    WORD minBlock = 0;
    WORD maxBlock = 0;
    BYTE blockRadix = 0;         // radix of the block number (a CPU id) on the page; 0: the offset's
    // Ranges and radixes of a channel and a setpoint group (AddressField::Channel
    // and SetpointGroup), beside the block numbers of a CPU id.
    WORD minChannel = 0;
    WORD maxChannel = 0;
    BYTE channelRadix = 10;
    WORD minSetpointGroup = 0;
    WORD maxSetpointGroup = 0;
    BYTE setpointGroupRadix = 10;
    // Ranges of a memory segment and a byte-boolean flag (AddressField::Segment
    // and ByteBoolean), both decimal.
    BYTE minSegment = 0;
    BYTE maxSegment = 0;
    BYTE minByteBoolean = 0;
    BYTE maxByteBoolean = 0;
    BYTE elementSize = 0;        // bytes per element, 0 for a bit area
    BYTE wordSize = 0;           // bytes of the word in which bits are counted
    BYTE offsetRadix = 10;
    WORD projectCode = 0;        // area code of the neutral address
    LONG offsetBias = 0;
    BYTE byteSwapped = 0;
    BYTE readSpan = 0;
    BYTE maxReadSpan = 0;
    WORD writeBlockSize = 0;
    WORD rdaStart = 0;           // start value of the reference family's RDA layout
    DWORD optimizableFormats = 0;  // bit f: format f may join an optimised read
    BYTE reportedOnLeave = 0;    // the reference page reports the area's name when left (AreaReport)
    BYTE markedOnLeave = 0;      // the reference page sets kind flag bit 0 when left in it (marksAreaOnLeave)
    BYTE withoutSign = 0;        // the area's values are never signed (an address, a port number)
    WORD secondFormat = 0;       // a block address may also take this format beside the preferred one; 0: none
};

// The display-form codes most families share, by display type and numeric
// base: a numeric field's form is its base, or `decimalForm` for the decimal
// base when one is given (a float's form of its own); every other display
// type has one form.
using DisplayForms = std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount>;
constexpr DisplayForms CommonDisplayForms(WORD decimalForm = 0) {
    DisplayForms forms{};
    constexpr WORD other[kDisplayTypeCount] = {0, 16, 64, 48, 49, 80, 81};
    for (WORD base = 0; base < kNumericBaseCount; ++base) {
        forms[0][base] = decimalForm && base == 2 ? decimalForm : base;
        for (int type = 1; type < kDisplayTypeCount; ++type) forms[type][base] = other[type];
    }
    return forms;
}

// One data format.
struct FormatEntry {
    BYTE byteSize = 0;           // 1, 2, 4; 0 for BIT, ASCII and placeholders
    BYTE bcd = 0;
    BYTE isFloat = 0;            // IEEE single precision
    BYTE swapped = 0;
    BYTE projectCode = 0;        // neutral value class: 0 bit, 1 byte, 2 word, 3 double word, 4 text
    BYTE fixedPointBases = 0;    // bit b: fixed point allowed with numeric base b
    BYTE scalingDisplayTypes = 0;  // bit t: scaling allowed for display type t
    // display-form code by display type and numeric base
    DisplayForms displayForms{};
};

// A format row with the common display forms (a decimal form of its own
// where one is given).
constexpr FormatEntry FormatRow(BYTE size, BYTE projectClass, bool bcd = false, BYTE fixedPointBases = 0,
                                BYTE scalingDisplayTypes = 0, WORD decimalForm = 0) {
    FormatEntry e;
    e.byteSize = size;
    e.projectCode = projectClass;
    e.bcd = bcd ? 1 : 0;
    e.fixedPointBases = fixedPointBases;
    e.scalingDisplayTypes = scalingDisplayTypes;
    e.displayForms = CommonDisplayForms(decimalForm);
    return e;
}

// Where a data format may be used in an area.
struct FormatAreaEntry {
    BYTE displayTypes = 0;       // bit t: display type t of an ordinary field; bit 7: attribute field
    BYTE numericBases = 0;       // bit b: numeric base b of a NUMERIC field
};
inline constexpr BYTE kAttributeFieldBit = 0x80;

// One entry of the area prefix table.
struct AreaPrefix {
    const char* text;
    WORD area;
    // 0 the area's general prefix, 1 a prefix of one value size, 2 a prefix
    // bound to one format (two formats of a size may have prefixes of their own)
    BYTE kind;
    WORD format;                 // kind 1: a format of that size; kind 2: that format
};

// The family's ids of the formats the framework treats specially.
struct FormatIds {
    WORD bit = 1;
    WORD byte = 2;
    WORD word = 4;
    WORD doubleWord = 6;
    WORD ascii = 8;
};

// Which build of a routine the family uses where the plug-ins differ.
enum class SignedUnsignedRule : BYTE {
    Common,            // class 2, not BCD/BIT/ASCII, not hexadecimal, decimal form neither float nor special
    IgnoreFloatForm,   // the same without the floating-point condition
    Never,             // no signed/unsigned choice at all
};
enum class ResetFormatRule : BYTE {
    AreaFormatOffset,  // area, format and the area's lowest offset
    AreaFormatOnly,    // area and format (searched without the preferred step); the offset stays
};
// How a limit text of a float format is read.
enum class FloatLimitRule : BYTE {
    Scaled,              // every float format, through the field's scaling
    FormatNineUnscaled,  // only format 9, scaling ignored; the float formats 10 to 14 read 0
};
// How a limit pair out of order after an edit is set right.
enum class LimitOrderRule : BYTE {
    TakeEdited,  // the limit not edited takes the edited one's value
    // Unsigned: the maximum takes the minimum and the minimum becomes 0;
    // signed: an edited maximum takes the minimum, else the minimum becomes 0.
    ZeroMinimum,
};
// How the field helpers settle the numeric base and the signed bit.
enum class BaseSignRule : BYTE {
    Always,    // a supported base; signed for every base but hexadecimal, never for BCD
    OnChange,  // signed set only when area, format or base changed and the base is decimal;
               // cleared for the other bases, BCD, BIT and ASCII
    Untouched, // base and sign stay as the field has them; the limits are checked on every pass
    Unchecked, // base, sign and limits stay as the field has them
    BcdDecimal,  // the base stays, BCD takes decimal; signed for every base but hexadecimal, never for
                 // BCD; the limits are checked on every pass
};
// What the reference page does besides the address controls.
enum class PageForm : BYTE {
    Common,       // the PLC node list of a network (435/436); OK drops the tag link; a chosen format is notified
    AddressOnly,  // no node list
    Short,        // no node list, no OK action; a chosen format refreshes without a notification
    NoOkAction,   // no node list, no OK action; a chosen format is notified
};
// When the reference page tells the host the chosen area (context +24, kind flag bit 1).
enum class AreaReport : BYTE {
    None,
    OnLeave,                // on OK, Cancel and Delete
    OnLeaveOrDeactivation,  // also when the page loses activation
};
// How the setup dialog checks a node added to or changed in the node list.
enum class NodeAddressCheck : BYTE {
    NodeAddress,     // another node with the same node address refuses it (2507)
    NetworkAddress,  // the same IP address refuses it (2518); a taken node address moves up
};

// The builds the plug-ins differ in, grouped by what they serve, so a family
// author reads only the group that concerns him.

// Address text, the tables behind it and the addresses a field takes.
struct AddressVariants {
    ResetFormatRule resetDataFormat = ResetFormatRule::AreaFormatOffset;
    bool formatSearchSkipsPreferred = false;  // format search: given format, then 1 .. F
    BYTE formatNameSize = 128;                // buffer of a format name when names are compared (128 or 16)
    BYTE tagCopyLength = 0;                   // bytes a tag hands to a field; 0 = the address member's size
    WORD fallbackRdaArea = 1;                 // RDA area of a model outside the tables
    bool writeNeedsAccess = true;             // merged writes only where a numeric field may read and write
    // Merged writes keep their sizes per format: a format the area's
    // optimised reads do not take is written alone (size 0).
    bool writeFormatsAsReads = false;
    bool maskBitZero = false;                 // usage mask bit 0 from field-kind flag bit 2
    bool blanksBeforeOffset = false;          // address text: blanks may stand between the prefix and the offset
    // Address text: a byte format narrower than its element carries its byte
    // index in decimal after the separator ("D100 1"), and only a BIT address
    // reads a bit text after the offset.
    bool decimalByteSuffix = false;
    // Address text: a BIT address in a word area writes its bit as one
    // hexadecimal digit straight after the offset ("MB001003"), so the parser
    // holds the last digit back as the bit.
    bool bitDigitAfterOffset = false;
    // Address text: an ordinary (non-block) text is read in every area the
    // model lists, also in those only block addresses may use (a family whose
    // areas differ only in which fields use them); a block text keeps to the
    // areas open to block addresses.
    bool ordinaryTextsInEveryArea = false;
    // Address text: only a block text asks whether its area is open to it;
    // an ordinary text is read in every area of the table, also in those no
    // area list offers (the prefix-table family's tag-only areas).
    bool ordinaryTextsInUnlistedAreas = false;
};

// Values: signed choice, limits and the printout's format names.
struct ConversionVariants {
    SignedUnsignedRule signedUnsigned = SignedUnsignedRule::Common;
    bool floatLimits = true;                  // limit ordering treats float formats as floats
    FloatLimitRule floatLimitText = FloatLimitRule::Scaled;
    LimitOrderRule limitOrder = LimitOrderRule::TakeEdited;
    // A float field's limit pair is settled as an integer pair is: a
    // numerator or denominator still holding the integer 1 (from a format
    // before) becomes 1.0, and the ordered limits are written as text and
    // read back. Else the pair is only ordered.
    bool floatPairSettled = false;
    WORD lastPrintedFormat = 0;               // highest format id with a printed short name; 0: the format count
};

// The controller setup, its dialog and the controller string.
struct SetupVariants {
    NodeAddressCheck nodeAddressCheck = NodeAddressCheck::NodeAddress;
    BYTE rdaModeByte = 0;                     // setup byte of the reserved-area mode; 0: the family has none
    BYTE lowestBaudIndex = 0;                 // serial speeds the setup dialog offers
    BYTE highestBaudIndex = 8;
    bool controllerStringLength = true;       // the controller string export answers its length, else 0
    bool newSetupClearsRdaMode = true;        // a new controller setup starts with the reserved-area mode 0
    DWORD listedModels = 0;                   // bit m: the model list export names model m; 0: every model
    // The order in which the model list export names the models (a sorted
    // model list shows them in the order of their names); empty: by id.
    std::span<const WORD> modelOrder;
    // The most nodes the setup dialog's node list takes; a further Add shows
    // "No more than %d slaves allowed". 0: as many as there are node keys.
    WORD maxNodes = 0;
    // Setup byte of a multipoint word (check box 520, "1:N Multiple Point"):
    // the slave id and several controllers are offered only on a multipoint
    // line, and OK gives every configured controller the line's choice; 0: none.
    BYTE multipointWord = 0;
    // The reserved-area definition marks its layout with 100 in target bytes
    // 407 and 408 and keeps the model's fourth parameter byte in byte 183;
    // else all three carry the marker 129.
    bool rdaParamMarker = false;
    // Setup bytes (bit b: byte b, 3 to 31) that belong to the panel rather
    // than to one controller: OK with several controllers gives every
    // configured controller the dialog's values of them. 0: none.
    DWORD panelBytes = 0;
};

// The reference page and the field helpers it shares with the field pages.
struct PageVariants {
    BaseSignRule baseSign = BaseSignRule::Always;
    BYTE maxBitItems = 16;                    // bit index limit of the field pages (16 or 32)
    AreaReport areaReport = AreaReport::None;
    // Beside the report, kind flag bit 0 tells the host, as the page is left,
    // that the field lies in an area marked by AreaEntry::markedOnLeave.
    bool marksAreaOnLeave = false;
    PageForm form = PageForm::Common;
    // Address bytes the page keeps as it starts (it clears the rest up to the
    // host's words); 0: the address member (with the second number).
    BYTE keptAddressBytes = 0;
    bool secondNumber = false;                // the block word as a second number (405, spin 418)
    // The second number's edit, label and spin are enabled only in an area
    // whose block numbers form a range (a bank number where the area has banks).
    bool secondNumberOnlyWithBlocks = false;
    // The second number belongs to the whole address (a CPU number), not to
    // the area: an area change keeps it (within the new area's numbers).
    bool secondNumberKeptOnAreaChange = false;
    // The data-block build: the second number is the data block of this area,
    // shown in decimal with its label and spin only while the field is in it; 0: none.
    WORD dataBlockArea = 0;
    bool labels = false;                      // labels 414 and 448 shown with a controller address; area list mask bit 0
    WORD lastArea = 0;                        // highest area id the page's area list offers; 0: the area count
    // The second number is a bit: a BIT field's runs from the area's first
    // bit over 8 bits per element byte, every other format takes the first bit.
    bool bitFormatSpin = false;
    bool checksVersion = false;               // the page refuses a context of another version (string 813)
    // A second number entered outside the area's numbers takes the first
    // (the spin still wraps); else it wraps as if stepped.
    bool secondNumberResets = false;
    bool bitTextFromZero = false;             // the bit list names bit numbers from 0 (string 1000 + number)
    // The page shows no address text (a family whose addresses name a tag
    // has none the user could read back); the control is hidden.
    bool noAddressText = false;
    // The address text's control (407) is a number edit of the family's own:
    // the page neither writes the address text into it nor reads it back.
    bool addressControlIsFamilys = false;
    // The edit that shows the address text (a template of the family's own
    // may place it elsewhere).
    int addressControl = 407;
    bool refreshesAtStart = false;
    bool refreshesOnActivation = false;       // the page refreshes as it becomes the active one            // the start fills the controls (a plain refresh)
    // After the start the focus moves to `focusControl` when the context's
    // kind flags hold `focusFlag`; 0: the dialog's own focus.
    DWORD focusFlag = 0;
    int focusControl = 0;
    // The page's dialog template.
    const char* templateName = "FIELDREFPPG";
    // The offset edit, its label and its spin stay hidden in every area (the
    // offset comes from elsewhere, a bound tag).
    bool offsetHidden = false;
    // A field whose native format (the bound tag's, AddressField::NativeFormat)
    // is BIT shows no bit list and keeps its format list disabled.
    bool nativeBitLocksFormat = false;
    // The byte-boolean flag's edit (484) is filled and enabled with its range
    // but never shown: the flag comes with the address text.
    bool byteBooleanHidden = false;
    // BIT fields of this area show no bit list (their bit comes with the
    // address text); 0: none.
    WORD noBitListArea = 0;
    // ... unless the field is bound to a tag (PageHooks::boundValue), whose
    // bits the list then names.
    bool boundShowsBitList = false;
    // A bound field leaves the segment and offset controls as they were
    // (else the page disables them: the tag fixes both).
    bool boundLeavesNumbers = false;
};

struct DriverVariants {
    AddressVariants address;
    ConversionVariants conversions;
    SetupVariants setup;
    PageVariants page;
};

// The family's own controls of the setup dialog (template 500): shown after
// the framework's, read after the framework's, and commands the framework
// does not know. Null means none.
struct SetupDialogHooks {
    void (*show)(HWND dialog, PlcSetupDlgRecord& record) = nullptr;
    void (*apply)(HWND dialog, PlcSetupDlgRecord& record) = nullptr;
    bool (*command)(HWND dialog, PlcSetupDlgRecord& record, int id, int code) = nullptr;
    // One of the ids the framework leaves alone (535, 547 to 556) that is a
    // control of the family's, handed to `command` like any other; 0: none.
    int ownCommand = 0;
    // A click on an arrow of the family's spin control (message 4056), in the
    // dialog and in the dialogs nested for adding or changing a node.
    void (*spin)(HWND dialog, int id, bool up) = nullptr;
    // A node's line in the node selection dialog; default: its node address.
    void (*nodeText)(const uPLCSETUP& node, char* text, std::size_t size) = nullptr;
    // What a node's line in the setup dialog's node list shows before the tab
    // and the model name; default: its node number, two digits at least.
    void (*nodeListHead)(const uPLCSETUP& node, char* text, std::size_t size) = nullptr;
    // Whether two nodes share a network address (the NetworkAddress check);
    // default: setup bytes 3 to 6 equal.
    bool (*sameNetworkAddress)(const uPLCSETUP& first, const uPLCSETUP& second) = nullptr;
    // A node the Add button made, once it has its key and passed the checks,
    // just before it joins the list: the family stores what its nested
    // dialog (`nested`, flagged kSetupNewNode) held back for the key.
    void (*nodeAdded)(const PlcSetupDlgRecord& nested, uPLCSETUP& node) = nullptr;
};

// Routines a family with a syntax or forms of its own supplies; null means
// the framework's common routine.
struct DriverHooks {
    BOOL (*parseAddress)(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                         int blockForm) = nullptr;
    BOOL (*formatAddress)(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address,
                          int width, int blockForm) = nullptr;
    // Limits of special display forms (codes 128 and up): text to value for an
    // action, and value to text. Without them such values read 0 and write "".
    DWORD (*parseSpecialLimit)(const sDISPFORMAT& display, WORD formCode, const char* text, int action) = nullptr;
    // The family's special formats in the limit block and in recipe defaults (toImage:
    // project to image); true when the family converted the value itself.
    bool (*specialMaxMin)(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage) = nullptr;
    bool (*specialRecipe)(BYTE* image, DWORD& value, const sDISPFORMAT& display, const BYTE* pair, int code,
                          bool toImage) = nullptr;
    // Further defaults of a new controller setup, after the framework's.
    void (*modelDefaults)(uPLCSETUP& setup) = nullptr;
    // What a model brings to a setup it is set on: a new setup, and a model
    // chosen in the setup dialog (InitPlcDefaults request 3).
    void (*modelChosen)(uPLCSETUP& setup) = nullptr;
    // The family bytes 0-9 of the local protocol parameter record.
    void (*packProtocolParams)(const uPLCSETUP& setup, BYTE* record) = nullptr;
    void (*unpackProtocolParams)(const BYTE* record, uPLCSETUP& setup) = nullptr;
    void (*formatSpecialLimit)(const sDISPFORMAT& display, WORD formCode, DWORD value, char* text,
                               std::size_t size) = nullptr;
    // The family's tag file parser: reads the terminated text, appends one
    // record per tag (AppendTagRecord, which counts them) and returns the
    // current block. Without it a tag file gives no tags.
    sP32TAG* (*parseTagFile)(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block,
                             LONG& count, BYTE option) = nullptr;
    // The family's further test of a tag's area after the range test of
    // CheckTagContext (special areas, a further area class); true passes.
    bool (*checkTagArea)(WORD model, WORD area, int mask) = nullptr;
    // Where the reserved data area's first block starts, in elements of the
    // area, given the blocks' total and the start the caller asked for (the
    // address's offset moved as the layout flags say); null: the framework's rule.
    std::int64_t (*rdaStart)(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD flags) = nullptr;
    // Where the first block of a new reserved data area (the model's
    // defaults) starts, in elements of the area, given the blocks' total;
    // null: at the area's end less the total.
    std::int64_t (*rdaPreset)(WORD model, WORD area, std::int64_t total) = nullptr;
    // The same further test where a field's address is validated (areas
    // only fields of a marked kind may use); null: none.
    bool (*checkFieldArea)(WORD model, WORD area, int mask) = nullptr;
    // A format the format-area table offers in an area but one model refuses
    // there for every field; null: none.
    bool (*refusesFormat)(WORD model, WORD format, WORD area) = nullptr;
    // The setup an export was handed, before the tables answer for it: a
    // family whose ranges, availability or default areas follow setup bytes
    // sets its tables from it. Null: the tables are fixed.
    void (*takeSetup)(const uPLCSETUP& setup) = nullptr;
    // A format whose neutral data format is marked an IEEE float (sub-kind 3,
    // after the BCD mark); null: none is.
    BOOL (*isIeeeFloat)(WORD format) = nullptr;
    // A new field's address after the framework's defaults (a family that
    // searches the format or keeps the field unsigned); null: as they are.
    void (*fieldAddressDefaults)(tagFIELDREC& field, const uPLCSETUP* setup) = nullptr;
    // A model's name where its name is no string 300 + id (names read from a
    // file at run time): the model lists, the printout and the model-name
    // exports ask it; false for a model it does not know. Null: the strings.
    bool (*modelName)(WORD model, std::string& name) = nullptr;
    // A format the format-area table offers a display type in an area but
    // one model refuses to that display type alone (a numeric field of one
    // model group, while bargraphs keep it); null: none.
    bool (*refusesFieldFormat)(WORD model, WORD displayType, WORD format, WORD area) = nullptr;
};

// A number of the address that the reference page shows in an edit of its
// own with a spin and labels (a file number, an element, a sub-element, a
// bit): the family writes its text in the number's radix or by its name,
// reads a typed text through the number's check and steps it (0 up, 1 down).
// The page then leaves these controls to it.
struct PageNumberEdit {
    int edit = 0;
    int spin = 0;
    std::array<int, 2> labels{};  // 0: none
    // Whether the field's file type or area has the number (hidden when not),
    // and whether its numbers form a range (the edit and spin are disabled
    // when not). Null: always.
    bool (*shown)(const _tagDEFIELD& context, const uPLCADR& address) = nullptr;
    bool (*enabled)(const _tagDEFIELD& context, const uPLCADR& address) = nullptr;
    void (*text)(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) = nullptr;
    void (*enter)(const _tagDEFIELD& context, uPLCADR& address, const char* text) = nullptr;
    void (*step)(const _tagDEFIELD& context, uPLCADR& address, int direction) = nullptr;
    // The number brought within its check as the page settles the address
    // (on a change of area or file type, to where the new one starts).
    void (*keep)(const _tagDEFIELD& context, uPLCADR& address, bool areaChanged) = nullptr;
};

// The value of the tag a field is bound to, as the reference page counts it.
struct BoundValue {
    bool bound = false;  // false: the field has no tag's value; the area's element counts
    BYTE bytes = 0;      // the tag value's bytes; 0: a bit or a text, the element counts
    bool text = false;   // a text value offers no BIT format
};

// The family's own parts of the reference page; null means the framework's.
struct PageHooks {
    // The value of the tag the field is bound to (its native format). A bound
    // field's bit list, byte and word selectors and byte index count the
    // tag's bytes instead of the area's element, its format list offers only
    // formats that fit them, and the tag fixes its segment and offset (see
    // PageVariants::boundLeavesNumbers). Null: no field is bound.
    BoundValue (*boundValue)(const uPLCADR& address) = nullptr;
    // After the page started with a context and filled its controls.
    void (*started)(HWND page, _tagDEFIELD& context) = nullptr;
    // The page's number edits; none: the page's own offset, second number and bit list.
    std::span<const PageNumberEdit> numberEdits;
    // The string that names the offset (label 411) for a field in the area;
    // 0 or null: the template's text.
    UINT (*offsetLabel)(WORD model, WORD area) = nullptr;
    // The family's part of a refresh, after the framework's lists and before
    // the address text is shown.
    void (*refresh)(HWND page, _tagDEFIELD& context) = nullptr;
    // True for an area whose non-BIT fields keep another value in the bit
    // word (the page then leaves it alone).
    bool (*keepsBitField)(WORD area) = nullptr;
    // A node's entry in the page's PLC node list; default: its node address,
    // two digits at least.
    void (*nodeText)(const uPLCSETUP& node, char* text, std::size_t size) = nullptr;
    // A further test of an area the page offers the field (its list and the
    // area a field falls back to), after CheckTagContext.
    bool (*offersArea)(const _tagDEFIELD& context, WORD area) = nullptr;
    // The offset kept within the field's area, stepped (0 up, 1 down, other
    // none); default: SpinAreaOffset with the field's usage mask.
    std::int64_t (*offset)(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset,
                           int step) = nullptr;
    // The offset edit's text, and the stored offset read back from it (false:
    // the text names none; the page then shows the field's again). Default:
    // the offset in the area's radix.
    void (*offsetText)(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) = nullptr;
    bool (*readOffset)(const _tagDEFIELD& context, const uPLCADR& address, const char* text,
                       std::int64_t& offset) = nullptr;
    // A command or a spin click of the family's own; true when the family
    // handled it (a refresh it wants it makes itself: FillLocalDBControls).
    // `nested`: it arrived while the page handled another or refreshed.
    bool (*command)(HWND page, _tagDEFIELD& context, int id, int code, bool nested) = nullptr;
    bool (*spin)(HWND page, _tagDEFIELD& context, HWND spin, int direction) = nullptr;
    // The string id before the first area name of the model's area list;
    // default: 900 (area a is string 900 + a).
    UINT (*areaNames)(WORD model) = nullptr;
    // The string that names a format in the format list of a field in the
    // area (the line keeps the format id as its data); 0: the format's own name.
    UINT (*formatText)(const _tagDEFIELD& context, WORD area, WORD format) = nullptr;
    // The second number as the family keeps it after the page set it (typed,
    // stepped, or fitted to an area): a number the setup forces; default: as set.
    LONG (*secondNumber)(const _tagDEFIELD& context, LONG number) = nullptr;
    // Before the page starts with a context; and when it is left (OK,
    // Cancel, Delete, or it loses activation).
    void (*start)(_tagDEFIELD& context) = nullptr;
    void (*left)(HWND page, _tagDEFIELD& context) = nullptr;
};

struct DriverDescription {
    WORD protocol = 0;           // the first number of string 1
    WORD modelCount = 0;
    WORD areaCount = 0;
    WORD formatCount = 14;
    WORD defaultModel = 1;
    std::array<DWORD, 5> capability{};
    const char* familyText = "";     // head of the controller string
    const char* defaultPlcString = "";
    std::span<const ModelEntry> models;
    std::span<const AreaEntry> areas;
    std::span<const FormatEntry> formats;
    std::span<const FormatAreaEntry> formatAreas;  // (F + 1) x (A + 1), row-major by format
    std::span<const BYTE> areaAccess;              // per area: bit t, display type t may read and write
    std::span<const AreaPrefix> prefixes;
    AddressLayout addressLayout;
    FormatIds formatIds;
    DriverVariants variants;
    DriverHooks hooks;
    PageHooks pageHooks;
    SetupDialogHooks setupDialog;
    DatagramRules datagrams;  // read datagrams; none unless the family sets a marker
};

// Supplied by each plug-in.
const DriverDescription& driverDescription();

}  // namespace plc
