// Pages, special pages, key macros and the descriptions of panel commands.
// Macro records come from the project file: every walk stays inside the
// block that holds the record and inside each command's own length.
#include <algorithm>
#include <cstring>

#include "LibraryResources.h"
#include "ProjectRecordOffsets.h"
#include "rpproject/resource.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using rpproject::resourceText;
using namespace projectrecord;

namespace {

// Stride of the page table. The readers below take the name reference at 0, a byte at 49 and a
// word at 50, all inside these 76 bytes.
constexpr std::size_t kPageRecordSize = 76;
constexpr std::size_t kMacroPageCount = 595, kMacroPages = 597;
// Nine overlay references of four bytes start at offset 10 and end at 46, so a block of this size
// covers each of them.
constexpr std::size_t kSpecialPageTableSize = 52;
constexpr std::size_t kOverlayTextSize = 20;
// A key code word followed by eight four-byte references to actions, 34 bytes together.
constexpr std::size_t kKeyRecordSize = 2 + 8 * 4;
// The command cases also use the literal offsets 63, 111 and 119, which do not follow this
// constant. A change to the structure's layout has to be carried over to them.
constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);
// Returned for an index out of range, so callers can tell it from the empty text of an entry that
// exists.
const char* const kNoEntry = "****";

// Indexed by the page number without its 0x8000 bit: 0x8003 gives row 3, "System page".
const char* const kSpecialPageNames[16] = {
    "How is that possible?", "Data entry page",    "Command menu page", "System page",
    "Password page",         "Direct access page", "Page selection page", "Time and date page",
    "Alarm list page",       "Event list page",    "", "", "", "", "", ""};

// Indexed by the event word of an action. Update admits only 1 to 8, so row 0 just keeps the
// numbering aligned.
const char* const kStateNames[9] = {"",         "Polling",  "Pressed", "Delay2", "AutoRepeat",
                                    "Fast Autorepeat", "Released", "Delay3", "Initial"};

// Commands described only by their number. This set, the one in isFixed and the switch cases share
// no code, so the order of the tests does not matter; a code added here would hide a switch case
// of the same number.
bool isPlaceholder(int op) {
    static constexpr int singles[] = {5, 8, 9, 52, 53, 55, 56, 80, 97, 98, 119, 120, 126, 146};
    // Both ends belong to the range: {15, 18} covers 15, 16, 17 and 18.
    static constexpr int ranges[][2] = {{15, 18}, {21, 25}, {33, 45}, {62, 78}, {82, 85},
                                        {101, 104}, {112, 117}, {129, 133}, {139, 141}};
    if (std::find(std::begin(singles), std::end(singles), op) != std::end(singles)) return true;
    for (const auto& r : ranges)
        if (op >= r[0] && op <= r[1]) return true;
    return false;
}

// Commands whose text needs no parameters. The text is looked up at IDS_CMD_FIXED_BASE + op, so
// each code added here needs a string resource at that place.
bool isFixed(int op) {
    static constexpr int ops[] = {1,   2,   3,   4,   6,   7,   10,  11,  12,  13,  14,  19,  20,  26,  27,  28,
                                  29,  30,  31,  32,  46,  47,  48,  49,  50,  51,  54,  57,  58,  59,  60,  61,
                                  81,  87,  88,  90,  96,  100, 107, 108, 109, 110, 124, 125, 127, 128, 134, 135,
                                  136, 137, 138, 150, 151, 152, 153, 154, 157, 158, 163, 164, 167, 168};
    return std::find(std::begin(ops), std::end(ops), op) != std::end(ops);
}

// The resource text is itself the format string. Both integers are passed every time and a text
// may use fewer, but its placeholders must be integer ones and in the order of the arguments.
CString formatted(UINT id, int a = 0, int b = 0) {
    CString text;
    text.Format(resourceText(id), a, b);
    return text;
}

}  // namespace

// ---- pages

CString CProject::GetSpecialPageName(int page) {
    const int row = page & 0x7FFF;
    return row < 16 ? CString(kSpecialPageNames[row]) : CString();
}

// Bit 0x8000 leads to the built-in names, which do not depend on the current language. An unloaded
// project and a page outside the table both give an empty text.
CString CProject::GetPageName(int page) {
    if (!loaded_) return CString();
    if (page & 0x8000) return GetSpecialPageName(page);
    const BlockView record = image_.tableEntry(kPageCount, true, kPages, static_cast<std::size_t>(page), kPageRecordSize);
    return record.empty() ? CString() : CString(GetMLStringFromProject(record.word(0), currentLanguage_));
}

