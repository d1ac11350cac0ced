/*
 * Models a touch button that sends a function key, an ASCII character or a key macro and may carry
 * a lamp bound to a PLC field. One packed record holds its settings together with the heap texts
 * and picture handles of each state, so copying, storing and destroying the button all come down
 * to duplicating or freeing the blocks in that record. The lamp reference works directly on the
 * lamp part of the same record and is reloaded whenever that part is overwritten. Macros live in a
 * key list outside the button; the record keeps just the key code, and the list is searched with
 * the user base bits added. Archive reading, record loading and the import of old keys all fill
 * this one record.
 */
#include "model/touch/OldTouchCellData.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "StringFolder.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "model/macros/MacroKeyDataVector.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/TagServices.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/TrendResource.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_SERIAL(COldTouchCellData, CTouchCellData, 0)

namespace {

constexpr int kButtonUsage = 5;
constexpr UINT kOffString = 9551;
constexpr UINT kOnString = 9552;
// GetStateNames lists the strings in this order, so a string's position is the number of the state
// it names. Sorting the ids would give states the wrong names.
constexpr UINT kLightStateStrings[] = {9558, 9556, 9557, 9555};
constexpr UINT kFunctionKeyFormat = 9040;
constexpr WORD kFirstFunctionKey = 33;
constexpr WORD kLastFunctionKey = 68;
// Key codes from this value up are refused for macros, so 254 is the highest code a button can be
// given.
constexpr int kFirstUnusableKeyCode = 255;
constexpr BYTE kTransparentStyle = 8;
constexpr WORD kWin95Attribute = 0x1000;
constexpr std::size_t kOldEventTable = 8;
// Old macro parts larger than this are damaged, not read.
constexpr LONG kLargestOldMacro = 0x100000;
constexpr const char* kMacroCopyError = " Error in Copy/Paste of Macro Key";

// Byte offsets of the four per-state arrays. With them a single loop can treat the texts and both
// kinds of names alike through Slot.
constexpr std::size_t kStateTexts = offsetof(sOLDTOUCHREC, stateTexts);
constexpr std::size_t kPictureNames = offsetof(sOLDTOUCHREC, pictureNames);
constexpr std::size_t kAltPictureNames = offsetof(sOLDTOUCHREC, altPictureNames);
constexpr std::size_t kPictures = offsetof(sOLDTOUCHREC, pictures);

// Finds the slot by byte arithmetic, so the state must have been checked by the caller: state 1
// lies sizeof(VADDR) bytes past the start of the array. The result is a byte pointer that goes
// through LoadAddress and StoreAddress, not one to read as a VADDR directly.
BYTE* Slot(sOLDTOUCHREC& record, std::size_t array, int state) {
    return reinterpret_cast<BYTE*>(&record) + array + static_cast<std::size_t>(state) * sizeof(VADDR);
}
const BYTE* Slot(const sOLDTOUCHREC& record, std::size_t array, int state) {
    return reinterpret_cast<const BYTE*>(&record) + array + static_cast<std::size_t>(state) * sizeof(VADDR);
}
bool IsState(int state) { return state >= 0 && state < OLDTOUCHREC_STATES; }

void ShowKeyLimit() {
    MessageBox(nullptr, model::LoadModelString(IDS_TOUCH_KEY_LIMIT).c_str(), nullptr, MB_OK | MB_ICONWARNING);
}

// A negative index from the palette becomes 0, since the cast to BYTE would otherwise turn -1 into
// 255.
BYTE IndexOf(LONG colour, int mode) {
    return static_cast<BYTE>(std::max(0, model::CurrentPanelPalette().GetPaletteIndex(colour, mode)));
}

// A project text by its number; empty for none.
std::string ProjectText(WORD number, sPROJECT* project) {
    if (!project || number == 0) return {};
    char text[260] = {};
    // A number that can't be resolved gives the same empty text as number 0, so callers test for
    // emptiness alone.
    if (!RemoveString(number, project, text, sizeof text, FALSE)) return {};
    return text;
}

// The name element of a bitmap of the table and the first use's attribute.
struct TableBitmap {
    bool found = false;
    bool win95 = false;
    std::string text;
};

TableBitmap FindBitmap(const sBITMAPTABLE* table, const std::string& name) {
    TableBitmap result;
    if (!table || name.empty()) return result;
    int bitmapIndex = -1;
    const int index = model::FindNameInGroupedTable(*table, name, bitmapIndex);
    // The index is used below on the raw placement array, so it is checked against the table's own
    // count as well as for "not found".
    if (index < 0 || index >= table->placementCount) return result;
    const auto names = win32::resolve(table->placements, std::size_t{table->placementCount} * sizeof(sBMPPLACEMENT));
    if (names.empty()) return result;
    const auto& element = reinterpret_cast<const sBMPPLACEMENT*>(names.data())[index];
    result.found = true;
    // The text is measured with strnlen because a name that fills the whole field has no
    // terminating zero.
    result.text.assign(element.text, strnlen(element.text, sizeof element.text));
    // Just the first use decides the attribute. An element without uses, or with uses that don't
    // resolve, keeps win95 false but still counts as found.
    if (element.useCount > 0)
        if (const auto uses = win32::resolve(element.uses, sizeof(sBMPUSE)); !uses.empty())
            result.win95 = (reinterpret_cast<const sBMPUSE*>(uses.data())->attribute & kWin95Attribute) != 0;
    return result;
}

// A key macro from the older table of eight event blocks: each block is a
// length word and the bytes of the event's macro.
std::unique_ptr<CMacroKeyData> KeyFromOldTable(const std::array<std::vector<BYTE>, kOldEventTable>& table) {
    // The position in the table is the event type. Empty blocks are skipped, as are events for
    // which the key has no primitive list. A block that fails to load throws, and the half-filled
    // key is then freed by its unique_ptr.
    auto key = std::make_unique<CMacroKeyData>();
    for (std::size_t eventType = 0; eventType < table.size(); ++eventType) {
        if (table[eventType].empty()) continue;
        CPrimitiveDataVector* macro = key->GetPrimitiveList(static_cast<int>(eventType));
        if (macro && !macro->LoadFromBlock(table[eventType]))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    return key;
}

// Low byte first: the bytes 34 12 (hex) give 0x1234. There is no bounds check, so the caller must
// make sure that at + 1 is still inside the span.
WORD ReadWord(std::span<const BYTE> bytes, std::size_t at) {
    return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

COldTouchCellData::COldTouchCellData() {
    SetVersion(kVersion);
    InitButtonRecord(record_);
    // The reference keeps a pointer into this object's own record, so it must be attached before
    // its defaults are set, and it must never be left pointing at another button's lamp.
    reference_.SetFieldRecord(&record_.lamp);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.lamp);
}

// The default constructor runs first because CopyFrom releases whatever the slots hold before
// filling them; they must already be in a defined state by then.
COldTouchCellData::COldTouchCellData(const COldTouchCellData& other) : COldTouchCellData() {
    CopyFrom(other);
    constructed_ = 0;
}

COldTouchCellData::~COldTouchCellData() { FreeRecord(record_); }

void COldTouchCellData::InitButtonRecord(sOLDTOUCHREC& r) {
    InitTouchRecord(r.touch);
    r.touch.head.type = model::kTouchGenericButton;
    r.long289 = r.long293 = 0;
    r.action = OLDTOUCH_ACTION_FUNCTION;
    r.keyCode = 0;
    // New buttons of the picture styles take the application's default
    // light value, which is off until the options say otherwise.
    r.light = 0;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    WORD colourB = 1, button2 = 1, button1 = 0;
    // Picks the start colours by what the panel can show. Without colour they stay 1, 1 and 0.
    // With 8 bits or more and 256-colour objects they are 255 and 182, with exactly 3 bits 2 and
    // 5, and otherwise 15 and 8. An 8-bit panel without 256-colour objects therefore also gets 15
    // and 8.
    if (panel.HasColour()) {
        if (panel.Has256ColourObjects() && panel.ColourBits() >= 8)
            colourB = 255, button2 = button1 = 182;
        else if (panel.ColourBits() == 3)
            colourB = 2, button2 = button1 = 5;
        else
            colourB = 15, button2 = button1 = 8;
    }
    r.touch.colourB = colourB;
    r.touch.buttonColour2 = button2;
    r.touch.buttonColour1 = button1;
    r.touch.head.drawingLevel = 7;
}

// Texts and names are heap blocks while pictures are global handles, so each kind has its own
// release call. Every slot is set to zero after its release, which makes a second call on the same
// record harmless and lets the record be filled again.
void COldTouchCellData::FreeRecord(sOLDTOUCHREC& r) {
    model::FreeTouchTextBuffer(r.touch);
    for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
        for (std::size_t array : {kStateTexts, kPictureNames, kAltPictureNames}) {
            win32::heapFree(model::LoadAddress(Slot(r, array, state)));
            model::StoreAddress(Slot(r, array, state), 0);
        }
        if (const HGLOBAL dib = model::LoadAddress(Slot(r, kPictures, state))) GlobalFree(dib);
        model::StoreAddress(Slot(r, kPictures, state), 0);
    }
}

void COldTouchCellData::SetDefaults() {
    CObDataChunk::SetDefaults();
    InitButtonRecord(record_);
    reference_.SetFieldRecord(&record_.lamp);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.lamp);
}

