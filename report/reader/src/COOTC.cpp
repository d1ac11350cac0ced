// The touch-object model and its kind classes.
#include <cstring>
#include <string>

#include "TouchRecordReaderForm.h"
#include "rpproject/COOTCObject.h"
#include "rpproject/CTouchDesc.h"
#include "rpproject/PackedImageView.h"
#include "win32ui/gdi.h"

namespace tr = touchreader;
using rpproject::BlockView;

namespace {

// The values are those of the first byte of a touch record: Create switches on them and
// BuildRecord uses them as an index into the table of record lengths, so their order must not
// change.
enum Kind { kFunctionKey, kAsciiKey, kPushButton, kIlluminated, kSwitch, kLight, kGeneric };

// States of keys, buttons and lights: one in the simple styles, none from
// the transparent style on, else two.
int buttonStates(int style) {
    if (style == 0 || style == 3) return 1;
    return style >= 8 ? 0 : 2;
}

// Callers name T explicitly because its size decides how many bytes are written. A value that does
// not fit completely is dropped without notice.
template <typename T>
void put(std::vector<BYTE>& record, std::size_t offset, T value) {
    // The offset is tested first, since the unsigned subtraction would wrap round for an offset
    // past the end.
    if (offset <= record.size() && sizeof value <= record.size() - offset)
        std::memcpy(record.data() + offset, &value, sizeof value);
}

}  // namespace

