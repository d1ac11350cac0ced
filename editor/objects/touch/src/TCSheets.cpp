// The touch cells' sheets and their descriptions for tooltips and the
// status bar.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"

#include <cstdio>
#include <string>

#include "TouchModule.h"
#include "afx/TypedArrays.h"
#include "model/fields/RefField.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveDataVector.h"
#include "objbase/ObAttribPpg.h"
#include "touchobjects/resource.h"
#include "touchobjects/TCColorPpg.h"
#include "touchobjects/TCCustomBmpPpg.h"
#include "touchobjects/TCGenPages.h"
#include "touchobjects/TCMultiStyleOb.h"
#include "touchobjects/TCPps.h"

using namespace touch;

namespace {

// The action values of a generic button that stand for a key; its description treats every other
// value as a macro.
constexpr WORD kGenericAscii = 1, kGenericPanelKey = 2;
// Passed to GetPrimitiveList to pick the action list that MacroSummary describes.
constexpr int kPressedEvent = 2;

// Gives null both for a null chunk and for one of another type, so a single check by the caller
// covers both.
template <class Data>
Data* ChunkAs(CObDataChunk* chunk) {
    return dynamic_cast<Data*>(chunk);
}

// Takes string arguments only, so the resource text may hold at most three %s and no %d. Unused
// arguments stay empty strings and do no harm. A description with a number in it, such as the
// light's, has to call Format itself.
CString Formatted(UINT id, const char* a, const char* b = "", const char* c = "") {
    CString text;
    text.Format(OwnString(id).GetString(), a, b, c);
    return text;
}

// A reference as descriptions show it: its address, and its network node
// when it has one, in the given form.
CString ReferenceWithNode(CRefField& reference, UINT nodeFormat) {
    CString text(ReferenceText(reference).c_str());
    // Code 0 means there is no node, and the text is then just the address.
    const WORD node = reference.GetAddress().GetNodeCode();
    if (node != 0) {
        CString suffix;
        suffix.Format(OwnString(nodeFormat).GetString(), static_cast<int>(node));
        text += suffix;
    }
    return text;
}

// Values 2 to 4 have names of their own; 0, 1 and any unknown value read as momentary.
CString ActionName(WORD action) {
    switch (action) {
    case 2: return OwnString(IDS_TC_ACTION_ON);
    case 3: return OwnString(IDS_TC_ACTION_OFF);
    case 4: return OwnString(IDS_TC_ACTION_MAINTAINED);
    default: return OwnString(IDS_TC_ACTION_MOMENTARY);
    }
}

// The macro's first action, with " , ..." when more follow.
std::string MacroSummary(CMacroKeyData* macro) {
    CStringArray actions;
    if (const CPrimitiveDataVector* pressed = macro ? macro->GetPrimitiveList(kPressedEvent) : nullptr)
        pressed->GetDescriptions(actions);
    // A missing macro, a missing list and an empty list all end here, so actions[0] below always
    // exists. With three actions the result is the first one followed by " , ...".
    if (actions.GetSize() == 0) return " No Macros ";
    std::string text = actions[0].GetString();
    if (actions.GetSize() > 1) text += " , ...";
    return text;
}

}  // namespace

// ---- the sheet ----------------------------------------------------------------------

std::unique_ptr<CTCColorPpg> CTCMultiStyleOb::MakeLayoutPage(CTouchCellData* copy) const {
    auto page = std::make_unique<CTCColorPpg>(copy);
    // The page cannot tell the cell's kind from the data alone, so the cell passes the answer of
    // its own ShowsOnOffColours.
    page->SetShowOnOffColours(ShowsOnOffColours());
    return page;
}

// Switch data gets a colour page of its own. Any other chunk goes to the base version, called by
// its qualified name because a plain call would come back here.
std::unique_ptr<CTCColorPpg> CTCSwitchOb::MakeLayoutPage(CTouchCellData* copy) const {
    auto* data = ChunkAs<CSwitchTouchCellData>(copy);
    if (!data) return CTCMultiStyleOb::MakeLayoutPage(copy);
    return std::make_unique<CTCSwitchColorPpg>(data);
}