// Gives one name per selected language in a new array that the caller must delete, or nullptr when
// nothing is loaded or a regular page is absent. A special page repeats the same name for each
// language, which keeps the array's length equal to the language count.
CStringArray* CProject::GetPageNameExt(int page) {
    if (!loaded_) return nullptr;
    const bool special = (page & 0x8000) != 0;
    const BlockView record =
        special ? BlockView() : image_.tableEntry(kPageCount, true, kPages, static_cast<std::size_t>(page), kPageRecordSize);
    // Tested before the allocation, so this return leaves no array behind.
    if (!special && record.empty()) return nullptr;
    auto* names = new CStringArray;
    const int languages = EnumSelectedLanguages();
    for (int n = 0; n < languages; ++n) {
        if (special) names->Add(GetSpecialPageName(page));
        else names->Add(GetMLStringFromProject(record.word(0), GetNextSelectedLanguage()));
    }
    return names;
}

// Takes a zero-based index and reports a one-based number: index 0 becomes page 1. On nullptr the
// caller's structure is left untouched.
page_desc* CProject::GetPageData(int index, page_desc* desc) {
    if (!loaded_ || !desc || index < 0) return nullptr;
    const BlockView record = image_.tableEntry(kPageCount, true, kPages, static_cast<std::size_t>(index), kPageRecordSize);
    if (record.empty()) return nullptr;
    desc->number = index + 1;
    desc->lines = record.byte(49);
    desc->fields = record.word(50);
    desc->name = GetMLStringFromProject(record.word(0), currentLanguage_);
    return desc;
}

// Accepts the page with or without bit 0x8000, so 3 and 0x8003 mean the same page. The pointer
// comes back without a length; a caller that reads on must know the limits itself.
const BYTE* CProject::GetOverlayRecord(int page) const {
    const int number = page & 0x7FFF;
    if (!loaded_ || number < 1 || number > 9 || image_.dword(kSpecialPagesPresent) == 0) return nullptr;
    const BlockView table = image_.follow(kSpecialPages);
    if (!table.holds(0, kSpecialPageTableSize)) return nullptr;
    // Page 1 has its reference at offset 10, page 9 at 42.
    const BlockView overlay = table.follow(10 + 4 * (number - 1));
    return overlay.empty() ? nullptr : overlay.data();
}

// Goes from the language's entry through the reference at its byte 7 to a row of 20-byte records,
// one per special page. Page 3 takes the record with index 2.
const BYTE* CProject::GetOverlayRecord(int page, int language) const {
    const int number = page & 0x7FFF;
    // A negative language must stop here, since the cast to std::size_t below would turn it into a
    // huge index.
    if (!loaded_ || !IsMultilanguage() || number < 1 || number > 9 || language < 0) return nullptr;
    const BlockView entry = image_.follow(kLanguages).record(static_cast<std::size_t>(language), kLanguageEntrySize);
    const BlockView texts = entry.follow(7).record(static_cast<std::size_t>(number - 1), kOverlayTextSize);
    return texts.empty() ? nullptr : texts.data();
}

bool CProject::IsSpecialPageDefined(int page) const { return GetOverlayRecord(page) != nullptr; }

// Page n sets bit n - 1: with pages 1 and 3 defined the mask is 1 + 4 = 5.
int CProject::GetSpecialPagesMask() const {
    int mask = 0;
    for (int n = 1; n <= 9; ++n)
        if (IsSpecialPageDefined(0x8000 | n)) mask |= 1 << (n - 1);
    return mask;
}

// ---- key macros

namespace {

BlockView macroTable(const rpproject::ImageView& image) { return image.follow(kMacroPages); }

// The entries of the macro page table that the file holds: the count it
// states, cut where the table's block ends.
std::size_t macroPageEntries(const rpproject::ImageView& image) {
    const BlockView table = macroTable(image);
    // The table starts with two bytes, then four per entry: a block of 42 bytes holds 10. The size
    // test keeps the unsigned subtraction from wrapping on an empty block.
    const std::size_t held = table.size() > 2 ? (table.size() - 2) / 4 : 0;
    return std::min<std::size_t>(image.word(kMacroPageCount), held);
}

// Entry i of the macro page table; empty outside the count or the block.
BlockView macroPage(const rpproject::ImageView& image, std::size_t i) {
    if (i >= image.word(kMacroPageCount)) return {};
    const BlockView table = macroTable(image);
    if (!table.holds(2 + 4 * i, 4)) return {};
    const BlockView entry = table.follow(2 + 4 * i);
    // Ten bytes reach from the page id at 0 and the key count at 2 to the end of the key reference
    // at 6. Shorter entries count as absent, so callers test only for empty.
    return entry.holds(0, 10) ? entry : BlockView();
}

}  // namespace

