/*
 * Turns the copied record of one touch object into positions, sizes, numbers and display text.
 * SetRecord comes first: the record's first byte is the object's kind, and it decides which fields
 * the other methods read. SetConversionRules must precede the methods that give PLC addresses as
 * text, since these need the project and its PLC data. Labels, bitmap names and trend curves lie
 * outside the record, which holds just pointers to them. Without a record, several getters fall
 * back to member fields or fixed defaults, and others return an empty string.
 */
#include "rpproject/CTouchDesc.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "LibraryResources.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/resource.h"
#include "rpproject/CPLCData.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;

namespace {

// Fields of the reader's form of the touch records.
namespace tr = touchreader;
// The pixel rectangle, read when pixelPlacement is set; otherwise the cell fields kColumn to
// kCellHeight give the place and size.
constexpr std::size_t kLeft = tr::common::kLeft, kTop = tr::common::kTop, kWidth = tr::common::kWidth,
                      kHeight = tr::common::kHeight;
constexpr std::size_t kButtonBackground = tr::common::kBackground;
constexpr std::size_t kStyle = tr::common::kStyle;
constexpr std::size_t kColumn = tr::common::kColumn, kRow = tr::common::kRow, kCellWidth = tr::common::kColumns,
                      kCellHeight = tr::common::kRows;
// The face name is stored in the record itself, in at most 32 bytes, unlike the labels, which are
// reached through pointers.
constexpr std::size_t kFaceName = tr::common::kFaceName, kFaceNameSize = 32;
constexpr std::size_t kLabel = tr::common::kLabel;
constexpr std::size_t kFgColor = tr::common::kTextColour, kBgColor = tr::common::kTextBackColour,
                      kVertAlign = tr::common::kPlacement, kHorzAlign = tr::common::kAlignment;
constexpr std::size_t kTextBackground = tr::common::kTextBackground, kAttributes = tr::common::kAttributes;
constexpr std::size_t kBehaviour = tr::push::kBehaviour, kSwitchPositions = tr::switches::kPositions,
                      kSwitchLabels = tr::switches::kLabels;
constexpr std::size_t kKeyNumber = tr::key::kKeyNumber;
constexpr std::size_t kKeyClass = tr::generic::kKeyClass, kGenericKey = tr::generic::kKeyCode,
                      kGenericHasReference = tr::generic::kHasReference;
constexpr std::size_t kTextLines = tr::textBox::kLines, kTextLineCount = tr::textBox::kMaxLines;
constexpr std::size_t kTimePlacement = tr::timeBox::kPlacement, kTimeShow = tr::timeBox::kShown,
                      kTimeReference = tr::timeBox::kReference;
constexpr std::size_t kTrendFlags = tr::trendBuffer::kFlags, kSamplingPeriod = tr::trendBuffer::kSampling,
                      kBufferSize = tr::trendBuffer::kSize;
constexpr std::size_t kScaleNumerator = tr::trendBuffer::kNumerator, kScaleDenominator = tr::trendBuffer::kDenominator,
                      kScaleOffset = tr::trendBuffer::kOffset;
constexpr std::size_t kControlAddress = tr::trendBuffer::kControl, kClearAddress = tr::trendBuffer::kClear,
                      kStartAddress = tr::trendBuffer::kStart;
constexpr std::size_t kClearText = tr::trendBuffer::kClearText, kStartText = tr::trendBuffer::kStartText,
                      kEventAddress = tr::trendBuffer::kEvent;
constexpr std::size_t kStartSeconds = tr::trendBuffer::kStartSeconds, kBufferScope = tr::trendBuffer::kScope,
                      kControlText = tr::trendBuffer::kControlText;
constexpr std::size_t kWindowFlags = tr::trendWindow::kFlags, kInitMaxX = tr::trendWindow::kInitialMaxX,
                      kXStep = tr::trendWindow::kXStep;
constexpr std::size_t kXMinAddress = tr::trendWindow::kXMin, kXMaxAddress = tr::trendWindow::kXMax,
                      kXMinText = tr::trendWindow::kXMinText, kXMaxText = tr::trendWindow::kXMaxText;
constexpr std::size_t kInitMaxXSeconds = tr::trendWindow::kInitialMaxXSeconds,
                      kXStepSeconds = tr::trendWindow::kXStepSeconds;
// kCurves is the offset of a pointer to the curve records, which follow one another in steps of
// kCurveSize. The curve offsets below count from the start of one curve record, not of the touch
// record.
constexpr std::size_t kCurves = tr::trendWindow::kCurves, kCurveSize = tr::curve::kSize;
constexpr std::size_t kCurveFlags = tr::curve::kFlags, kCurveYMinAddress = tr::curve::kYMin,
                      kCurveYMaxAddress = tr::curve::kYMax;
constexpr std::size_t kCurveYMinText = tr::curve::kYMinText, kCurveYMaxText = tr::curve::kYMaxText;
constexpr std::size_t kMeterAddress = tr::meter::kAddress, kMeterBitmap = tr::meter::kBitmap;
constexpr std::size_t kSwitchAddresses = tr::switches::kAddresses, kSwitchAddressStride = tr::switches::kAddressStride;
// Upper limit on the length read through a pointer, so that a text without an end cannot run on
// through memory.
constexpr std::size_t kTextLimit = 1024;

// Stands in for an address text when the conversion data is not set or the object has no such
// reference.
constexpr const char* kUnknownError = "PLCAddr: Unknown error!";

// Indexed by the record's kind. Kinds 0 and 1 are blank because GetType builds their text from the
// key number.
const char* const kKindNames[] = {"",
                                  "",
                                  "Push button",
                                  "Illuminated button",
                                  "Switch button",
                                  "Button light",
                                  "Generic command button",
                                  "Trend buffer",
                                  "Trend window",
                                  "Meter instrument",
                                  "Text box",
                                  "Time box"};
const char* const kStyles[] = {"Simple round style",  "Round 3D style",   "Windows style ",
                               "Simple square style", "3D square style",  "Custom bitmap style",
                               "Windows 95 style",    "Windows 95 + custom style", "Transparent style"};
const char* const kBehaviours[] = {"Momentary,", "On", "Off", "Maintained"};
// Indexed by the low three bits of the attribute byte: 1 is blink, 2 reverse, 4 highlight. The
// value 5 is 4 + 1, hence "Highlight + Blink". The order of the entries must follow the bits.
const char* const kStaticAttributes[] = {"",          "Blink",           "Reverse",           "Blink + Reverse",
                                         "Highlight", "Highlight + Blink", "Highlight + Reverse",
                                         "Highlight + Blink + Reverse"};
// Indexed by tbShowItems, whose values also number the bits of the time box's show word.
const char* const kTimeItems[] = {"Seconds", "Minutes", "Hours", "Days", "Months", "Years"};

CString yesNo(bool set) { return set ? "Enabled" : "Disabled"; }

// Part `index` of a ';'-separated string of the library's string table.
CString resourcePart(UINT id, int index) {
    // With "a;b;c" and index 1, the loop moves start to 2, and the ';' found at 3 closes the part
    // "b".
    const CString all = rpproject::resourceText(id);
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int next = all.Find(';', start);
        // Fewer parts than asked for gives an empty string, which a caller cannot tell from a part
        // that is empty.
        if (next < 0) return CString();
        start = next + 1;
    }
    const int end = all.Find(';', start);
    // The last part has no ';' after it and runs to the end of the string.
    return end < 0 ? all.Mid(start) : all.Mid(start, end - start);
}