void COldTouchCellData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    const auto* button = dynamic_cast<const COldTouchCellData*>(&other);
    // A source of another class gives just what the base class copies. Copying a button onto
    // itself ends here too, before its own blocks are touched.
    if (!button || button == this) return;
    CopyCommonFromRecord(button->record_.touch);
    // The list itself is shared, not copied. With the same key code and the same list, the copy
    // finds the very macro the source uses until SetKeyMacro replaces it.
    keyList_ = button->keyList_;
}

void COldTouchCellData::CopyCommonFromRecord(const sTOUCHREC& source) {
    CTouchCellData::CopyCommonFromRecord(source);
    // The type in the header is what permits the cast below: a source marked as a generic button
    // must really be the front part of a full sOLDTOUCHREC, because the code reads beyond the
    // common part.
    if (source.head.type != model::kTouchGenericButton) return;
    const auto& button = reinterpret_cast<const sOLDTOUCHREC&>(source);
    if (&button == &record_) return;
    record_.long289 = button.long289;
    record_.long293 = button.long293;
    record_.action = button.action;
    record_.keyCode = button.keyCode;
    record_.light = button.light;
    // Older projects: a push-button style with a lamp takes its light
    // colour from the source's background word.
    if (model::CurrentEditorState().OpeningSecondFileType() && record_.touch.style == 2 && button.light == 1)
        record_.touch.head.colour2 = static_cast<BYTE>(button.touch.background);
    record_.lamp = button.lamp;
    // The assignment above copies the lamp bit by bit, including block addresses that belong to
    // the source. They are cleared before the reference loads from the record, so that two buttons
    // don't hold the same blocks.
    model::ClearFieldRecordBlocks(record_.lamp);
    reference_.LoadFromPageRecord(&record_.lamp, nullptr, nullptr);
    if (model::HasNoAddress(record_.lamp)) {
        reference_.SetDefaults();
        model::SetTouchVariableDefaults(record_.lamp);
    }
    // Each setter makes its own copy of what it is given and releases the old block, so the source
    // keeps ownership of its texts and pictures.
    for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
        SetStateText(state, HeapText(model::LoadAddress(Slot(button, kStateTexts, state))));
        SetPictureName(state, HeapText(model::LoadAddress(Slot(button, kPictureNames, state))));
        SetAltPictureName(state, HeapText(model::LoadAddress(Slot(button, kAltPictureNames, state))));
        SetStateDib(state, model::LoadAddress(Slot(button, kPictures, state)));
    }
}