// Looks at the stated count and the table block only; single entries may still turn out
// unreadable.
bool CProject::IsMacrosDefined() const {
    return loaded_ && image_.word(kMacroPageCount) != 0 && !macroTable(image_).empty();
}

int CProject::GetNumberOfPages(int type) const {
    if (!loaded_ || (type != 0 && type != 1)) return 0;
    int count = 0;
    for (std::size_t i = 0; i < macroPageEntries(image_); ++i) {
        const BlockView entry = macroPage(image_, i);
        if (entry.empty()) continue;
        const bool special = (entry.word(0) & 0x8000) != 0;
        count += (type == 0) == special ? 1 : 0;
    }
    return count;
}

// Makes the first matching entry the page that SelectKey works on. Type 0 compares the whole id,
// type 1 expects the page without its high bit: id 0x8003 is found with page 3 and type 1. When
// nothing matches, the earlier selection stays.
bool CProject::SelectPage(int page, int type) {
    if (!loaded_) return false;
    for (std::size_t i = 0; i < macroPageEntries(image_); ++i) {
        const BlockView entry = macroPage(image_, i);
        if (entry.empty()) continue;
        const WORD id = entry.word(0);
        const bool match = type == 0   ? !(id & 0x8000) && id == page
                           : type == 1 ? (id & 0x8000) && (id & 0x7FFF) == page
                                       : false;
        if (match) {
            selectedMacroPage_ = entry;
            return true;
        }
    }
    return false;
}