// The three bytes are stored seconds first, then minutes, then hours: 5, 30, 8 becomes "08:30:05".
CString clockText(const BlockView& record, std::size_t secondsOffset) {
    CString text;
    text.Format("%02d:%02d:%02d", record.byte(secondsOffset + 2), record.byte(secondsOffset + 1),
                record.byte(secondsOffset));
    return text;
}

}  // namespace

// Keeps its own copy, so the caller's bytes may go away afterwards; what the pointers inside the
// record refer to is not copied. The copy has the larger of the two sizes: 60 source bytes with a
// copySize of 80 leave 20 zero bytes at the end, room that SetFromObjectDescription can fill. Null
// or empty input with a copySize gives an all-zero record, hence kind 0.
void CTouchDesc::SetRecord(const BYTE* bytes, std::size_t size, std::size_t copySize) {
    record_.assign(std::max(size, copySize), 0);
    if (bytes && size) std::memcpy(record_.data(), bytes, size);
    touchKind = record_.empty() ? 0 : record_[0];
}

// Stores the pointers as they are, without copying what they point to, so the objects must still
// exist when an address text is asked for.
void CTouchDesc::SetConversionRules(CPLCData* plcData, CProject* project, int protocol, uPLCSETUP* setup) {
    plcData_ = plcData;
    project_ = project;
    protocol_ = protocol;
    setup_ = setup;
}