void COldTouchCellData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sOLDTOUCHREC&>(target);
    // This first copies the addresses as they stand; each one is then replaced by a duplicate, so
    // the target owns all its blocks. Whatever the target pointed to before is overwritten without
    // being freed, which is why StoreObjectRecord calls FreeRecord first.
    std::memcpy(&out, &record_, sizeof out);
    out.touch.text = model::DuplicateHeapText(record_.touch.text);
    for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
        for (std::size_t array : {kStateTexts, kPictureNames, kAltPictureNames})
            model::StoreAddress(Slot(out, array, state),
                                model::DuplicateHeapText(model::LoadAddress(Slot(record_, array, state))));
        const HGLOBAL dib = GetStateDib(state);
        model::StoreAddress(Slot(out, kPictures, state), dib ? model::CopyDibHandle(dib) : 0);
    }
}

void COldTouchCellData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    // The state bitmaps are looked up in the project's table, so a record loaded without a project
    // keeps what the base class gave it.
    if (project) ResolveStateBitmaps(project->bitmapTable);
}

void COldTouchCellData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    // An image too small for the full record is left untouched; not even the common part is
    // written. A large enough image must hold zeros or a valid record, since the addresses found
    // in it are freed.
    if (image.size() < sizeof(sOLDTOUCHREC)) return;
    // A record handed in may already hold a copy (the page list writes one
    // first); its blocks go before the new ones are written.
    FreeRecord(*reinterpret_cast<sOLDTOUCHREC*>(image.data()));
    CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

bool COldTouchCellData::IsSameAs(const CTouchCellData& other) const {
    if (!CTouchCellData::IsSameAs(other)) return false;
    const auto* button = dynamic_cast<const COldTouchCellData*>(&other);
    // Beyond the base class comparison just the light value counts here. Key code, action and
    // macro have no part in the result.
    return button && button->record_.light == record_.light;
}

LONG COldTouchCellData::GetAttribute() const {
    const CMacroKeyData* macro = const_cast<COldTouchCellData*>(this)->GetKeyMacro();
    return macro ? macro->GetAttribute() : 0;
}

// Styles 0 and 3 show a single state, unless the panel disables two-colour touch pictures; then
// the full state count applies to them as well.
int COldTouchCellData::GetShownStateCount() const {
    const BYTE style = record_.touch.head.subKind;
    if (!model::CurrentPanelDescription().DisablesTwoColourTouchPictures() && (style == 0 || style == 3)) return 1;
    return GetStateCount();
}