// Shows the modal sheet on a copy of the cell's data. The preview and all four pages work on that
// same copy, so a change on one page is visible to the others at once and the cell's own chunk is
// not written here. The result tells the caller whether the copy was accepted.
int CTCMultiStyleOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    std::unique_ptr<CPropertyPage> general = MakeGeneralPage(copy);
    // A copy whose type does not fit this kind of cell yields no General page; the edit then
    // counts as cancelled and no dialog appears.
    if (!general) return IDCANCEL;
    // The preview is a separate object attached to the copy, so the cell on the page keeps its own
    // look and state while the sheet is open. It is declared before the sheet, which holds a
    // pointer to it, and so outlives it.
    std::unique_ptr<CTCMultiStyleOb> preview = MakePreview();
    preview->AttachData(copy);
    CTCPps sheet(preview.get(), copy, SheetParent(parent));
    std::unique_ptr<CPropertyPage> attributes;
    if (UsesObjectAttributes()) attributes = std::make_unique<CObAttribPpg>(copy, PanelOffersFullAttributes());
    else attributes = std::make_unique<CTCAttribPpg>(copy);
    CTCCustomBmpPpg custom(ChunkAs<CTouchCellData>(copy));
    std::unique_ptr<CTCColorPpg> layout = MakeLayoutPage(ChunkAs<CTouchCellData>(copy));
    // AddPage takes plain pointers and the pages remain owned by this function, so they have to
    // live until DoModal returns. The order of the calls is the order of the tabs.
    sheet.AddPage(general.get());
    sheet.AddPage(layout.get());
    sheet.AddPage(attributes.get());
    sheet.AddPage(&custom);
    // The custom page was added last, so with four pages its index is 3. This has to be set before
    // DoModal, because OnInitDialog already uses it to enable or disable the tab. A page added
    // after the custom one would make the calculation point to the wrong tab.
    sheet.SetCustomTabIndex(sheet.GetPageCount() - 1);
    const int result = static_cast<int>(sheet.DoModal());
    // Every result other than IDOK is reported as a cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}

// The General pages need the concrete data type. Each of these overrides casts the copy to the
// type of its kind and returns null if it does not fit, which EditProperties takes as a cancel.
std::unique_ptr<CPropertyPage> CTCPanelKeyOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CFuncTouchCellData>(copy);
    return data ? std::make_unique<CTCPanelKeyGenPpg>(data) : nullptr;
}
std::unique_ptr<CPropertyPage> CTCAsciiKeyOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CAsciiTouchCellData>(copy);
    return data ? std::make_unique<CTCAsciiKeyGenPpg>(data) : nullptr;
}
std::unique_ptr<CPropertyPage> CTCPushBtnOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CPushTouchCellData>(copy);
    return data ? std::make_unique<CTCPushBtnGenPpg>(data) : nullptr;
}
std::unique_ptr<CPropertyPage> CTCIllumBtnOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CIllumTouchCellData>(copy);
    return data ? std::make_unique<CTCIllumBtnGenPpg>(data) : nullptr;
}
std::unique_ptr<CPropertyPage> CTCSwitchOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CSwitchTouchCellData>(copy);
    return data ? std::make_unique<CTCSwitchGenPpg>(data) : nullptr;
}
std::unique_ptr<CPropertyPage> CTCLightOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<CLightTouchCellData>(copy);
    return data ? std::make_unique<CTCLightGenPpg>(data) : nullptr;
}
// Generic buttons keep their data in COldTouchCellData, the same type their description reads.
std::unique_ptr<CPropertyPage> CTCGenericBtnOb::MakeGeneralPage(CObDataChunk* copy) const {
    auto* data = ChunkAs<COldTouchCellData>(copy);
    return data ? std::make_unique<CTCGenericBtnGenPpg>(data) : nullptr;
}

// ---- descriptions ------------------------------------------------------------------------

void CTCPanelKeyOb::GetDescription(CString& text) const {
    const auto* key = dynamic_cast<const CFuncTouchCellData*>(m_pChunk);
    // Data of another type leaves the key text empty but still gives the surrounding description.
    text = Formatted(IDS_TC_PANEL_KEY_DESCRIPTION, key ? key->GetKeyText().c_str() : "");
}

void CTCAsciiKeyOb::GetDescription(CString& text) const {
    const auto* key = dynamic_cast<const CAsciiTouchCellData*>(m_pChunk);
    text = Formatted(IDS_TC_ASCII_KEY_DESCRIPTION, key ? key->GetCharText().c_str() : "");
}