// Fills the fields the getters read from the short description at the start of the record.
// SetRecord must have run with a copySize that covers the target offsets, as the record does not
// grow here.
void CTouchDesc::SetFromObjectDescription() {
    if (!HasRecord()) return;
    const BlockView header = view();
    // All source bytes are taken into locals before the first write, because source and target are
    // the same record.
    const BYTE style = header.byte(1), byte3 = header.byte(3);
    const WORD word4 = header.word(4);
    const BYTE alignment = header.byte(31), background = header.byte(32), attributes = header.byte(33);
    const BYTE byte37 = header.byte(37), foreground = header.byte(38), backColor = header.byte(39);
    // The type of the value decides how many bytes are written, which is why bytes are widened
    // with WORD{...} for two-byte fields. A value that would pass the end of the record is dropped
    // whole.
    auto put = [this](std::size_t offset, auto value) {
        if (offset + sizeof value <= record_.size()) std::memcpy(record_.data() + offset, &value, sizeof value);
    };
    put(50, byte3);
    put(kStyle, style);
    put(52, word4);
    put(kTextBackground, WORD{background});
    put(kAttributes, attributes);
    put(kHorzAlign, WORD{alignment});
    // The description supplies no vertical alignment here, so it gets 2, the value
    // GetVertAlignment also returns without a record.
    put(kVertAlign, WORD{2});
    put(kBgColor, WORD{backColor});
    put(kFgColor, WORD{foreground});
    put(70, WORD{byte37});
}

bool CTouchDesc::IsNewVersion4Object() const {
    if (!HasRecord()) return false;
    const BYTE kind = record_[0];
    // Kind 12 is left out on purpose of the test: 10, 11 and everything from 13 up qualify.
    return kind == 10 || kind == 11 || kind >= 13;
}

// Columns and rows count from 1, so column 3 with cells 8 wide starts at x = 16. With
// pixelPlacement the record already holds pixels, and w and h are not used.
CPoint CTouchDesc::GetPosition(int w, int h) const {
    if (!HasRecord()) return CPoint(w * (leftColumn - 1), h * (topRow - 1));
    const BlockView r = view();
    if (pixelPlacement) return CPoint(static_cast<int>(r.dword(kLeft)), static_cast<int>(r.dword(kTop)));
    return CPoint(w * (static_cast<int>(r.dword(kColumn)) - 1), h * (static_cast<int>(r.dword(kRow)) - 1));
}

CSize CTouchDesc::GetSize(int w, int h) const {
    // Both edges belong to the object, hence the + 1: columns 3 to 5 with cells 8 wide make 24.
    // The record stores the number of cells instead and needs no such step.
    if (!HasRecord()) return CSize(w * (rightColumn - leftColumn + 1), h * (bottomRow - topRow + 1));
    const BlockView r = view();
    if (pixelPlacement) return CSize(static_cast<int>(r.dword(kWidth)), static_cast<int>(r.dword(kHeight)));
    return CSize(w * static_cast<int>(r.dword(kCellWidth)), h * static_cast<int>(r.dword(kCellHeight)));
}

