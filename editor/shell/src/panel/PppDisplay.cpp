/*
 * Lets the user recolour the editor's screen objects and see each change in the open views at
 * once. A chosen colour goes into the options straight away for the preview and into m_working,
 * which OnOK commits. m_atStart keeps the colours the page opened with, so that OnCancel can undo
 * the preview.
 */
#include "shell/resource.h"
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

IMPLEMENT_DYNAMIC(CPppDisplay, COptionsPage)

namespace {

enum : UINT {
    kDisplayTemplate = 91,
    kWellId = 100,
    kObjectLabel = 805,
    kObjectList = 806,
};

// The well's place and size on the page, in pixels.
constexpr RECT kWellPlace = {40, 40, 110, 64};

}  // namespace

BEGIN_MESSAGE_MAP(CPppDisplay, COptionsPage)
    ON_LBN_SELCHANGE(kObjectList, OnObjectChosen)
    ON_MESSAGE(kColourWellChosen, OnColourWellChosen)
END_MESSAGE_MAP()

CPppDisplay::CPppDisplay(COptionsMgr* options)
    : COptionsPage(kDisplayTemplate, options), m_working(options->crColours), m_atStart(options->crColours) {}

void CPppDisplay::OnInitPage() {
    ShowDlgItem(kObjectLabel, SW_SHOW);
    ShowDlgItem(kObjectList, SW_SHOW);
    // The list position doubles as the index into the colour tables. The string ids must therefore
    // be consecutive and in table order, and the list box must not sort its entries.
    for (UINT id = IDS_COLOUR_SCREEN_TEXT; id < IDS_COLOUR_SCREEN_TEXT + kEditorColourCount; ++id) {
        CString name;
        name.LoadString(id);
        SendDlgItemMessage(kObjectList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    SendDlgItemMessage(kObjectList, LB_SETCURSEL, 0);
    m_well.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kWellPlace, this, kWellId);
    m_well.SetColour(m_working[0]);
}

int CPppDisplay::SelectedEntry() const {
    const auto selected = static_cast<int>(SendDlgItemMessage(kObjectList, LB_GETCURSEL));
    // LB_GETCURSEL gives a negative value without a selection; that and any index past the colour
    // table become -1, on which callers return before indexing.
    return selected >= 0 && selected < kEditorColourCount ? selected : -1;
}

void CPppDisplay::ShowEverywhere() {
    m_pOptions->ApplyAllColours();
    if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->UpdateAllViews(nullptr);
}

void CPppDisplay::OnObjectChosen() {
    const int selected = SelectedEntry();
    if (selected < 0) return;
    m_well.SetColour(m_working[static_cast<std::size_t>(selected)]);
    m_pOptions->ApplyAllColours();
}

LRESULT CPppDisplay::OnColourWellChosen(WPARAM control, LPARAM colour) {
    OnColourChanged(static_cast<UINT>(control), static_cast<COLORREF>(colour));
    return 0;
}

void CPppDisplay::OnColourChanged(UINT control, COLORREF colour) {
    const int selected = SelectedEntry();
    if (selected < 0) return;
    const auto entry = static_cast<std::size_t>(selected);
    // A colour reported for another control id is previewed only, and OnOK overwrites it with
    // m_working.
    if (control == kWellId) m_working[entry] = colour;
    m_pOptions->crColours[entry] = colour;
    m_pOptions->ApplyColour(selected);
    ShowEverywhere();
}

void CPppDisplay::OnOK() {
    m_pOptions->crColours = m_working;
    ShowEverywhere();
    COptionsPage::OnOK();
}

void CPppDisplay::OnCancel() {
    // The preview has already changed the options, so cancelling must put the whole starting table
    // back and repaint.
    m_pOptions->crColours = m_atStart;
    ShowEverywhere();
    COptionsPage::OnCancel();
}