// The object owns its font handle, which LoadCommon creates and replaces.
COOTC::~COOTC() {
    if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

// Gives exactly width characters, or an empty string for a width of zero or less. Alignment 1
// centres, 2 aligns right and other values align left.
CString COOTC::FitText(const CString& text, int width, int alignment) {
    if (width <= 0) return CString();
    const std::string all(static_cast<const char*>(text));
    const std::size_t w = static_cast<std::size_t>(width);
    std::string fitted;
    if (all.size() >= w) {
        // A longer text keeps its first characters (its last when right-aligned).
        fitted = alignment == 2 ? all.substr(all.size() - w) : all.substr(0, w);
    } else {
        // An odd spare blank goes to the right when centring: "AB" in a width of 5 leaves 3 spare,
        // so one blank goes before it and two after.
        const std::size_t spare = w - all.size();
        const std::size_t before = alignment == 1 ? spare / 2 : alignment == 2 ? spare : 0;
        fitted = std::string(before, ' ') + all + std::string(spare - before, ' ');
    }
    return CString(fitted.c_str());
}

// Returns 1 and the label centred over the object's columns when the panel font bit is set, else 0
// and an empty text. An empty label still returns 1, with a text of blanks only.
int COOTC::GetFixedFontLabel(CString& text) {
    text = CString();
    if (!(placement & touchreader::common::kPanelFontPlacement)) return 0;
    text = FitText(multiLabel.IsEmpty() ? CString() : multiLabel.GetLanguage(language), columns, 1);
    return 1;
}

int COOTC::GetFixedFontLabelRows() { return placement == touchreader::common::kPanelFontPlacement ? 1 : 0; }

// Sets the text colours and the four state colours for a colour or monochrome panel. Illuminated
// keys and lights get distinct second and third colours in any style, the other keys only in
// styles 0 and 3, and switches not at all. A light on a colour panel with colour1 of -1 ends with
// 8, 9, 10, 15.
void COOTC::ApplyDefaultColors(int colour1) {
    const bool simple = style == 0 || style == 3;
    const bool lit = kind == kIlluminated || kind == kLight;
    const bool plain = (kind == kFunctionKey || kind == kAsciiKey || kind == kPushButton || kind == kGeneric) && simple;
    const WORD defaultColour1 = colouredPanel ? 8 : 1;
    if (colouredPanel) {
        textColour = 0;
        textBackColour = 8;
        colour[1] = colour[2] = 8;
        colour[3] = 15;
        if (lit || plain) colour[1] = 9, colour[2] = 10;
    } else {
        textColour = 0;
        textBackColour = 1;
        colour[1] = colour[2] = 1;
        colour[3] = 0;
        if (lit) colour[1] = 0, colour[2] = 1;
        else if (plain) colour[1] = 1, colour[2] = 0;
    }
    // For colour1, -1 asks for the panel's default and -2 keeps the present first colour; other
    // values are stored as given.
    if (colour1 == -1) colour[0] = defaultColour1;
    else if (colour1 != -2) colour[0] = static_cast<WORD>(colour1);
}

void COOTCFuncKey::ResetToDefaults() {
    keyCode = 0;
    macro = 0;
}
int COOTCFuncKey::GetNumberOfStates() { return buttonStates(style); }

void COOTCPushKey::ResetToDefaults() {
    behaviour = 1;
    macro = 0;
    hasButton = false;
}
int COOTCPushKey::GetNumberOfStates() { return buttonStates(style); }

// Doubles the two states of a button to four; the counts one and zero pass through unchanged.
int COOTCIllumKey::GetNumberOfStates() {
    const int states = buttonStates(style);
    return states == 2 ? 4 : states;
}

void COOTCSwitchKey::ResetToDefaults() {
    positions = 2;
    current = 0;
    positionLabels = {};
}

// Replaces the single label with the position labels. With 20 columns and 3 positions the share is
// 6, so the labels fill 18 characters and the last FitText adds two blanks on the right.
int COOTCSwitchKey::GetFixedFontLabel(CString& text) {
    text = CString();
    if (!(placement & touchreader::common::kPanelFontPlacement)) return 0;
    // The position labels side by side, each fitted to its share of the width.
    const int share = positions > 0 ? columns / positions : 0;
    CString joined;
    // The first label is aligned left, the last right and those between are centred. The limit of
    // 4 is the number of labels held, whatever the position count says.
    for (int i = 0; i < positions && i < 4; ++i)
        joined += FitText(positionLabels[i], share, i == 0 ? 0 : i == positions - 1 ? 2 : 1);
    text = FitText(joined, columns, 0);
    return 1;
}

int COOTCSwitchKey::GetFixedFontLabelRows() { return placement & touchreader::common::kPanelFontPlacement ? 1 : 0; }

// Looks only at positions in use, so a label left over beyond the position count does not make the
// switch labelled.
int COOTCSwitchKey::HasLabel() {
    for (int i = 0; i < positions && i < 4; ++i)
        if (!positionLabels[i].IsEmpty()) return 1;
    return 0;
}

// Checked against the four label slots and not the position count, so labels may be set before the
// count is raised.
int COOTCSwitchKey::SetSwitchPositionLabel(int position, const CString& text) {
    if (position < 0 || position >= 4) return 0;
    positionLabels[position] = text;
    return 1;
}

// Unlike a label, the current position must lie within the position count; a refused value leaves
// it as it was.
int COOTCSwitchKey::SetCurrentSwitchPosition(int position) {
    if (position < 0 || position >= positions) return 0;
    current = position;
    return 1;
}

void COOTCLight::ResetToDefaults() {
    light = 0;
    hasLight = false;
}
int COOTCLight::GetNumberOfStates() { return buttonStates(style); }

// Counts four states only when a light is present; without one it behaves like a plain button.
int COOTCOldKey::GetNumberOfStates() {
    const int states = buttonStates(style);
    return states == 2 && hasLight ? 4 : states;
}

// The older key takes the defaults of the keys.
void COOTCOldKey::ApplyDefaultColors(int colour1) { COOTC::ApplyDefaultColors(colour1); }

// Copies the fields that all kinds share out of the descriptor's record. The descriptor is kept by
// pointer for BuildRecord, so it must outlive this object or at least its last BuildRecord call.
void COOTC::LoadCommon(CTouchDesc& desc, int objectLanguage) {
    const BlockView record(desc.Record());
    kind = record.byte(tr::common::kKind);
    style = record.byte(tr::common::kStyle);
    column = static_cast<LONG>(record.dword(tr::common::kColumn));
    row = static_cast<LONG>(record.dword(tr::common::kRow));
    columns = static_cast<LONG>(record.dword(tr::common::kColumns));
    rows = static_cast<LONG>(record.dword(tr::common::kRows));
    for (int i = 0; i < 4; ++i) colour[i] = record.word(tr::common::kColours + 2 * i);
    textColour = desc.GetFgColor();
    textBackColour = desc.GetBgColor();
    placement = desc.GetVertAlignment();
    alignment = desc.GetHorzAlignment();
    depth = record.word(tr::common::kDepth);
    backgroundMode = record.word(tr::common::kTextBackground);
    flags = record.byte(tr::common::kAttributes);
    label = desc.GetLabel(0);
    descriptor = &desc;
    language = objectLanguage;
    // A record too short to hold a LOGFONT leaves the font and its stored bytes untouched.
    if (record.holds(tr::common::kFont, sizeof(LOGFONT))) {
        std::memcpy(logFont.data(), record.data() + tr::common::kFont, logFont.size());
        LOGFONT made{};
        std::memcpy(&made, logFont.data(), sizeof made);
        // The terminator is forced only in the copy used to create the font; logFont keeps the
        // record's own bytes, which BuildRecord writes back unchanged.
        made.lfFaceName[sizeof made.lfFaceName - 1] = '\0';
        // Frees the handle of an earlier load, which would otherwise leak when the object is
        // loaded again.
        if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        font = CreateFontIndirect(&made);
    }
}

// Picks the class from the first record byte, then fills the shared fields and those of the kind.
// The caller owns the result, which is never null: an unknown kind yields a plain COOTC with the
// shared fields only.
std::unique_ptr<COOTC> COOTC::Create(CTouchDesc& desc, int objectLanguage) {
    std::unique_ptr<COOTC> object;
    // Without a record the kind is -1, which matches no case, so the default branch returns an
    // object with nothing loaded.
    const int recordKind = desc.HasRecord() ? desc.Record()[0] : -1;
    const auto load = [&](auto made) {
        made->LoadCommon(desc, objectLanguage);
        made->LoadKind(desc);
        object = std::move(made);
    };
    switch (recordKind) {
    case kFunctionKey: load(std::make_unique<COOTCFuncKey>()); break;
    case kAsciiKey: load(std::make_unique<COOTCAsciiKey>()); break;
    case kPushButton: load(std::make_unique<COOTCPushKey>()); break;
    case kIlluminated: load(std::make_unique<COOTCIllumKey>()); break;
    case kSwitch: load(std::make_unique<COOTCSwitchKey>()); break;
    case kLight: load(std::make_unique<COOTCLight>()); break;
    case kGeneric: load(std::make_unique<COOTCOldKey>()); break;
    default:
        object = std::make_unique<COOTC>();
        if (desc.HasRecord()) object->LoadCommon(desc, objectLanguage);
        break;
    }
    return object;
}

// Fields the object does not model stay as the descriptor's record has them.
void COOTC::BuildRecord(std::vector<BYTE>& record) {
    // Kinds beyond the length table get the general page object length.
    const std::size_t length = kind < std::size(tr::kRecordLengths) ? tr::kRecordLengths[kind] : tr::kPageObjectLength;
    // The old record serves as a base only if its kind is unchanged, because the fields after the
    // shared ones differ by kind; otherwise the record starts as zeros.
    if (descriptor && descriptor->HasRecord() && descriptor->Record()[0] == kind) record = descriptor->Record();
    else record.assign(length, 0);
    // Lengthens a short base record but never cuts a longer one. The direct writes below have no
    // bounds check of their own and rely on this minimum length.
    if (record.size() < length) record.resize(length, 0);
    record[tr::common::kKind] = kind;
    record[tr::common::kStyle] = style;
    put<LONG>(record, tr::common::kColumn, column);
    put<LONG>(record, tr::common::kRow, row);
    put<LONG>(record, tr::common::kColumns, columns);
    put<LONG>(record, tr::common::kRows, rows);
    for (int i = 0; i < 4; ++i) put<WORD>(record, tr::common::kColours + 2 * i, colour[i]);
    std::memcpy(record.data() + tr::common::kFont, logFont.data(), logFont.size());
    put<WORD>(record, tr::common::kTextColour, textColour);
    put<WORD>(record, tr::common::kTextBackColour, textBackColour);
    put<WORD>(record, tr::common::kPlacement, placement);
    put<WORD>(record, tr::common::kAlignment, alignment);
    put<WORD>(record, tr::common::kDepth, depth);
    put<WORD>(record, tr::common::kTextBackground, backgroundMode);
    record[tr::common::kAttributes] = flags;
}

void COOTCFuncKey::LoadKind(const CTouchDesc& desc) { keyCode = BlockView(desc.Record()).word(tr::key::kKeyNumber); }
void COOTCFuncKey::BuildRecord(std::vector<BYTE>& record) {
    // The base call has to come first, since it replaces the whole buffer and would wipe out a key
    // number written earlier.
    COOTC::BuildRecord(record);
    put<WORD>(record, tr::key::kKeyNumber, static_cast<WORD>(keyCode));
}

void COOTCPushKey::LoadKind(const CTouchDesc& desc) {
    behaviour = BlockView(desc.Record()).word(tr::push::kBehaviour);
    uPLCADR address{};
    // Only the existence of a button reference is kept; the address is discarded.
    hasButton = desc.GetButtonReference(address) > 0;
}
void COOTCPushKey::BuildRecord(std::vector<BYTE>& record) {
    COOTC::BuildRecord(record);
    put<WORD>(record, tr::push::kBehaviour, static_cast<WORD>(behaviour));
}

void COOTCIllumKey::LoadKind(const CTouchDesc& desc) {
    // Fills the behaviour and the button flag, to which this kind adds its light.
    COOTCPushKey::LoadKind(desc);
    uPLCADR address{};
    hasLight = desc.GetLightReference(address);
}

void COOTCSwitchKey::LoadKind(const CTouchDesc& desc) {
    SetSwitchPositions(desc.GetSwitchPositions());
    // All four labels are read, even when the switch has fewer positions.
    for (int i = 0; i < 4; ++i) positionLabels[i] = desc.GetSwitchLabel(i);
}
void COOTCSwitchKey::BuildRecord(std::vector<BYTE>& record) {
    COOTC::BuildRecord(record);
    put<WORD>(record, tr::switches::kPositions, static_cast<WORD>(positions));
}

void COOTCLight::LoadKind(const CTouchDesc& desc) {
    uPLCADR address{};
    hasLight = desc.GetLightReference(address);
}

void COOTCOldKey::LoadKind(const CTouchDesc& desc) {
    const BlockView record(desc.Record());
    SetOldKeyType(record.word(tr::generic::kKeyClass));
    keyCode = record.word(tr::generic::kKeyCode);
    secondReference = static_cast<int>(record.dword(tr::generic::kHasReference));
}
void COOTCOldKey::BuildRecord(std::vector<BYTE>& record) {
    COOTC::BuildRecord(record);
    // Class and code occupy 16 bits each, so higher bits are lost here, while the second reference
    // keeps its full 32 bits.
    put<WORD>(record, tr::generic::kKeyClass, static_cast<WORD>(keyType));
    put<WORD>(record, tr::generic::kKeyCode, static_cast<WORD>(keyCode));
    put<DWORD>(record, tr::generic::kHasReference, static_cast<DWORD>(secondReference));
}