CString CTouchDesc::GetType() const {
    if (!HasRecord()) return CString();
    const BYTE kind = record_[0];
    CString text;
    if (kind == 0) {
        // Function keys are numbered from 33, so key number 33 reads "F1".
        text.Format("F%d", static_cast<int>(view().word(kKeyNumber)) - 32);
        return "Function key " + text;
    }
    if (kind == 1) {
        text.Format("'%c'", static_cast<int>(view().word(kKeyNumber) & 0xFF));
        return "ASCII key " + text;
    }
    // Kinds past the end of the table give an empty string instead of an access outside it.
    return kind < std::size(kKindNames) ? CString(kKindNames[kind]) : CString();
}

CString CTouchDesc::GetStyle() const {
    if (!HasRecord()) return CString();
    const BYTE style = view().byte(kStyle);
    return style < std::size(kStyles) ? CString(kStyles[style]) : CString();
}

bool CTouchDesc::IsCustom() const {
    const BYTE style = view().byte(kStyle);
    // The two entries of kStyles that mention a custom bitmap.
    return style == 5 || style == 7;
}

CString CTouchDesc::IsTransparent() const { return view().word(kTextBackground) == 1 ? "Transparent" : ""; }

// The value for a transparent button is 2, whereas in the text background word IsTransparent looks
// for 1.
bool CTouchDesc::ButtonTransparency(bool asked) const {
    return HasRecord() && asked && view().byte(kButtonBackground) == 2;
}

// Narrows the word to two results: a stored 2 stays 2, and anything else, 0 included, becomes 1.
// In GDI these are the background modes OPAQUE and TRANSPARENT.
int CTouchDesc::TextTransparency() const { return view().word(kTextBackground) == 2 ? 2 : 1; }

CString CTouchDesc::GetGenericButtonFunction() const {
    if (!HasRecord()) return CString();
    switch (view().word(kKeyClass)) {
        case 1: return "ASCII key ";
        case 2: return "Function key ";
        case 3: return "Starts macro";
        default: return CString();
    }
}

// Class 3 is the one GetGenericButtonFunction calls "Starts macro". Without a record keyCode
// carries both parts: 0x0205 has the high byte 0x02, so a macro is attached, and GetMacroKey
// returns the low byte, 5.
bool CTouchDesc::IsMacroAttached() const {
    return HasRecord() ? view().word(kKeyClass) == 3 : (keyCode >> 8) == 0x02;
}

int CTouchDesc::GetMacroKey() const { return HasRecord() ? view().word(kGenericKey) : (keyCode & 0xFF); }

// Follows the pointer stored at the offset on every call, so the block it refers to must still be
// in place. A zero pointer means no text.
CString CTouchDesc::pointedText(std::size_t offset) const {
    const DWORD pointer = view().dword(offset);
    return pointer ? CString(BlockView::at(pointer).text(0, kTextLimit).c_str()) : CString();
}

CString CTouchDesc::GetLabel(int line) const {
    if (!HasRecord()) return CString();
    // A text box has a table of 4-byte pointers, one for each line; other kinds have a single
    // label and ignore the line number.
    if (record_[0] == 10) {
        if (line < 0 || static_cast<std::size_t>(line) >= kTextLineCount) return CString();
        return pointedText(kTextLines + 4 * static_cast<std::size_t>(line));
    }
    const CString label = pointedText(kLabel);
    // A first byte of 0xFF marks a label that holds no text. The empty check comes first so that
    // label[0] is not read from an empty string.
    return !label.IsEmpty() && static_cast<BYTE>(label[0]) == 0xFF ? CString() : label;
}

