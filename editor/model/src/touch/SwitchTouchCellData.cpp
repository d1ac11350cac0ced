/*
 * Holds a multi-state switch cell: for every possible state a variable field, a colour and a label
 * handle, with stateCount telling how many states are in use. Some methods walk the whole array
 * and others only the states in use, and that difference matters when changing a loop. Labels live
 * outside the record as multi-language strings, so edits produce a new handle that is written back
 * to the state. The reference objects work directly on the fields inside the record and are
 * attached again after loading.
 */
#include "model/touch/SwitchTouchCellData.h"

#include <cstring>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "model/touch/PushTouchCellData.h"

IMPLEMENT_SERIAL(CSwitchTouchCellData, CTouchCellData, 0)

namespace {

constexpr WORD kColourDisplayFlag = 0x200;
constexpr int kMinStates = 2;

// The order of the tests matters: code 8 with 256-colour objects gives 182, while code 8 without
// them falls through to 8. Code 3 gives 5.
WORD DefaultStateColour(const model::PanelDescription& panel) {
    const int code = panel.ColourBits();
    if (code >= 8 && panel.Has256ColourObjects()) return 182;
    if (code == 3) return 5;
    return 8;
}

bool TwoRowStyle(BYTE style) { return style == 0 || style == 1; }

}  // namespace

CSwitchTouchCellData::CSwitchTouchCellData() { InitRecord(); }

CSwitchTouchCellData::CSwitchTouchCellData(const CSwitchTouchCellData& other) : CSwitchTouchCellData() {
    CopyFrom(other);
}

CSwitchTouchCellData::~CSwitchTouchCellData() { model::FreeSwitchRecord(record_.touch); }

// Bounded by the array size and not by stateCount, so colours of states not in use can be read
// too. An index outside the array gives 0, which is also a possible colour.
WORD CSwitchTouchCellData::GetStateColour(int state) const {
    return state >= 0 && state < SWITCHTOUCHREC_STATES ? record_.colours[state] : 0;
}

void CSwitchTouchCellData::SetStateColour(int state, WORD colour) {
    if (state >= 0 && state < SWITCHTOUCHREC_STATES) record_.colours[state] = colour;
}

void CSwitchTouchCellData::SetKindDefaults() {
    record_.stateCount = kMinStates;
    record_.reserved307 = 0;
    record_.reserved311 = 0;
    record_.touch.verticalAlign = 1;
    const WORD colour = DefaultStateColour(model::CurrentPanelDescription());
    // Fills all states, including those beyond the initial two, so raising stateCount later
    // exposes initialised fields and colours.
    for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state) {
        record_.colours[state] = colour;
        CRefField& reference = references_[static_cast<std::size_t>(state)];
        reference.SetFieldRecord(&record_.fields[state]);
        reference.SetDefaults();
        // Runs after SetDefaults so that the touch-specific values are the ones that remain.
        model::SetTouchVariableDefaults(record_.fields[state]);
    }
}

// Copies fields and colours for the full array but does not touch the label handles. As with the
// push cell, source must be the leading part of a complete switch record.
void CSwitchTouchCellData::CopyKindFields(const sTOUCHREC& source) {
    const auto& other = reinterpret_cast<const sSWITCHTOUCHREC&>(source);
    record_.stateCount = other.stateCount;
    record_.reserved307 = other.reserved307;
    record_.reserved311 = other.reserved311;
    for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state) {
        if (&other != &record_) std::memcpy(&record_.fields[state], &other.fields[state], sizeof(tagFIELDREC));
        references_[static_cast<std::size_t>(state)].LoadFromPageRecord(&record_.fields[state], nullptr, nullptr);
        record_.colours[state] = other.colours[state];
    }
}

// Writes the counts and fields only; colours go through SerializeAfterReserved. The order and word
// widths must match between the two branches.
void CSwitchTouchCellData::SerializeKindBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << record_.stateCount << static_cast<WORD>(record_.reserved307 & 0xFFFF) << record_.reserved311;
        ar.Write(record_.fields, sizeof record_.fields);
        return;
    }
    WORD count = 0, reserved307 = 0, reserved311 = 0;
    ar >> count >> reserved307 >> reserved311;
    // The count later bounds loops over fixed arrays, so a value below 2 or above the array size
    // is rejected before anything reaches the record.
    if (count < kMinStates || count > SWITCHTOUCHREC_STATES) AfxThrowArchiveException(CArchiveException::badIndex);
    tagFIELDREC fields[SWITCHTOUCHREC_STATES];
    if (ar.Read(fields, sizeof fields) != sizeof fields) AfxThrowArchiveException(CArchiveException::endOfFile);
    record_.stateCount = count;
    record_.reserved307 = reserved307;
    record_.reserved311 = reserved311;
    for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state) {
        // Clears the block handles before the field enters the record, since handles from an
        // archive mean nothing in this process.
        model::ClearFieldRecordBlocks(fields[state]);
        record_.fields[state] = fields[state];
        CRefField& reference = references_[static_cast<std::size_t>(state)];
        reference.SetFieldRecord(&record_.fields[state]);
        reference.FixNetworkNode();
    }
}