// Collects the numbers in the form SelectPage expects for the same type, with the high bit
// removed, in ascending order and without duplicates.
std::vector<int> CProject::macroPageNumbers(int type) const {
    std::vector<int> numbers;
    if (!loaded_) return numbers;
    for (std::size_t i = 0; i < macroPageEntries(image_); ++i) {
        const BlockView entry = macroPage(image_, i);
        if (entry.empty()) continue;
        const WORD id = entry.word(0);
        const bool special = (id & 0x8000) != 0;
        if ((type == 1) == special) numbers.push_back(id & 0x7FFF);
    }
    std::sort(numbers.begin(), numbers.end());
    // std::unique drops only equal neighbours, which is why the sort has to come first.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The count as the record states it, not checked against the pointer block; SelectKey does that
// for each key.
int CProject::GetNumOfKeysOnPage() const { return selectedMacroPage_.empty() ? 0 : selectedMacroPage_.word(2); }

// Needs a selected page. A plain value is the key's position on the page; with bit 0x8000 set, the
// rest is compared with the low byte of the key codes. So 0x8005 finds a key with code 0x0105. A
// failed call keeps the key selected before.
bool CProject::SelectKey(int key) {
    if (selectedMacroPage_.empty()) return false;
    const BlockView pointers = selectedMacroPage_.follow(6);
    const int count = GetNumOfKeysOnPage();
    // Gives an empty view for a reference outside the pointer block or a record below 34 bytes, so
    // a selected key holds all eight action references that Update follows.
    auto keyAt = [&](int i) {
        if (!pointers.holds(4 * static_cast<std::size_t>(i), 4)) return BlockView();
        const BlockView record = pointers.follow(4 * static_cast<std::size_t>(i));
        return record.holds(0, kKeyRecordSize) ? record : BlockView();
    };
    if (!(key & 0x8000)) {
        // A negative value such as -65536 has bit 0x8000 clear and gets here, so the lower bound
        // is needed too.
        if (key < 0 || key >= count) return false;
        const BlockView record = keyAt(key);
        if (record.empty()) return false;
        selectedKey_ = record;
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const BlockView record = keyAt(i);
        const WORD code = record.word(0);
        // Codes with an empty high byte are passed over in this search; such keys can be selected
        // by position only.
        if (!record.empty() && (code >> 8) != 0 && (code & 0xFF) == (key & 0x7FFF)) {
            selectedKey_ = record;
            return true;
        }
    }
    return false;
}

WORD CProject::GetKeyCode() const {
    return selectedMacroPage_.empty() || selectedKey_.empty() ? 0 : selectedKey_.word(0);
}

// Bit 0x200 marks a touch area and is tested before bit 0x100; in both cases the low byte holds
// the number. 0x0203 gives "Touch area 3", 0x0105 gives "ENTER". Without either bit the whole code
// is looked up.
CString CProject::KeyName(WORD code) {
    CString text;
    // 0xFFFF has both flag bits set and would otherwise pass for touch area 255.
    const bool key = code != 0 && code != 0xFFFF;
    if (key && (code & 0x200)) {
        text.Format("Touch area %d", code & 0xFF);
        return text;
    }
    const unsigned number = key && (code & 0x100) ? (code & 0xFF) : code;
    switch (number) {
        case 1: return "left arrow";
        case 2: return "right arrow";
        case 3: return "down arrow";
        case 4: return "up arrow";
        case 5: return "ENTER";
        case 19: return ".";
        case 20: return "+/-";
        case 31: return "HELP";
        case 32: return "CLEAR";
        case 97: return "PAGE UP";
        case 98: return "PAGE DOWN";
        case 99: return "ESCAPE";
        case 100: return "HOME";
        default: break;
    }
    // Three runs without overlap: 12 gives "3", 25 gives "A", 33 gives "F1" and 67 gives "F35".
    if (number >= 9 && number <= 18) text.Format("%c", static_cast<char>('0' + number - 9));
    else if (number >= 25 && number <= 30) text.Format("%c", static_cast<char>('A' + number - 25));
    else if (number >= 33 && number <= 67) text.Format("F%i", static_cast<int>(number) - 32);
    else text = "Unknown key";
    return text;
}

// Without a selected key the text is empty, not the "Unknown key" that KeyName returns for code 0.
CString CProject::GetKeyCodeString() const { return selectedKey_.empty() ? CString() : KeyName(GetKeyCode()); }

// Expands the selected key into stateNames_, the list that the getters below read. Call it after
// SelectPage and SelectKey; a new selection does not show in the getters until then. True means
// only that a key was selected, as the list may be empty.
bool CProject::Update() {
    if (selectedMacroPage_.empty() || selectedKey_.empty()) return false;
    stateNames_.clear();
    for (std::size_t slot = 0; slot < 8; ++slot) {
        const BlockView action = selectedKey_.follow(2 + 4 * slot);
        if (action.empty()) continue;
        const WORD event = action.word(2);
        // Keeps the index inside kStateNames. Skipped slots leave no gap: if only slots 0 and 3
        // are usable, they become states 0 and 1.
        if (event < 1 || event > 8) continue;
        KeyState state{kStateNames[event], {}, {}};
        CStringArray names, variables;
        GetAllPrimitivesStrings(action.data(), action.size(), &names, &variables);
        // Both arrays get an entry for each command, so one index serves for both.
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            state.commands.push_back(names.GetAt(i));
            state.variables.push_back(variables.GetAt(i));
        }
        stateNames_.push_back(std::move(state));
    }
    return true;
}

CString CProject::GetStateName(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= stateNames_.size()) return kNoEntry;
    return stateNames_[state].name;
}

int CProject::GetNumberOfDefinedPrimitives(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= stateNames_.size()) return 0;
    return static_cast<int>(stateNames_[state].commands.size());
}

CString CProject::GetPrimitiveName(int state, int n) const {
    // An invalid state has zero commands, so this one test covers both indices.
    if (n < 0 || n >= GetNumberOfDefinedPrimitives(state)) return kNoEntry;
    return stateNames_[state].commands[n];
}

CString CProject::GetPrimitiveVariableName(int state, int n) const {
    if (n < 0 || n >= GetNumberOfDefinedPrimitives(state)) return kNoEntry;
    return stateNames_[state].variables[n];
}

// Drops the decoded states together with the selected views. Afterwards SelectKey fails until
// SelectPage has succeeded again.
void CProject::FreeMacrosPageList() {
    stateNames_.clear();
    selectedKey_ = {};
    selectedMacroPage_ = {};
}