WORD CTouchDesc::GetFgColor() const { return view().word(kFgColor); }
WORD CTouchDesc::GetBgColor() const { return view().word(kBgColor); }
WORD CTouchDesc::GetVertAlignment() const { return HasRecord() ? view().word(kVertAlign) : 2; }
WORD CTouchDesc::GetHorzAlignment() const { return HasRecord() ? view().word(kHorzAlign) : 1; }
// The fixed font flag shares a word with the vertical alignment. GetVertAlignment returns that
// word unmasked, so 0x4002 there means alignment 2 with the fixed font.
bool CTouchDesc::IsFixedFont() const { return (view().word(kVertAlign) & 0x4000) != 0; }

CString CTouchDesc::GetFontName() const {
    if (!HasRecord()) return CString();
    if (IsFixedFont()) return "Font: Fixed Mirak font";
    CString text;
    text.Format("Font: %s", view().text(kFaceName, kFaceNameSize).c_str());
    return text;
}

CString CTouchDesc::GetBehaviour() const {
    if (!isKind(2) && !isKind(3)) return CString();
    const WORD behaviour = view().word(kBehaviour);
    // Stored values run from 1 to 4 and the table from 0, so 4 picks "Maintained". The range check
    // keeps the index inside the table.
    if (behaviour < 1 || behaviour > 4) return CString();
    CString text;
    text.Format("Behaviour: %s", kBehaviours[behaviour - 1]);
    return text;
}

// The tables hold 4-byte pointers, so index 3 lies 12 bytes into the table of the object's kind.
CString CTouchDesc::GetCustomBitmapName(int index, CProject* project) const {
    if (!HasRecord() || index < 0 || index > 64) return CString();
    const std::size_t i = 4 * static_cast<std::size_t>(index);
    switch (record_[0]) {
        case 0:
        case 1: return pointedText(tr::key::kBitmaps + i);
        case 2: return pointedText(tr::push::kBitmaps + i);
        case 3: return pointedText(tr::illuminated::kBitmaps + i);
        case 4: return pointedText(tr::switches::kBitmaps + i);
        case 5: return pointedText(tr::light::kBitmaps + i);
        case 6: {
            if (!project) return CString();
            // For generic buttons the version word of the project's touch descriptor decides: 3
            // and 4 have a pointer table in the record, and other values take one picture name
            // from the project, whatever the index.
            const WORD version = project->image().follow(projectrecord::kTouchDescriptor).word(6);
            if (version == 3 || version == 4) return pointedText(tr::generic::kBitmaps + i);
            return project->GetStringFromProject(pictureString);
        }
        // A meter has a single bitmap, so the index plays no part beyond the range check.
        case 9: return pointedText(kMeterBitmap);
        default: return CString();
    }
}

// Does not look at the kind; the result has meaning for an illuminated button's record.
// GetSwitchCustomBitmap and GetSwitchLabel likewise expect a switch.
CString CTouchDesc::GetIllumPushCustomBitmap(int index) const {
    return index < 0 || index > 64 ? CString() : pointedText(tr::illuminated::kBitmaps + 4 * static_cast<std::size_t>(index));
}

CString CTouchDesc::GetSwitchCustomBitmap(int index) const {
    return index < 0 || index > 64 ? CString() : pointedText(tr::switches::kBitmaps + 4 * static_cast<std::size_t>(index));
}

int CTouchDesc::GetSwitchPositions() const { return view().word(kSwitchPositions); }

CString CTouchDesc::GetSwitchLabel(int position) const {
    return position < 0 || position > 64 ? CString()
                                          : pointedText(kSwitchLabels + 4 * static_cast<std::size_t>(position));
}

// Copies the bytes instead of casting a pointer, since the offset need not be aligned for uPLCADR.
// If the address does not fit in the record, the result is all zeros.
uPLCADR CTouchDesc::addressAt(std::size_t offset) const {
    uPLCADR address{};
    const BlockView r = view();
    if (r.holds(offset, sizeof address)) std::memcpy(&address, r.data() + offset, sizeof address);
    return address;
}