void CSwitchTouchCellData::SerializeAfterReserved(CArchive& ar) {
    for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state) {
        if (ar.IsStoring()) {
            ar << WORD{record_.colours[state]};
        } else {
            WORD colour = 0;
            ar >> colour;
            record_.colours[state] = colour;
        }
    }
}

BOOL CSwitchTouchCellData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                             bool showMessage) {
    // Must be taken before the base call, which may change the palette kind; the comparison
    // afterwards decides whether the state colours need converting.
    const BYTE oldMode = record_.touch.head.paletteKind;
    if (!CTouchButtonData::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = record_.touch.head.paletteKind;
    if (newMode == oldMode) return TRUE;
    if (oldMode == model::kPaletteMonochrome) {
        // Coming from monochrome, indexes 0 and 1 become 8 if the panel has the colour flag;
        // higher indexes are kept.
        if (panel.DisplayFlags() & kColourDisplayFlag)
            for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state)
                if (record_.colours[state] <= 1) record_.colours[state] = 8;
    } else if (newMode == model::kPaletteMonochrome) {
        for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state) record_.colours[state] = 0;
    } else {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        // Between two colour palettes, each index is turned into its RGB value under the old kind
        // and then looked up under the new one. A negative lookup result becomes index 0, because
        // the colour is stored unsigned.
        for (int state = 0; state < GetStateCount(); ++state) {
            const LONG rgb = palette.GetPaletteColor(record_.colours[state], oldMode);
            record_.colours[state] = static_cast<WORD>(std::max(0, palette.GetPaletteIndex(rgb, newMode)));
        }
    }
    return TRUE;
}

// Applies one edit to the label of each state in use and stores the handle that comes back. States
// without a label keep handle 0, so no label is created here.
void CSwitchTouchCellData::EditLabels(const std::function<void(CLightMLStringBasic&)>& edit) {
    for (int state = 0; state < GetStateCount(); ++state) {
        const VADDR text = record_.stateTexts[state];
        if (text) record_.stateTexts[state] = EditLanguages(text, edit);
    }
}

BOOL CSwitchTouchCellData::InsertLanguage(int position, int source) {
    EditLabels([&](CLightMLStringBasic& t) { t.InsertLanguage(position, source); });
    return TRUE;
}

void CSwitchTouchCellData::DeleteLanguage(int position) {
    EditLabels([&](CLightMLStringBasic& t) { t.DeleteLanguage(position); });
}

void CSwitchTouchCellData::MoveLanguage(int from, int to, int after) {
    const int count = ProjectLanguageCount();
    EditLabels([&](CLightMLStringBasic& t) {
        // Sets the language count to that of the project before moving, so from and to refer to
        // the project's languages.
        t.SetNumLangs(count);
        t.MoveLang(from, to, after != 0);
    });
}

VADDR CSwitchTouchCellData::Label(int state) const {
    return state >= 0 && state < SWITCHTOUCHREC_STATES ? record_.stateTexts[state] : 0;
}

// Reads the old entry before replacing the label, because the old text is the return value. A
// state without a label, or an index out of range, gives an empty string and changes nothing.
std::string CSwitchTouchCellData::ReplaceLabelEntry(int language, int state, const std::string& entry) {
    const VADDR label = Label(state);
    if (!label) return {};
    std::string previous = LanguageEntry(label, language);
    record_.stateTexts[state] = WithLanguageEntry(label, language, entry);
    return previous;
}

std::string CSwitchTouchCellData::GetTextForExport(int language, int state) const {
    const VADDR label = Label(state);
    return label ? ExportForm(LanguageEntry(label, language)) : std::string{};
}

std::string CSwitchTouchCellData::SetTextFromImport(int language, const std::string& text, int state) {
    return ReplaceLabelEntry(language, state, ImportForm(text));
}

// An empty optional means there is no label, which callers can tell apart from a label whose entry
// is empty.
std::optional<std::u16string> CSwitchTouchCellData::GetTextAsUnicode(int language, int state) const {
    const VADDR label = Label(state);
    if (!label) return std::nullopt;
    return UnicodeForm(LanguageEntry(label, language), language);
}

std::string CSwitchTouchCellData::SetTextFromUnicode(int language, const std::u16string& text, int state) {
    if (!Label(state)) return {};
    return ReplaceLabelEntry(language, state, FromUnicodeForm(text, language));
}

// Checks the three header colours and then all state colours, even those of states not in use. An
// index held only by an unused state therefore still counts as used.
bool CSwitchTouchCellData::UsesColourIndex(int index) const {
    const sOBHDR& head = record_.touch.head;
    if (index == head.colour3 || index == head.colour4 || index == head.colour1) return true;
    for (int state = 0; state < SWITCHTOUCHREC_STATES; ++state)
        if (record_.colours[state] == index) return true;
    return false;
}