void COldTouchCellData::GetStateNames(std::vector<std::string>& names) const {
    // With a light value there are four names, otherwise just off and on. The names are appended,
    // so entries already in the list stay.
    if (record_.light) {
        for (UINT id : kLightStateStrings) names.push_back(model::LoadModelString(id));
        return;
    }
    names.push_back(model::LoadModelString(kOffString));
    names.push_back(model::LoadModelString(kOnString));
}

std::string COldTouchCellData::GetPictureName(int state) const {
    return IsState(state) ? HeapText(model::LoadAddress(Slot(record_, kPictureNames, state))) : std::string{};
}

std::string COldTouchCellData::GetAltPictureName(int state) const {
    return IsState(state) ? HeapText(model::LoadAddress(Slot(record_, kAltPictureNames, state))) : std::string{};
}

std::string COldTouchCellData::GetStateText(int state) const {
    return IsState(state) ? HeapText(model::LoadAddress(Slot(record_, kStateTexts, state))) : std::string{};
}

void COldTouchCellData::SetPictureName(int state, const std::string& name) {
    if (!IsState(state)) return;
    win32::heapFree(model::LoadAddress(Slot(record_, kPictureNames, state)));
    model::StoreAddress(Slot(record_, kPictureNames, state), name.empty() ? 0 : HeapCopy(name));
}

void COldTouchCellData::SetAltPictureName(int state, const std::string& name) {
    if (!IsState(state)) return;
    win32::heapFree(model::LoadAddress(Slot(record_, kAltPictureNames, state)));
    model::StoreAddress(Slot(record_, kAltPictureNames, state), name.empty() ? 0 : HeapCopy(name));
}

void COldTouchCellData::SetStateText(int state, const std::string& text) {
    if (!IsState(state)) return;
    win32::heapFree(model::LoadAddress(Slot(record_, kStateTexts, state)));
    model::StoreAddress(Slot(record_, kStateTexts, state), text.empty() ? 0 : HeapCopy(text));
}

void COldTouchCellData::SetStateDib(int state, HGLOBAL dib) {
    if (!IsState(state)) return;
    // The copy is made before the old picture is released, so passing in the handle already held
    // by this slot works.
    const HGLOBAL copy = dib ? model::CopyDibHandle(dib) : 0;
    if (const HGLOBAL old = model::LoadAddress(Slot(record_, kPictures, state))) GlobalFree(old);
    model::StoreAddress(Slot(record_, kPictures, state), copy);
}

HGLOBAL COldTouchCellData::GetStateDibHandle(int state) const {
    return IsState(state) ? model::LoadAddress(Slot(record_, kPictures, state)) : 0;
}

// Takes pictures from the table by alternative name. A state is skipped, and keeps its present
// picture, if it has no such name, if the name isn't in the table, or if the bitmap index lies
// outside the resolved entries. On success the button gets its own copy of the picture, and the
// name becomes its picture name too.
void COldTouchCellData::ResolveStateBitmapsByAltName(const sBITMAPTABLE& table) {
    const auto entries = win32::resolve(table.bitmaps, std::size_t{table.bitmapCount} * sizeof(sBITMAPENTRY));
    for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
        const std::string name = GetAltPictureName(state);
        int bitmapIndex = -1;
        if (name.empty() || model::FindNameInGroupedTable(table, name, bitmapIndex) < 0) continue;
        if (bitmapIndex < 0 || static_cast<std::size_t>(bitmapIndex + 1) * sizeof(sBITMAPENTRY) > entries.size())
            continue;
        const auto& entry = reinterpret_cast<const sBITMAPENTRY*>(entries.data())[bitmapIndex];
        CBitmapData* bitmap = GetStateBitmap(state);
        bitmap->FreeDib();
        bitmap->SetDibHandle(entry.dib ? model::CopyDibHandle(entry.dib) : 0);
        SetPictureName(state, name);
    }
}

CMacroKeyData* COldTouchCellData::GetKeyMacro() {
    if (record_.action != OLDTOUCH_ACTION_MACRO || !keyList_) return nullptr;
    // The record stores the code without the user base bits, while the list files its keys with
    // them. Every lookup and every insertion has to add them.
    return keyList_->FindKey(static_cast<WORD>(record_.keyCode | KEY_CODE_USER_BASE), TRUE);
}

// Unlike GetKeyMacro this needs no key list: it gives the code even if no macro is filed under it,
// and 0 for buttons with another action.
WORD COldTouchCellData::GetStartedKeyMacroCode() const {
    return record_.action == OLDTOUCH_ACTION_MACRO ? static_cast<WORD>(record_.keyCode | KEY_CODE_USER_BASE) : 0;
}