CString CTouchDesc::addressText(const uPLCADR& address) const {
    // The conversion reads the project image, so it is refused until SetConversionRules has run
    // and the project has an attached image.
    if (!plcData_ || !project_ || !project_->image().attached()) return kUnknownError;
    // GetPLCAddress takes a non-const project pointer, whereas the image hands out const bytes.
    auto* project = reinterpret_cast<sPROJECT*>(const_cast<BYTE*>(project_->image().root().data()));
    return plcData_->GetPLCAddress(protocol_, project, setup_, address, true, 0, 0, true, project_, 0);
}

CString CTouchDesc::addressText(std::size_t offset) const { return addressText(addressAt(offset)); }

// Returns 0 with the address filled in, 1 for a generic button with no reference attached, and -1
// when the object has no button reference. The address is written just for 0, so test the result
// before using it.
int CTouchDesc::GetButtonReference(uPLCADR& address) const {
    if (!HasRecord()) return -1;
    std::size_t offset = 0;
    switch (record_[0]) {
        case 2: offset = tr::push::kButton; break;
        case 3: offset = tr::illuminated::kButton; break;
        case 6:
            if (view().dword(kGenericHasReference) != 1) return 1;
            offset = tr::generic::kButton;
            break;
        default: return -1;
    }
    address = addressAt(offset);
    return 0;
}

// An illuminated button has a light address besides its button address; a button light has the
// light alone. For other kinds the address stays untouched.
bool CTouchDesc::GetLightReference(uPLCADR& address) const {
    if (isKind(3)) address = addressAt(tr::illuminated::kLight);
    else if (isKind(5)) address = addressAt(tr::light::kLight);
    else return false;
    return true;
}

bool CTouchDesc::GetSwitchReference(uPLCADR& address, int position) const {
    if (!HasRecord() || position < 0 || position > 64) return false;
    // The addresses of the positions lie kSwitchAddressStride bytes apart.
    address = addressAt(kSwitchAddresses + kSwitchAddressStride * static_cast<std::size_t>(position));
    return true;
}

CString CTouchDesc::GetButtonReferenceStr() const {
    uPLCADR address{};
    switch (GetButtonReference(address)) {
        case 0: return addressText(address);
        case 1: return "Not attached.";
        default: return kUnknownError;
    }
}

CString CTouchDesc::GetLightReferenceStr() const {
    uPLCADR address{};
    return GetLightReference(address) ? addressText(address) : CString(kUnknownError);
}

CString CTouchDesc::GetSwitchReferenceStr(int position) const {
    uPLCADR address{};
    return GetSwitchReference(address, position) ? addressText(address) : CString(kUnknownError);
}

CString CTouchDesc::GetMeterInstrumentReferenceStr() const {
    return isKind(9) ? addressText(kMeterAddress) : CString();
}

// isAddress tells the caller whether the result is a converted PLC address or a text stored for
// the limit. It is cleared first, so early returns leave it false.
CString CTouchDesc::GetTrendReferenceStr(trReferenceType type, int curve, bool& isAddress) const {
    isAddress = false;
    if (!isKind(8)) return CString();
    const BlockView r = view();
    if (type == TR_X_AXIS_MIN || type == TR_X_AXIS_MAX) {
        const bool minimum = type == TR_X_AXIS_MIN;
        // One flag covers both ends of the X axis. For the Y axis, each curve has its own flag,
        // tested further down.
        if (r.word(kWindowFlags) & 1) {
            isAddress = true;
            return addressText(minimum ? kXMinAddress : kXMaxAddress);
        }
        return pointedText(minimum ? kXMinText : kXMaxText);
    }
    if ((type != TR_Y_AXIS_MIN && type != TR_Y_AXIS_MAX) || curve < 0) return CString();
    // The curves lie outside the record, in the block its pointer names.
    const BlockView curveRecord = r.follow(kCurves).record(static_cast<std::size_t>(curve), kCurveSize);
    if (curveRecord.empty()) return CString();
    const bool minimum = type == TR_Y_AXIS_MIN;
    if (curveRecord.word(kCurveFlags) & 1) {
        uPLCADR address{};
        // addressAt reads from the touch record alone, so an address in a curve's record is copied
        // here directly.
        std::memcpy(&address, curveRecord.data() + (minimum ? kCurveYMinAddress : kCurveYMaxAddress), sizeof address);
        isAddress = true;
        return addressText(address);
    }
    const DWORD pointer = curveRecord.dword(minimum ? kCurveYMinText : kCurveYMaxText);
    return pointer ? CString(BlockView::at(pointer).text(0, kTextLimit).c_str()) : CString();
}