void CTCPushBtnOb::GetDescription(CString& text) const {
    auto* push = dynamic_cast<CPushTouchCellData*>(m_pChunk);
    // Without push button data the text is emptied, so the caller's earlier contents do not
    // remain.
    if (!push) return text.Empty();
    text = Formatted(IDS_TC_PUSH_DESCRIPTION, ActionName(push->GetPushRecord().mode).GetString(),
                     ReferenceText(push->GetReference()).c_str());
    const CString withNode = ReferenceWithNode(push->GetReference(), IDS_TC_NODE);
    // Appends only the node part. The text with node starts with the plain reference, so cutting
    // off that length leaves the suffix: for a reference of 4 characters Mid(4) starts right
    // behind it. The node thus follows the whole formatted sentence instead of the address within
    // it. Without a node the remainder is empty.
    text += withNode.Mid(static_cast<int>(ReferenceText(push->GetReference()).size()));
}

void CTCIllumBtnOb::GetDescription(CString& text) const {
    auto* illum = dynamic_cast<CIllumTouchCellData*>(m_pChunk);
    if (!illum) return text.Empty();
    // Built from three resource texts: the action, the button's reference and the lamp's. Here the
    // node stays next to its address, in brackets, since two references could otherwise not be
    // told apart.
    text = Formatted(IDS_TC_ILLUM_DESCRIPTION, ActionName(illum->GetIllumRecord().mode).GetString());
    text += Formatted(IDS_TC_ILLUM_BUTTON_REF,
                      ReferenceWithNode(illum->GetButtonReference(), IDS_TC_NODE_IN_BRACKETS).GetString());
    text += Formatted(IDS_TC_ILLUM_LIGHT_REF,
                      ReferenceWithNode(illum->GetLampReference(), IDS_TC_NODE_IN_BRACKETS).GetString());
}

void CTCLightOb::GetDescription(CString& text) const {
    auto* light = dynamic_cast<CLightTouchCellData*>(m_pChunk);
    if (!light) return text.Empty();
    // Calls Format directly because the state count is a number, which Formatted cannot take.
    text.Format(OwnString(IDS_TC_LIGHT_DESCRIPTION).GetString(), light->GetStateCount(),
                ReferenceText(light->GetReference()).c_str());
    const CString withNode = ReferenceWithNode(light->GetReference(), IDS_TC_NODE);
    text += withNode.Mid(static_cast<int>(ReferenceText(light->GetReference()).size()));
}

void CTCSwitchOb::GetDescription(CString& text) const {
    auto* selector = dynamic_cast<CSwitchTouchCellData*>(m_pChunk);
    if (!selector) return text.Empty();
    CString references;
    // States count from 0 in the data and from 1 in the text, so two states give lines beginning
    // "Ref:1" and "Ref:2". The line feed comes before each entry, which puts the first one on a
    // new line as well.
    for (int state = 0; state < selector->GetStateCount(); ++state) {
        CString line;
        line.Format("\nRef:%d", state + 1);
        references += line;
        references += ReferenceWithNode(selector->GetReference(state), IDS_TC_NODE);
    }
    text = Formatted(IDS_TC_SWITCH_DESCRIPTION, references.GetString());
}

void CTCGenericBtnOb::GetDescription(CString& text) const {
    auto* button = dynamic_cast<COldTouchCellData*>(m_pChunk);
    if (!button) return text.Empty();
    const sOLDTOUCHREC& record = button->GetButtonRecord();
    CString kind;
    std::string value;
    if (record.action == kGenericAscii) {
        kind = OwnString(IDS_TC_KIND_ASCII_KEY);
        // Only the low byte is the character: a key code of 0x0141 shows as "A" (0x41). Code 0
        // gives an empty text instead of a string holding a null character.
        value = record.keyCode ? std::string(1, static_cast<char>(record.keyCode & 0xFF)) : std::string();
    } else if (record.action == kGenericPanelKey) {
        kind = OwnString(IDS_TC_KIND_PANEL_KEY);
        value = button->GetKeyName();
    } else {
        kind = OwnString(IDS_TC_KIND_MACRO);
        value = MacroSummary(button->GetKeyMacro());
    }
    // The reference is shown only if the light is switched on and the style can show an indicator;
    // the record may keep the light flag under a style that has none.
    if (record.light && CTCGenericBtnGenPpg::StyleHasIndicator(record.touch.head.subKind)) {
        text = Formatted(IDS_TC_GENERIC_WITH_REF, kind.GetString(), value.c_str(),
                         ReferenceText(button->GetReference()).c_str());
        const CString withNode = ReferenceWithNode(button->GetReference(), IDS_TC_NODE);
        text += withNode.Mid(static_cast<int>(ReferenceText(button->GetReference()).size()));
    } else {
        text = Formatted(IDS_TC_GENERIC_DESCRIPTION, kind.GetString(), value.c_str());
    }
}