void COldTouchCellData::SetKeyMacro(const CMacroKeyData* macro) {
    if (!macro || !keyList_) return;
    // A button that already has the macro action keeps its key code and the attribute of its old
    // macro; just the contents change. The attribute is read before RemoveKey, and the old key is
    // removed before the new one is appended, so that the code isn't in the list twice.
    if (record_.action == OLDTOUCH_ACTION_MACRO) {
        std::unique_ptr<CMacroKeyData> copy(macro->Clone());
        copy->SetKeyCode(static_cast<WORD>(record_.keyCode | KEY_CODE_USER_BASE));
        CMacroKeyData* old = GetKeyMacro();
        copy->SetAttribute(old ? old->GetAttribute() : 0);
        if (old) keyList_->RemoveKey(copy->GetKeyCode());
        keyList_->Append(copy.release());
        return;
    }
    // The button takes the macro action only with a key code of its own.
    const int code = keyList_->GetNextUserKeyCode();
    // Checked before anything is changed, so at the key limit the button keeps its former action
    // and key code.
    if (code >= kFirstUnusableKeyCode) {
        ShowKeyLimit();
        return;
    }
    record_.action = OLDTOUCH_ACTION_MACRO;
    std::unique_ptr<CMacroKeyData> copy(macro->Clone());
    copy->SetKeyCode(static_cast<WORD>(code | KEY_CODE_USER_BASE));
    keyList_->Append(copy.release());
    record_.keyCode = static_cast<WORD>(code);
}

std::string COldTouchCellData::GetKeyName() const {
    const WORD code = record_.keyCode;
    if (code == 0) return {};
    if (record_.action == OLDTOUCH_ACTION_ASCII) return std::string(1, static_cast<char>(code & 0xFF));
    if (record_.action != OLDTOUCH_ACTION_FUNCTION) return {};
    // Codes 33 to 68 are named by number, counted from 1: code 33 gives 1 and code 68 gives 36.
    // Other codes go through the panel's key names, where 0xFFFF means there is no name.
    if (code >= kFirstFunctionKey && code <= kLastFunctionKey) {
        char text[32];
        std::snprintf(text, sizeof text, model::LoadModelString(kFunctionKeyFormat).c_str(), code - 32);
        return text;
    }
    const UINT id = model::GetPanelKeyNameId(code);
    return id == 0xFFFF ? std::string{} : model::LoadModelString(id);
}

void COldTouchCellData::ImportOldKey(const sOLDKEYENTRY& key, std::span<const sOLDTOUCHAREA> areas,
                                     const sBITMAPTABLE* table, sPROJECT* project) {
    sTOUCHREC& touch = record_.touch;
    // Old keys count cells from 1 and include the last cell, while the button counts from 0. A key
    // from column 3 to column 5 becomes column 2 with a width of 3.
    const LONG column = key.firstColumn - 1, row = key.firstRow - 1;
    SetPositionInCells({column, row});
    SetSizeInCells({key.lastColumn - key.firstColumn + 1, key.lastRow - key.firstRow + 1});
    record_.keyCode = key.keyCode;
    // Just the low four bits select the action. For values other than 0 to 2 the button keeps the
    // action it had.
    switch (key.kind & 0x0F) {
    case 0: record_.action = OLDTOUCH_ACTION_FUNCTION; break;
    case 1: record_.action = OLDTOUCH_ACTION_ASCII; break;
    case 2: record_.action = OLDTOUCH_ACTION_MACRO; break;
    default: break;
    }
    touch.head.type = model::kTouchGenericButton;
    // Replaces the low three bits with those of the key and keeps the upper five: flags 0xF8 with
    // attributes 0x05 give 0xFD.
    touch.head.colourFlags = static_cast<BYTE>((touch.head.colourFlags & ~0x07) | (key.attributes & 0x07));

    // A lamp of the page's touch areas at the key's first cell.
    const bool lamp = std::any_of(areas.begin(), areas.end(), [&](const sOLDTOUCHAREA& area) {
        return area.kind == 6 && area.column == column && area.row == row;
    });
    if (lamp) record_.light = 1;

    bool win95 = false, picture = false, done = false;
    // The value 0xFFFF in the second text number means the key has no bitmap names at all, so the
    // first number isn't looked at either.
    if (key.secondBitmapText != 0xFFFF) {
        const std::string first = ProjectText(key.firstBitmapText, project);
        const TableBitmap bitmap = FindBitmap(table, first);
        // A bitmap of the table without a text marks the name as having none.
        const bool noText = bitmap.found && bitmap.text.empty();
        if (bitmap.found) {
            win95 = bitmap.win95;
            if (!noText) SetText(0, bitmap.text);
        }
        // A name starting with '#' normally stands for a text button, even when the table doesn't
        // know it. If the table has the name but without a text, it is handled as a picture name
        // like any other.
        if (!first.empty() && first[0] == '#' && !noText) {
            touch.style = touch.head.subKind = picture ? 7 : 6;
            done = true;
        } else if (!first.empty()) {
            SetAltPictureName(0, first);
            picture = true;
            const std::string second = ProjectText(key.secondBitmapText, project);
            if (!second.empty() && !(second[0] == '#' && !noText)) SetAltPictureName(1, second);
        }
    }
    if (!done) {
        // Reached by picture keys and by keys without a bitmap name. A picture gives style 7 with
        // the win95 attribute and 5 without it; a key with no name at all ends up with the
        // transparent style.
        const BYTE style = win95 ? (picture ? 7 : 6) : (picture ? 5 : kTransparentStyle);
        touch.style = touch.head.subKind = style;
    }
    if (model::CurrentPanelDescription().HasColour()) {
        touch.head.colour1 = 0;
        if (record_.light) {
            touch.head.buttonColour1 = 10;
            touch.head.buttonColour2 = 9;
        }
    }
    touch.textBackground = TOUCHREC_TEXT_TRANSPARENT;
    std::memset(touch.logFont, 0, sizeof touch.logFont);
    // The buffer is laid out as a Windows LOGFONT: height at byte 0, weight at byte 16 and face
    // name at byte 28. The negative height asks for a character height of 16 units, and 700 is
    // bold.
    const LONG height = -16, weight = 700;
    std::memcpy(touch.logFont, &height, sizeof height);
    std::memcpy(touch.logFont + 16, &weight, sizeof weight);
    std::strcpy(reinterpret_cast<char*>(touch.logFont + 28), "MS Sans Serif");
}