CString CTouchDesc::GetTrendBufferReferenceStr(trBufferReferenceType type, bool& isAddress, bool) const {
    isAddress = false;
    if (!isKind(7)) return CString();
    const BlockView r = view();
    const WORD flags = r.word(kTrendFlags);
    CString text;
    switch (type) {
        case TRB_CONTROL_SOURCE:
            // A stored text takes precedence; the address is converted only when that text is
            // empty.
            text = pointedText(kControlText);
            if (!text.IsEmpty()) return text;
            isAddress = true;
            return addressText(kControlAddress);
        case TRB_START:
            // Bits 0x08 and 0x04 may both be set. The result then joins the clock time, part 1 of
            // the resource string, the variable and part 2. With 0x04 alone, part 0 replaces part
            // 1 as the opening words. With neither, the buffer starts with the system.
            if (flags & 0x08) text = "Start on specified time, " + clockText(r, kStartSeconds);
            if (flags & 0x04) {
                text += resourcePart(IDS_TREND_START_WHEN_VARIABLE, text.IsEmpty() ? 0 : 1);
                if (flags & 0x100) {
                    // Set although the returned text also holds the words around the address.
                    isAddress = true;
                    text += addressText(kStartAddress);
                } else {
                    text += pointedText(kStartText);
                }
                text += resourcePart(IDS_TREND_START_WHEN_VARIABLE, 2);
            }
            if (!(flags & 0x0C)) text = "On Mirak startup";
            return text;
        case TRB_CLEAR:
            // Bits 0x10 and 0x20 form one field of four cases. Both together mean that a variable
            // clears the buffer, and 0x200 then tells an address from a text.
            switch (flags & 0x30) {
                case 0x30:
                    if (flags & 0x200) {
                        isAddress = true;
                        return addressText(kClearAddress);
                    }
                    return pointedText(kClearText);
                case 0x10: return "On Mirak startup";
                case 0x20: return "When buffer is full";
                default: return "No automatic clear";
            }
        case TRB_STOP: return (flags & 0x40) ? "When buffer is full" : "Never (fill cyclically)";
        case TRB_SAMPLING:
            // The event bit is tested first, so it wins when 0x01 and 0x02 are both set.
            if (flags & 0x01) {
                isAddress = true;
                return "Event driven" + addressText(kEventAddress);
            }
            if (flags & 0x02) return "Sampled on PLC";
            text.Format("Cyclical, each %d seconds", r.word(kSamplingPeriod));
            return text;
    }
    return CString();
}

// The scroll type sits above the low three bits of the flags: 0 to 7 is cyclical, 8 to 15 event
// driven, 16 and up sampled on the PLC. A flag word of 9 gives 9 / 8 = 1, event driven. For other
// kinds of object the text is left as it was.
trScrollType CTouchDesc::GetScrollType(CString& text) const {
    if (!isKind(8)) return TR_SCROLL_SAMPLED_ON_PLC;
    const WORD scroll = view().word(kWindowFlags);
    if (scroll < 8) {
        text = "Cyclical";
        return TR_SCROLL_CYCLICAL;
    }
    if (scroll / 8 == 1) {
        text = "Event driven";
        return TR_SCROLL_EVENT_DRIVEN;
    }
    text = "Sampled on PLC";
    return TR_SCROLL_SAMPLED_ON_PLC;
}