// Walks the commands of one action: the count is the word at 6, the commands start at 8. Each has
// a code word, a length word and that many parameter bytes. A command at 8 with length 2 takes six
// bytes, so the next starts at 14.
void CProject::GetAllPrimitivesStrings(const BYTE* action, std::size_t size, CStringArray* names,
                                       CStringArray* variables) {
    if (!action || !names || !variables) return;
    const BlockView record(std::span<const BYTE>(action, size));
    std::size_t offset = 8;
    for (WORD i = 0; i < record.word(6); ++i) {
        // The four header bytes must be there before the length is read from them.
        if (!record.holds(offset, 4)) break;
        const std::size_t length = 4u + record.word(offset + 2);
        // A command whose length runs past the action ends the walk.
        if (!record.holds(offset, length)) break;
        CString* description = nullptr;
        CString* variable = nullptr;
        GetPrimitiveStringDefinition(record.data() + offset, length, description, variable);
        // Added in pairs even when the texts are empty, which keeps the positions in both arrays
        // equal.
        if (description && variable) {
            names->Add(*description);
            variables->Add(*variable);
        }
        // GetPrimitiveStringDefinition allocates both strings anew for each command, and they
        // belong to this loop.
        delete description;
        delete variable;
        offset += length;
    }
}

// Overwrites both pointers with new strings that the caller must delete. The variable text is
// filled only for commands that carry a field record; for the others it stays empty.
void CProject::GetPrimitiveStringDefinition(const BYTE* command, std::size_t size, CString*& description,
                                            CString*& variable) {
    // Allocated before the first return, so the caller gets two valid strings for a malformed
    // command as well.
    description = new CString;
    variable = new CString;
    if (!command || size < 4) return;
    const BlockView record(std::span<const BYTE>(command, size));
    const int op = record.word(0);
    // Parameters as far as the command's own length holds them; a command
    // shorter than its row reads gets empty texts.
    const BlockView params(record.bytes().subspan(4, std::min<std::size_t>(record.word(2), size - 4)));
    auto needs = [&](std::size_t bytes) { return params.holds(0, bytes); };
    auto value = [&](std::size_t offset) { return static_cast<int>(params.dword(offset)); };

    if (isFixed(op)) {
        *description = resourceText(IDS_CMD_FIXED_BASE + op);
        return;
    }
    if (isPlaceholder(op)) {
        *description = formatted(IDS_CMD_NO_DESCRIPTION, op);
        return;
    }
    // These two codes keep empty texts instead of reaching the "not implemented" text of the
    // default case.
    if (op == 111 || op == 142) return;

    // Does no length check of its own: each case must have passed needs(kFieldSize) or more before
    // calling it. The address is copied out because the parameter bytes may lie at any alignment.
    auto fieldAddress = [&](int systemVariable) -> CString {
        uPLCADR address{};
        std::memcpy(&address, params.data() + 63, sizeof address);
        return plcData_.GetPLCAddress(image_.word(kProtocolNumber), project_, controllerSetup(), address, true, 0, 0,
                                      true, this, systemVariable);
    };
    const UINT param = IDS_CMD_PARAM_BASE + op;
    switch (op) {
        case 79:
            // The number is appended behind the text, so this resource is plain text and not a
            // format string.
            if (needs(2)) description->Format("%s %i", static_cast<const char*>(resourceText(param)), params.word(0));
            return;
        case 86:
        case 92:
        case 93:
        case 94:
        case 95:
        case 99:
        case 149:
            if (needs(1)) *description = formatted(param, params.byte(0));
            return;
        case 89:
        case 147:
        case 155:
        case 161:
        case 162:
            if (needs(2)) *description = formatted(param, params.word(0));
            return;
        case 105:
        case 106:
        case 118:
            // The second word is printed first: parameters 7 and 12 reach the text as 12, then 7.
            if (needs(4)) *description = formatted(param, params.word(2), params.word(0));
            return;
        case 148:
            if (needs(4)) *description = formatted(param, params.word(2), params.word(0));
            return;
        case 91: {
            if (!loaded_ || !needs(kFieldSize + 4)) return;
            const DWORD raw = params.dword(111);
            CString text;
            // The plug-in prints the value as the field shows it in the editor.
            tagFIELDREC field{};
            std::memcpy(&field, params.data(), kFieldSize);
            const CString shown = plcData_.GetValue2StringFromPLC(image_.word(kProtocolNumber), project_, nullptr,
                                                                  &field, raw, this);
            // A failed lookup shows only in the returned text, so it is compared with the resource
            // for that message.
            if (shown != resourceText(IDS_PLC_NOT_FOUND)) {
                text.Format(resourceText(IDS_CMD_WRITE_VALUE), (const char*)shown);
            } else {
                const int signedValue = static_cast<int>(raw);
                // Without the plug-in's text the form is chosen from the bits: 0xFFFFFFFF is -1
                // and printed as an integer, while 0x41200000 lies outside the 16-bit range and is
                // printed as the float 10.0.
                if (signedValue >= -32768 && signedValue <= 32767) {
                    text = formatted(IDS_CMD_WRITE_INTEGER, signedValue);
                } else {
                    float asFloat = 0;
                    // Copies the bit pattern; a cast would convert the integer's value instead.
                    std::memcpy(&asFloat, &raw, sizeof asFloat);
                    text.Format(resourceText(IDS_CMD_WRITE_FLOAT), static_cast<double>(asFloat));
                }
            }
            *variable = fieldAddress(0);
            *description = text + *variable;
            return;
        }
        case 121:
            if (!loaded_ || !needs(kFieldSize)) return;
            *variable = fieldAddress(0);
            *description = resourceText(param) + *variable;
            return;
        case 122:
        case 123:
        case 143:
        case 144:
            // The twelve bytes behind the field must be present because the suffix reads values at
            // 111 and 119.
            if (!loaded_ || !needs(kFieldSize + 12)) return;
            *variable = fieldAddress(op >= 143 ? 1 : 0);
            *description = resourceText(param) + *variable + formatted(IDS_CMD_STEP_SUFFIX, value(111), value(119));
            return;
        case 156: {
            if (!needs(8)) return;
            const int sub = params.word(0);
            const int window = params.word(2);
            const DWORD v = params.dword(4);
            // Zero means no text was chosen, so a sub-code outside 1 to 9 leaves the description
            // empty.
            UINT id = 0;
            // Sub-codes 7 and 8 have three texts each, chosen by the value. For 7, a value of 50
            // takes base + 7, 100 takes base + 10 and 250 takes base + 11. The value is unsigned,
            // so a stored negative number falls into the last group.
            if (sub >= 1 && sub <= 6) id = IDS_CMD_TREND_BASE + sub;
            else if (sub == 7) id = IDS_CMD_TREND_BASE + (v < 100 ? 7 : v == 100 ? 10 : 11);
            else if (sub == 8) id = IDS_CMD_TREND_BASE + (v < 100 ? 8 : v == 100 ? 12 : 13);
            // This text takes the value before the window, the reverse of the others.
            if (sub == 9) *description = formatted(IDS_CMD_TREND_BASE + 9, static_cast<int>(v), window);
            else if (id) *description = formatted(id, window, static_cast<int>(v));
            return;
        }
        default:
            *description = resourceText(IDS_CMD_NOT_IMPLEMENTED);
            return;
    }
}