BOOL COldTouchCellData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                          bool showMessage) {
    // Read before the base class call, which may change the palette kind. The colours below are
    // chosen anew just for a change from monochrome to another palette; between two colour
    // palettes the base class result stands.
    const BYTE oldMode = record_.touch.head.paletteKind;
    if (!CTouchCellData::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = record_.touch.head.paletteKind;
    if (oldMode != model::kPaletteMonochrome || newMode == oldMode) return TRUE;
    // Colours in the order blue, green, red from the high byte down, with 2 in the top byte as
    // PALETTERGB sets it. So 0x20000FF is pure red.
    constexpr LONG kWhite = 0x2FFFFFF, kRed = 0x20000FF, kGreen = 0x200FF00, kLightGrey = 0x2C0C0C0,
                   kGrey = 0x2A0A0A0, kDarkGrey = 0x2404040;
    sOBHDR& head = record_.touch.head;
    const BYTE style = record_.touch.style;
    const bool twoColour = style == 0 || style == 3;
    const bool framed = style == 1 || style == 2 || (style >= 4 && style <= 7);
    const bool eight = newMode == model::kPalette8Colours;
    if (twoColour) {
        head.colour2 = IndexOf(kWhite, newMode);
        head.buttonColour2 = IndexOf(eight ? kGrey : kRed, newMode);
        head.buttonColour1 = IndexOf(eight ? kGrey : kGreen, newMode);
    } else if (framed) {
        head.colour2 = IndexOf(kWhite, newMode);
        head.buttonColour1 = head.buttonColour2 = IndexOf(eight ? kGrey : kLightGrey, newMode);
        head.colour4 = IndexOf(kWhite, newMode);
        record_.touch.colourA = IndexOf(kWhite, newMode);
    }
    // Must come after the style colours, because a lit button overrides them. For style 0 with a
    // light on a palette other than the 8-colour one, colour2 is first white and ends as light
    // grey.
    if (record_.light) {
        head.colour2 = IndexOf(eight ? kGrey : kLightGrey, newMode);
        head.buttonColour2 = IndexOf(eight ? kDarkGrey : kRed, newMode);
        head.buttonColour1 = IndexOf(eight ? kGrey : kGreen, newMode);
        head.colour4 = IndexOf(eight ? kGrey : kWhite, newMode);
    }
    return TRUE;
}

void COldTouchCellData::CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes,
                                          const std::string& pageText) {
    if (record_.action == OLDTOUCH_ACTION_MACRO && record_.light) {
        const model::Point cells = GetPositionInCells();
        auto entry = reference_.CheckTagBinding(kButtonUsage, static_cast<BYTE>(cells.y), static_cast<BYTE>(cells.x),
                                                pageText, 0);
        if (entry) changes.push_back(std::move(entry));
    }
}

void COldTouchCellData::CollectFieldRefs(std::vector<CRefField*>& references) {
    // The pointer handed out refers to a member of this button, so it is valid only as long as the
    // button exists.
    if (record_.light) references.push_back(&reference_);
}

void COldTouchCellData::SwapAddressDirection() {
    reference_.SwapAddressDirection();
    SwapRefAddressDirection();
}