CString CTouchDesc::GetInitMaxXValue() const {
    if (!isKind(8)) return CString();
    const BlockView r = view();
    // A cyclical window has a time axis, so its value is a clock time; the other scroll types use
    // a plain number. GetXStepValue makes the same choice.
    if (r.word(kWindowFlags) / 8 == 0) return clockText(r, kInitMaxXSeconds);
    CString text;
    text.Format("%d", static_cast<int>(r.dword(kInitMaxX)));
    return text;
}

CString CTouchDesc::GetXStepValue() const {
    if (!isKind(8)) return CString();
    const BlockView r = view();
    if (r.word(kWindowFlags) / 8 == 0) return clockText(r, kXStepSeconds);
    CString text;
    text.Format("%d", r.word(kXStep));
    return text;
}

CString CTouchDesc::getTrendBufferType() const {
    return view().dword(kBufferScope) == 1 ? "This page only." : "All pages.";
}

unsigned CTouchDesc::getTrendBufferSize() const { return view().dword(kBufferSize); }

CString CTouchDesc::getScalingRule() const {
    const BlockView r = view();
    CString text;
    // The casts to int keep the sign: an offset stored as 0xFFFFFFFB prints as -5.
    text.Format("%d / %d * x + %d", static_cast<int>(r.dword(kScaleNumerator)),
                static_cast<int>(r.dword(kScaleDenominator)), static_cast<int>(r.dword(kScaleOffset)));
    return text;
}

CString CTouchDesc::GetCycleRefreshState() const {
    if (!HasRecord()) return CString();
    // Bit 3 of the byte whose low three bits are the static attributes: 0x0D means refresh enabled
    // together with entry 5, "Highlight + Blink".
    return (view().byte(kAttributes) & 0x08) ? "Cyclic refresh enabled" : "Cyclic refresh disabled";
}

bool CTouchDesc::IsStaticAttributes() const { return (view().byte(kAttributes) & 0x07) != 0; }
CString CTouchDesc::GetStaticAttributes() const { return kStaticAttributes[view().byte(kAttributes) & 0x07]; }
// This and the next two read the member attributes, not the record. Its bits are ordered
// differently from the record's: 0x01 is reverse, 0x02 highlight and 0x04 blink.
CString CTouchDesc::IsBlinked() const { return yesNo(attributes & 0x04); }
CString CTouchDesc::IsReverse() const { return yesNo(attributes & 0x01); }
CString CTouchDesc::IsHighlight() const { return yesNo(attributes & 0x02); }

CString CTouchDesc::GetTimeBoxAMPM() const {
    if (!isKind(11)) return CString();
    // Bit 6 of the show word, just above the six bits for seconds to years that GetTimeBoxShow
    // tests.
    return (view().word(kTimeShow) & 0x40) ? "Used (0-12 AM/PM)" : "Not used (0-24)";
}

CString CTouchDesc::GetTimeBoxShow(tbShowItems item) const {
    if (!isKind(11) || item < TB_SECONDS || item > TB_YEARS) return CString();
    // The item serves as bit number and as table index, so the enum must keep the order of
    // kTimeItems: "Hours" is entry 2 and bit 0x04.
    return (view().word(kTimeShow) & (1u << item)) ? kTimeItems[item] : "";
}

CString CTouchDesc::GetTimeBoxPlacement() const {
    if (!isKind(11)) return CString();
    const DWORD placement = view().dword(kTimePlacement);
    // Placements 0 to 3 have their own part of the resource string; any larger value takes part 4.
    // The comparison is made on the unsigned value, so a huge one cannot turn into a negative
    // index.
    return resourcePart(IDS_TIME_BOX_PLACEMENTS, placement <= 3 ? static_cast<int>(placement) : 4);
}

CString CTouchDesc::GetTimeBoxRef() const {
    if (!isKind(11)) return CString();
    const CString reference = pointedText(kTimeReference);
    return reference.IsEmpty() ? CString("Reference not defined") : reference;
}