// ---- page cells

void CProject::RemoveTcTitleFromEditbuffer(int page) {
    const int count = PreparePageTouchesList(page, false);
    const int columns = GetDisplaySize().second;
    if (PanSetupPixelPosGraphics()) return;
    const bool objects = IsOOTC() || AreObjectsPresent();
    for (int i = 0; i < count; ++i) {
        const CTouchDesc* desc = GetNextTouchDescriptor();
        // The descriptor is fetched before the filter, so skipped ones still move the list
        // forward.
        if (!desc || !objects || desc->IsFixedFont() || BlockView(desc->Record()).byte(51) == 8) continue;
        const CSize size = desc->GetSize(1, 1);
        const CPoint at = desc->GetPosition(1, 1);
        // The wider type keeps position plus size, and the cell number below, from overflowing an
        // int.
        for (long long r = at.y; r < static_cast<long long>(at.y) + size.cy; ++r) {
            for (long long c = at.x; c < static_cast<long long>(at.x) + size.cx; ++c) {
                // Without the column test a cell past the right edge would land in the next row:
                // with 40 columns, row 2 and column 41 make cell 121, which is row 3, column 1.
                if (r < 0 || c < 0 || c >= columns) continue;
                const long long cell = r * columns + c;
                // The loop does not limit rows at the bottom; this comparison keeps the write
                // inside the buffer. Only the character is replaced by a space, the cell's other
                // data stays.
                if (cell >= 0 && cell < static_cast<long long>(kEditBufferCells)) editBuffer_[cell].character = 0x20;
            }
        }
    }
    FreeTouchesList();
}