void COldTouchCellData::SerializeTexts(CArchive& ar, std::size_t arrayOffset) {
    for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
        BYTE* slot = Slot(record_, arrayOffset, state);
        VADDR text = model::LoadAddress(slot);
        // On loading, the old block is released and the slot cleared before the read, so a read
        // that throws leaves an empty slot and not a freed address.
        if (ar.IsLoading()) {
            win32::heapFree(text);
            model::StoreAddress(slot, 0);
            text = 0;
        }
        model::SerializeCharString(text, ar);
        model::StoreAddress(slot, text);
    }
}

namespace {

CMacroKeyDataVector*& ArchiveKeyList() {
    static CMacroKeyDataVector* list = nullptr;
    return list;
}

}  // namespace

// Scopes may be nested: each one remembers the list it displaces and puts it back on destruction.
// They must end in the reverse order of their creation, as local objects do.
CArchiveKeyListScope::CArchiveKeyListScope(CMacroKeyDataVector* list) : previous_(ArchiveKeyList()) {
    ArchiveKeyList() = list;
}

CArchiveKeyListScope::~CArchiveKeyListScope() { ArchiveKeyList() = previous_; }

CMacroKeyDataVector* CArchiveKeyListScope::Current() { return ArchiveKeyList(); }

void COldTouchCellData::Serialize(CArchive& ar) {
    // A button made by the archive knows its page's list only through the
    // reader's scope; without it the macro it carries would be dropped.
    if (ar.IsLoading() && !keyList_) keyList_ = CArchiveKeyListScope::Current();
    CTouchCellData::Serialize(ar);
    sOLDTOUCHARCHIVE block{};
    // Both branches must keep the same order of fields. The 32-bit values are stored as their low
    // words, so 0x12345 comes back as 0x2345. Two zero LONGs follow the block; the reader consumes
    // them and ignores their values.
    if (ar.IsStoring()) {
        block.word289 = static_cast<WORD>(record_.long289 & 0xFFFF);
        block.word293 = static_cast<WORD>(record_.long293 & 0xFFFF);
        block.action = record_.action;
        block.keyCode = record_.keyCode;
        block.light = static_cast<WORD>(record_.light & 0xFFFF);
        std::memcpy(block.lamp, &record_.lamp, sizeof block.lamp);
        block.lampWord108 = record_.lamp.variableIndex;
        block.lampByte110 = record_.lamp.hostByte;
        ar.Write(&block, sizeof block);
        ar << LONG{0} << LONG{0};
    } else {
        model::ReadArchiveBlock(ar, &block, sizeof block);
        LONG reserved[2];
        ar >> reserved[0] >> reserved[1];
        record_.long289 = block.word289;
        record_.long293 = block.word293;
        record_.action = block.action;
        record_.keyCode = block.keyCode;
        record_.light = block.light;
        std::memcpy(&record_.lamp, block.lamp, sizeof block.lamp);
        // These two values travel in fields of their own and must be set after the copy of the
        // lamp bytes, so that they are the ones that remain.
        record_.lamp.variableIndex = block.lampWord108;
        record_.lamp.hostByte = block.lampByte110;
        model::ClearFieldRecordBlocks(record_.lamp);
        reference_.SetFieldRecord(&record_.lamp);
        reference_.LoadFromPageRecord(&record_.lamp, nullptr, nullptr);
    }
    VADDR text = record_.touch.text;
    if (ar.IsLoading()) {
        model::FreeTouchTextBuffer(record_.touch);
        text = 0;
    }
    model::SerializeCharString(text, ar);
    record_.touch.text = text;
    SerializeTexts(ar, kStateTexts);
    SerializeTexts(ar, kPictureNames);
    SerializeTexts(ar, kAltPictureNames);
    HGLOBAL dibs[OLDTOUCHREC_STATES] = {};
    if (ar.IsStoring()) {
        // When storing, the handles are only borrowed from the states and must not be freed here.
        // When loading, the array owns them: each state receives a copy and the original is
        // released, and a read that fails midway releases what has arrived before the exception
        // goes on.
        for (int state = 0; state < OLDTOUCHREC_STATES; ++state) dibs[state] = GetStateDib(state);
        model::SerializeDibArray(dibs, OLDTOUCHREC_STATES, ar);
    } else {
        try {
            model::SerializeDibArray(dibs, OLDTOUCHREC_STATES, ar);
        } catch (...) {
            for (HGLOBAL dib : dibs)
                if (dib) GlobalFree(dib);
            throw;
        }
        for (int state = 0; state < OLDTOUCHREC_STATES; ++state) {
            CBitmapData* bitmap = GetStateBitmap(state);
            bitmap->FreeDib();
            bitmap->SetDibHandle(dibs[state] ? model::CopyDibHandle(dibs[state]) : 0);
            if (dibs[state]) GlobalFree(dibs[state]);
        }
    }
    // The macro part exists only for buttons with the macro action. The action was read above from
    // the same archive, so the reader knows whether to expect one.
    if (record_.action != OLDTOUCH_ACTION_MACRO) return;
    try {
        // The chunk version tells the two macro formats apart. Once an old one is recognised the
        // version is raised, so the next save writes the current format.
        if (GetVersion() <= CHUNK_DEFAULT_VERSION) {
            SetVersion(kVersion);
            if (ar.IsLoading()) ReadOldKeyMacro(ar);
        } else {
            SerializeKeyMacro(ar);
        }
    } catch (CException* e) {
        // A damaged macro part doesn't discard the button: the exception ends here with a message,
        // and everything read before it is kept.
        e->Delete();
        MessageBox(nullptr, kMacroCopyError, nullptr, MB_OK | MB_ICONWARNING);
    }
}

