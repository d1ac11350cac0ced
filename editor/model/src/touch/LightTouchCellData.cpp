/*
 * Keeps the data of a touch light that shows one colour per state and follows a field through its
 * lamp reference. Defaults and palette changes choose the state colours by what the current panel
 * can display, and a stored colour is an index that has meaning only together with the header's
 * paletteKind. The archive carries the light in two pieces: the reserved word and lamp field, then
 * the state count and colours. After each copy or load the reference is attached to the lamp field
 * inside this object.
 */
#include "model/touch/LightTouchCellData.h"

#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "model/touch/PushTouchCellData.h"

IMPLEMENT_SERIAL(CLightTouchCellData, CTouchCellData, 0)

namespace {

constexpr WORD kColourDisplayFlag = 0x200;
constexpr WORD kTouchObjectsDisplayFlag = 0x1000;
constexpr int kMinStates = 2;
constexpr BYTE kLightDrawingOrder = 5;
constexpr BYTE kSecondTypeClearedStyle = 1;
// Red is in the lowest byte and blue in the third, as in a Windows COLORREF.
constexpr LONG kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF, kBlue = 0xFF0000;
constexpr LONG kLampColours[] = {kRed, kGreen, kYellow, kBlue};

// A negative palette answer becomes 0, so a failed lookup never turns into a large index through
// the cast.
BYTE IndexOf(LONG colour, int mode) {
    return static_cast<BYTE>(std::max(0, model::CurrentPanelPalette().GetPaletteIndex(colour, mode)));
}

// Without colour, black is whatever entry 0 of the monochrome palette holds; a missing entry gives
// 0.
LONG PanelBlack(const model::PanelDescription& panel) {
    const LONG black = panel.HasColour() ? model::kPaletteRelativeBlack
                                         : model::CurrentPanelPalette().GetPaletteColor(0, model::kPaletteMonochrome);
    return black == model::kNoColour ? 0 : black;
}

}  // namespace

CLightTouchCellData::CLightTouchCellData() { InitRecord(); }

CLightTouchCellData::CLightTouchCellData(const CLightTouchCellData& other) : CLightTouchCellData() {
    CopyFrom(other);
}

CLightTouchCellData::~CLightTouchCellData() { model::FreeLightRecord(record_.touch); }

// A state outside the array reads as 0, and SetStateColour ignores it.
WORD CLightTouchCellData::GetStateColour(int state) const {
    return state >= 0 && state < LIGHTTOUCHREC_STATES ? record_.colours[state] : 0;
}

void CLightTouchCellData::SetStateColour(int state, WORD colour) {
    if (state >= 0 && state < LIGHTTOUCHREC_STATES) record_.colours[state] = colour;
}

void CLightTouchCellData::SetKindDefaults() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const LONG black = PanelBlack(panel);
    record_.touch.colourA = static_cast<WORD>(black);
    record_.touch.head.colour1 = static_cast<BYTE>(black);
    record_.reserved = 0;
    record_.stateCount = kMinStates;
    // Monochrome panels alternate 1 and 0. With the colour flag set, 3 bits give 3 to 6, 8 bits
    // with 256-colour objects give the palette indexes of red, green, yellow and blue, and the
    // rest get 9 to 12.
    WORD colours[LIGHTTOUCHREC_STATES] = {1, 0, 1, 0};
    if (panel.DisplayFlags() & kColourDisplayFlag) {
        const int code = panel.ColourBits();
        for (int state = 0; state < LIGHTTOUCHREC_STATES; ++state) {
            if (code == 3)
                colours[state] = static_cast<WORD>(3 + state);
            else if (code >= 8 && panel.Has256ColourObjects())
                colours[state] = IndexOf(kLampColours[state], model::kPalette256Colours);
            else
                colours[state] = static_cast<WORD>(9 + state);
        }
    }
    std::memcpy(record_.colours, colours, sizeof colours);
    record_.touch.head.drawingLevel = kLightDrawingOrder;
    // The reference is attached to the lamp field before its defaults are set.
    reference_.SetFieldRecord(&record_.lamp);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.lamp);
}

void CLightTouchCellData::CopyKindFields(const sTOUCHREC& source) {
    const auto& light = reinterpret_cast<const sLIGHTTOUCHREC&>(source);
    record_.stateCount = light.stateCount;
    record_.reserved = light.reserved;
    // Copying from the own record must skip memcpy, whose ranges may not overlap; the lines below
    // then only refresh the reference.
    if (&light != &record_) std::memcpy(&record_.lamp, &light.lamp, sizeof record_.lamp);
    // A light of style 1 read from a file of the document's second file
    // type starts with header byte 36 at 0.
    if (model::CurrentEditorState().OpeningSecondFileType() && record_.touch.head.subKind == kSecondTypeClearedStyle)
        record_.touch.head.colour1 = 0;
    reference_.LoadFromPageRecord(&record_.lamp, nullptr, nullptr);
    for (int state = 0; state < LIGHTTOUCHREC_STATES; ++state) record_.colours[state] = light.colours[state];
}