bool CSwitchTouchCellData::IsSameAs(const CTouchCellData& other) const {
    if (!CTouchButtonData::IsSameAs(other)) return false;
    const auto* theirs = dynamic_cast<const CSwitchTouchCellData*>(&other);
    if (!theirs || theirs->record_.stateCount != record_.stateCount) return false;
    for (int state = 0; state < GetStateCount(); ++state) {
        if (theirs->record_.colours[state] != record_.colours[state]) return false;
        const VADDR mine = record_.stateTexts[state], their = theirs->record_.stateTexts[state];
        if ((mine == 0) != (their == 0)) return false;
        // Compares label contents, since equal texts can sit under different handles. The line
        // before has already ruled out one side having a label and the other none.
        if (mine && HeapText(mine) != HeapText(their)) return false;
    }
    return true;
}

bool CSwitchTouchCellData::HasLanguageVariants() const {
    if ((record_.touch.style == 5 || record_.touch.style == 7) && record_.touch.verticalAlign == 2) return false;
    const int languages = ProjectLanguageCount();
    for (int state = 0; state < GetStateCount(); ++state) {
        const CLightMLStringBasic text(CString(HeapText(record_.stateTexts[state]).c_str()), languages);
        // Language 0 is the yardstick: one differing entry in any state in use is enough to return
        // true.
        const std::string first(static_cast<const char*>(text.GetLanguage(0)));
        for (int language = 1; language < text.NumLanguages(); ++language)
            if (first != static_cast<const char*>(text.GetLanguage(language))) return true;
    }
    return false;
}

// Styles 0 and 1 need a second row from three states on; other styles put all labels in a single
// row.
int CSwitchTouchCellData::GetTextRows() const {
    if (!TwoRowStyle(record_.touch.style)) return 1;
    return record_.stateCount > 2 ? 2 : 1;
}

// Builds a blank grid of width times rows characters, row after row without separators, and places
// each label in its slot. Row two starts at offset width. Slots of states without a label stay
// blank.
std::string CSwitchTouchCellData::RenderText(int language) const {
    const int width = std::max(0, static_cast<int>(GetSizeInCells().cx));
    const int rows = GetTextRows();
    std::string buffer(static_cast<std::size_t>(width * rows), ' ');
    const int count = record_.stateCount;
    auto place = [&](int state, int at, int length, int mode) {
        if (state >= count || !record_.stateTexts[state]) return;
        const CLightMLStringBasic ml(CString(HeapText(record_.stateTexts[state]).c_str()), ProjectLanguageCount());
        const std::string text(static_cast<const char*>(ml.GetLanguage(language)));
        model::AlignCopy(buffer.data() + at, length, text.data(), static_cast<int>(text.size()), mode);
    };
    // With an odd width the middle column stays free: width 9 gives half 4 and upper 5, so the
    // halves cover columns 0 to 3 and 5 to 8.
    const int half = width / 2, upper = width - half, quarter = width / 4;
    if (!TwoRowStyle(record_.touch.style)) {
        if (count < 1 || count > SWITCHTOUCHREC_STATES) return buffer;
        // Leftover columns become single gaps after the first slots. Width 11 with 3 states gives
        // field 3 and spare 2, so the slots start at 0, 4 and 8 and the last ends exactly at the
        // edge.
        const int field = width / count, spare = width % count;
        for (int state = 0, at = 0; state < count; ++state) {
            place(state, at, field, 2);
            at += field + (state < spare ? 1 : 0);
        }
        return buffer;
    }
    switch (count) {
    case 2:
        place(0, 0, half, 1);
        place(1, upper, half, 3);
        break;
    case 3:
        place(1, 0, width, 2);
        place(0, width, half, 1);
        place(2, width + upper, half, 3);
        break;
    case 4:
        // At width 12, states 1 and 2 take columns 3 to 5 and 6 to 8 of the top row, while states
        // 0 and 3 take the two halves of the bottom row at offsets 12 and 18.
        place(1, quarter, quarter, 1);
        place(2, upper, quarter, 3);
        place(0, width, half, 1);
        place(3, width + upper, half, 3);
        break;
    default: break;
    }
    return buffer;
}

// Address checks get the references of all states, other orders only those in use. The pointers
// lead into this object and are valid only while it lives.
std::vector<CRefField*> CSwitchTouchCellData::References(ReferenceOrder order) {
    const int count = order == ReferenceOrder::kAddressChecks ? SWITCHTOUCHREC_STATES : GetStateCount();
    std::vector<CRefField*> references;
    for (int state = 0; state < count; ++state) references.push_back(&references_[static_cast<std::size_t>(state)]);
    return references;
}

// Accepts any index inside the array, whether or not stateCount covers it, and gives null outside.
// The address returned is part of the record, not a copy.
const uPLCADR* CSwitchTouchCellData::GetRefAddress(int index) const {
    return index >= 0 && index < SWITCHTOUCHREC_STATES ? &record_.fields[index].address : nullptr;
}