// A loaded macro gets a fresh code from the list it joins, because the code in the archive may
// already be taken there. Without a list, or with no code left, the macro is dropped and the key
// code becomes 0; the message appears only in the second case.
void COldTouchCellData::AdoptMacro(std::unique_ptr<CMacroKeyData> macro) {
    const int code = keyList_ ? keyList_->GetNextUserKeyCode() : kFirstUnusableKeyCode;
    if (code >= kFirstUnusableKeyCode) {
        if (keyList_) ShowKeyLimit();
        record_.keyCode = 0;
        return;
    }
    macro->SetKeyCode(static_cast<WORD>(code | KEY_CODE_USER_BASE));
    keyList_->Append(macro.release());
    record_.keyCode = static_cast<WORD>(code);
}

void COldTouchCellData::SerializeKeyMacro(CArchive& ar) {
    if (ar.IsStoring()) {
        CMacroKeyData* macro = GetKeyMacro();
        if (!macro) {
            ar << WORD{0};
            return;
        }
        ar << kMacroPartMark;
        macro->Serialize(ar);
        return;
    }
    WORD mark = 0;
    ar >> mark;
    // A zero mark says the button was saved without a macro; it is the counterpart of the zero
    // written above.
    if (mark == 0) return;
    auto macro = std::make_unique<CMacroKeyData>();
    macro->Serialize(ar);
    AdoptMacro(std::move(macro));
}

void COldTouchCellData::ReadOldKeyMacro(CArchive& ar) {
    LONG size = 0;
    ar >> size;
    // Four bytes are the least that can hold the count read at offset 2. The upper limit keeps a
    // damaged size from causing a huge allocation.
    if (size < 4 || size > kLargestOldMacro) AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    model::ReadArchiveBlock(ar, bytes.data(), bytes.size());
    const std::span<const BYTE> part(bytes);
    const WORD count = ReadWord(part, 2);
    // The part has a 4-byte head, one length word per entry, then the entries. With two entries of
    // 6 and 10 bytes, they start at 8 and 14 and the part needs 24 bytes.
    std::size_t at = 4 + std::size_t{count} * 2;
    if (at > part.size()) AfxThrowArchiveException(CArchiveException::badIndex);
    std::array<std::vector<BYTE>, kOldEventTable> table;
    for (WORD i = 0; i < count; ++i) {
        const std::size_t length = ReadWord(part, 4 + std::size_t{i} * 2);
        // An entry must at least hold its event type word. The position never passes the end of
        // the part, so the subtraction can't wrap below zero.
        if (length < 2 || part.size() - at < length) AfxThrowArchiveException(CArchiveException::badIndex);
        const std::span<const BYTE> entry = part.subspan(at, length);
        at += length;
        // The event type files the entry in the table of eight.
        const WORD eventType = ReadWord(entry, 0);
        if (eventType >= kOldEventTable) AfxThrowArchiveException(CArchiveException::badIndex);
        std::vector<BYTE>& block = table[eventType];
        // Puts the entry's length in front of its bytes, low byte first, which is the block form
        // KeyFromOldTable passes on. If an event type occurs twice, assign discards the first
        // entry and the last one counts.
        block.assign({static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8)});
        block.insert(block.end(), entry.begin(), entry.end());
    }
    AdoptMacro(KeyFromOldTable(table));
}

void COldTouchCellData::ValidateAddresses(int flag) {
    model::ValidateFieldAddress(record_.lamp, flag);
    ValidateRefAddress(flag);
}

void COldTouchCellData::ValidateOnPlcSetupChange() {
    model::RevalidateFieldAddress(record_.lamp);
    ValidateFieldOnPlcChange();
}

void COldTouchCellData::RegisterTags(CTagVector& tags) {
    model::RegisterReferenceTag(reference_, tags);
}

void COldTouchCellData::RebindTagsByAddress() {
    model::RebindReferenceTag(reference_);
}