// State count and colours are not part of this block; SerializeAfterReserved carries them.
void CLightTouchCellData::SerializeKindBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(record_.reserved & 0xFFFF);
        ar.Write(&record_.lamp, sizeof record_.lamp);
        return;
    }
    WORD reserved = 0;
    ar >> reserved;
    tagFIELDREC field{};
    // The field goes through a local, so a short read throws while reserved word and lamp are
    // still unchanged.
    if (ar.Read(&field, sizeof field) != sizeof field) AfxThrowArchiveException(CArchiveException::endOfFile);
    model::ClearFieldRecordBlocks(field);
    record_.reserved = reserved;
    record_.lamp = field;
    reference_.SetFieldRecord(&record_.lamp);
    reference_.FixNetworkNode();
}

void CLightTouchCellData::SerializeAfterReserved(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << LONG{record_.stateCount};
        // All colours are written whatever the state count is, so this piece has a fixed length.
        for (int state = 0; state < LIGHTTOUCHREC_STATES; ++state) ar << WORD{record_.colours[state]};
        return;
    }
    LONG count = 0;
    ar >> count;
    // The count bounds the loops over the colours elsewhere, so a value outside 2 to
    // LIGHTTOUCHREC_STATES must not reach the record.
    if (count < kMinStates || count > LIGHTTOUCHREC_STATES) AfxThrowArchiveException(CArchiveException::badIndex);
    WORD colours[LIGHTTOUCHREC_STATES] = {};
    for (WORD& colour : colours) ar >> colour;
    // Count and colours are taken over only after the last read, so an archive that ends early
    // leaves both as they were.
    record_.stateCount = count;
    std::memcpy(record_.colours, colours, sizeof colours);
}

bool CLightTouchCellData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return (panel.DisplayFlags() & kTouchObjectsDisplayFlag) != 0;
}

// Run when a light leaves a monochrome palette. The old indexes say only light or dark, so fixed
// colours are chosen instead of converting them: black for styles 1 and 4, a red and green pair
// for other styles.
void CLightTouchCellData::ColoursFromMonochrome(BYTE newMode) {
    sTOUCHREC& touch = record_.touch;
    if (touch.style == 1 || touch.style == 4) {
        const LONG black = PanelBlack(model::CurrentPanelDescription());
        touch.colourA = static_cast<WORD>(black);
        touch.head.colour1 = static_cast<BYTE>(black);
    } else if (newMode == model::kPalette8Colours) {
        touch.head.buttonColour2 = 5;
        touch.head.buttonColour1 = 2;
    } else {
        touch.head.buttonColour2 = IndexOf(kRed | model::kPaletteRelativeBlack, newMode);
        touch.head.buttonColour1 = IndexOf(kGreen | model::kPaletteRelativeBlack, newMode);
    }
    if (newMode == model::kPalette16Colours || newMode == model::kPalette256Colours) {
        std::size_t next = 0;
        for (int state = 0; state < LIGHTTOUCHREC_STATES; ++state) {
            // Only the monochrome values 0 and 1 are replaced, and the next lamp colour is used up
            // only then: 1, 12, 0, 1 becomes red, 12, green, yellow.
            if (record_.colours[state] > 1) continue;
            record_.colours[state] = IndexOf(kLampColours[next++] | model::kPaletteRelativeBlack, newMode);
        }
    } else if (newMode == model::kPalette8Colours) {
        // With 8 colours nothing is kept: the states become 3, 4, 5, 6 and so on.
        for (int state = 0; state < LIGHTTOUCHREC_STATES; ++state) record_.colours[state] = static_cast<WORD>(3 + state);
    }
}

BOOL CLightTouchCellData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                            bool showMessage) {
    // Must be read before the base call, which may change paletteKind; comparing the two tells
    // whether the colours need converting.
    const BYTE oldMode = record_.touch.head.paletteKind;
    if (!CTouchButtonData::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = record_.touch.head.paletteKind;
    if (newMode == oldMode) return TRUE;
    if (oldMode == model::kPaletteMonochrome) {
        ColoursFromMonochrome(newMode);
        return TRUE;
    }
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    // An index means nothing in another palette, so each goes by way of its real colour: old index
    // to colour, colour to new index. Only states in use are converted.
    for (int state = 0; state < GetStateCount(); ++state)
        record_.colours[state] = IndexOf(palette.GetPaletteColor(record_.colours[state], oldMode), newMode);
    return TRUE;
}

bool CLightTouchCellData::UsesColourIndex(int index) const {
    const sOBHDR& head = record_.touch.head;
    if (index == head.colour3 || index == head.colour4 || index == head.colour1) return true;
    // Colours of states beyond the current count do not make an index used.
    for (int state = 0; state < GetStateCount(); ++state)
        if (record_.colours[state] == index) return true;
    return false;
}

bool CLightTouchCellData::IsSameAs(const CTouchCellData& other) const {
    if (!CTouchButtonData::IsSameAs(other)) return false;
    const auto* theirs = dynamic_cast<const CLightTouchCellData*>(&other);
    if (!theirs || theirs->record_.stateCount != record_.stateCount) return false;
    // With at most one state shown, differing state colours do not make two lights different.
    if (GetShownStateCount() <= 1) return true;
    for (int state = 0; state < GetStateCount(); ++state)
        if (theirs->record_.colours[state] != record_.colours[state]) return false;
    return true;
}
