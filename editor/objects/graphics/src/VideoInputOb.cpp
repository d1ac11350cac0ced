/*
 * Draws a video window as a coloured frame and fill with a camera picture on top, and edits it
 * through a sheet of three pages that share one record. Channel, slider, number and colour changes
 * reach the record at once, while the check boxes and the display mode wait for OnApply. The
 * layout page depends on the channel picked on the general page, so it works out its enabled
 * controls again whenever it becomes active. Both pages keep flags in the same attributes word and
 * replace just their own bits.
 */
#include "graphics/VideoInputOb.h"

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>

#include "GraphicsModule.h"
#include "ObjectSheet.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/VideoInputData.h"
#include "objbase/ObPps.h"
#include "pageview/views/PageViewBase.h"
#include "graphics/resource.h"
#include "win32/resources.h"
#include "win32ui/gdi_metafile.h"

namespace {

constexpr LONG kBorderInset = 10;

// The panel's video inputs and, after them, its VGA inputs.
int VideoInputs() {
    // Without a current panel both counts are zero, so no inputs are listed.
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel ? panel->videoChannels : 0;
}
int VgaInputs() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel ? panel->videoWindows : 0;
}

std::vector<std::string> FirstNames(UINT listId, int count) {
    std::vector<std::string> names;
    // The resource string is a comma-separated list, cut to the inputs the panel has: "A,B,C" with
    // a count of 2 gives A and B. A list shorter than the count ends the loop early, and blanks
    // around a name are kept.
    std::stringstream list(graphics::OwnString(listId).GetString());
    std::string name;
    while (static_cast<int>(names.size()) < count && std::getline(list, name, ',')) names.push_back(name);
    return names;
}

void FillRect(CDC* dc, const model::Rect& r, COLORREF colour) {
    const RECT area{r.left, r.top, r.right, r.bottom};
    dc->FillSolidRect(&area, colour);
}

}  // namespace

CVideoInputData* CVideoInputOb::GetData() const { return dynamic_cast<CVideoInputData*>(m_pChunk); }

void CVideoInputOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    // The position and size come from the chunk, so without one the object keeps its rectangle.
    if (!m_pChunk) return;
    const model::Point at = m_pChunk->GetPosition();
    const model::Size size = m_pChunk->GetSize();
    SetSizePos(size.cx, size.cy, at.x, at.y);
}

void CVideoInputOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    CVideoInputData* data = GetData();
    if (!dc || !data) return;
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
    const model::Rect r = DrawRect(target).Normalized();
    const sOBHDR& head = *data->GetRecord();
    // FillSolidRect changes the context's background colour, so the caller's is remembered here
    // and put back before the picture is played.
    const COLORREF previous = ::GetBkColor(*dc);
    // The whole rectangle takes the border colour and the inner one is painted over it, which
    // leaves a frame 10 units wide: a window 100 wide keeps a fill of 80. The border must
    // therefore come first.
    FillRect(dc, r, draw::GetDrawColor(head.colour2, head.paletteKind) & 0xFFFFFFu);
    FillRect(dc, {r.left + kBorderInset, r.top + kBorderInset, r.right - kBorderInset, r.bottom - kBorderInset},
             draw::GetDrawColor(head.colour1, head.paletteKind) & 0xFFFFFFu);
    dc->SetBkColor(previous);
    PlayWindowPicture(dc, r);
}

namespace {

// The camera of resource 520, read once from the library's resources.
HENHMETAFILE WindowPicture() {
    // The static is initialised on the first call and the result is kept, a failure included: if
    // the resource cannot be loaded, windows are drawn without the picture from then on.
    static const HENHMETAFILE picture = [] {
        const HMODULE module = graphics::OwnModule();
        const HRSRC found = FindResource(module, MAKEINTRESOURCE(IDR_VIDEO_WINDOW_PICTURE), "EMF");
        const HGLOBAL loaded = found ? LoadResource(module, found) : 0;
        const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
        return bytes ? SetEnhMetaFileBits(SizeofResource(module, found), bytes) : nullptr;
    }();
    return picture;
}

}  // namespace

void CVideoInputOb::PlayWindowPicture(CDC* dc, const model::Rect& r) {
    // The metafile is stretched to the whole rectangle, frame included, whatever its own
    // proportions.
    const RECT area{r.left, r.top, r.right, r.bottom};
    if (HENHMETAFILE picture = WindowPicture()) PlayEnhMetaFile(*dc, picture, &area);
}

// The sheet opens over the view, so its pages find the page and the layers.
BOOL CVideoInputOb::InitNew(CPageViewBase* view) { return EditProperties(view, m_pChunk) == IDOK; }

int CVideoInputOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return graphics::RunObjectSheet<CVideoInputOb, CVideoInputData, CVideoInputGenPpg, CVideoInputLayPpg,
                                     CVideoAttribPpg>(parent, copy);
}

// ---- General ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CVideoInputGenPpg, CPropertyPageExt)
    ON_CBN_SELCHANGE(IDC_VIDEO_CHANNEL, OnChannelChanged)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CVideoInputGenPpg::CVideoInputGenPpg(CVideoInputData* data) : CPropertyPageExt(IDD_VIDEO_GENERAL, 0), m_pData(data) {}

BOOL CVideoInputGenPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    const sVIDEOREC& record = m_pData->GetVideoRecord();
    // Video inputs are added before VGA inputs because the list position is used as the channel
    // number. With 4 video inputs, position 4 is the first VGA input.
    for (const std::string& name : FirstNames(IDS_VIDEO_INPUTS, VideoInputs()))
        SendDlgItemMessage(IDC_VIDEO_CHANNEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    for (const std::string& name : FirstNames(IDS_VGA_INPUTS, VgaInputs()))
        SendDlgItemMessage(IDC_VIDEO_CHANNEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    for (const char* mode : {"On", "Off"})
        SendDlgItemMessage(IDC_VIDEO_DISPLAY_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
    CheckDlgButton(IDC_VIDEO_NO_RELOAD, (record.attributes & VIDEO_ATTR_NO_RELOAD) ? BST_CHECKED : BST_UNCHECKED);
    // The mode is stored multiplied by 4, above the two lowest bits of the word, so dividing the
    // masked value gives the list position: a stored 4 selects entry 1, "Off".
    SendDlgItemMessage(IDC_VIDEO_DISPLAY_MODE, CB_SETCURSEL, (record.attributes & VIDEO_ATTR_DISPLAY_MODE) / 4);
    SetDlgItemText(IDC_VIDEO_FLAG_NAME, m_pData->GetVariableName(model::kVdoFlag).c_str());
    SetDlgItemText(IDC_VIDEO_INPUT_NAME, m_pData->GetVariableName(model::kVdoInput).c_str());
    SendDlgItemMessage(IDC_VIDEO_CHANNEL, CB_SETCURSEL, record.channel);
    return TRUE;
}

void CVideoInputGenPpg::OnChannelChanged() {
    const auto chosen = SendDlgItemMessage(IDC_VIDEO_CHANNEL, CB_GETCURSEL);
    // Stored at once rather than on Apply, so that the layout page sees the new channel when the
    // user turns to it. A negative position means no selection and changes nothing.
    if (chosen >= 0) m_pData->GetVideoRecord().channel = static_cast<BYTE>(chosen);
}

BOOL CVideoInputGenPpg::OnApply() {
    sVIDEOREC& record = m_pData->GetVideoRecord();
    WORD attributes = record.attributes;
    const auto mode = SendDlgItemMessage(IDC_VIDEO_DISPLAY_MODE, CB_GETCURSEL);
    // Without a selection the message returns a negative number and the old mode bits stay.
    // Otherwise the field is cleared before the new value goes in, so bits of the former mode
    // cannot remain: mode 1 puts in 4.
    if (mode >= 0 && mode <= 5)
        attributes = static_cast<WORD>((attributes & ~VIDEO_ATTR_DISPLAY_MODE) | (static_cast<WORD>(mode) * 4));
    attributes = static_cast<WORD>((attributes & ~VIDEO_ATTR_NO_RELOAD) |
                                   (IsDlgButtonChecked(IDC_VIDEO_NO_RELOAD) == BST_CHECKED ? VIDEO_ATTR_NO_RELOAD : 0));
    // The bits owned by the layout page are carried over unchanged, so the two pages may apply in
    // either order.
    record.attributes = attributes;
    return CPropertyPageExt::OnApply();
}

// ---- Layout -------------------------------------------------------------------

struct CVideoInputLayPpg::Setting {
    // One row ties a picture value to its slider, its edit field and the label that shows its
    // variable name. The limits apply to slider and typed numbers alike, while step sets just the
    // spacing of the slider's ticks.
    UINT slider, edit, label;
    model::VideoName name;
    int minimum, maximum, step;
};

const CVideoInputLayPpg::Setting* CVideoInputLayPpg::SettingOfSlider(UINT id) {
    static const std::array<Setting, 6> settings{{
        {IDC_VIDEO_BRIGHTNESS, IDC_VIDEO_BRIGHTNESS_EDIT, 6187, model::kBrightness, -128, 127, 5},
        {IDC_VIDEO_CONTRAST, IDC_VIDEO_CONTRAST_EDIT, 6188, model::kContrast, -128, 127, 5},
        {IDC_VIDEO_X_SCALE, IDC_VIDEO_X_SCALE_EDIT, 6189, model::kXScale, 1, 65535, 10},
        {IDC_VIDEO_Y_SCALE, IDC_VIDEO_Y_SCALE_EDIT, 6190, model::kYScale, 1, 65535, 10},
        {IDC_VIDEO_X_OFFSET, IDC_VIDEO_X_OFFSET_EDIT, 6191, model::kXOffset, 0, 600, 10},
        {IDC_VIDEO_Y_OFFSET, IDC_VIDEO_Y_OFFSET_EDIT, 6192, model::kYOffset, 0, 500, 10},
    }};
    // Id 0 hands out the start of the table for OnInitDialog, which walks six rows from there.
    // Adding or removing a row means changing that loop as well.
    if (id == 0) return settings.data();
    // Either control's id finds the row, which is why the lookup by edit field can simply forward
    // here. An id outside the table gives null, and the handlers then do nothing.
    for (const Setting& setting : settings)
        if (setting.slider == id || setting.edit == id) return &setting;
    return nullptr;
}

const CVideoInputLayPpg::Setting* CVideoInputLayPpg::SettingOfEdit(UINT id) { return SettingOfSlider(id); }

BEGIN_MESSAGE_MAP(CVideoInputLayPpg, CPropertyPageExt)
    ON_MESSAGE(WM_HSCROLL, OnSliderMoved)
    ON_EN_CHANGE(IDC_VIDEO_BRIGHTNESS_EDIT, OnBrightnessEdit)
    ON_EN_CHANGE(IDC_VIDEO_CONTRAST_EDIT, OnContrastEdit)
    ON_EN_CHANGE(IDC_VIDEO_X_SCALE_EDIT, OnXScaleEdit)
    ON_EN_CHANGE(IDC_VIDEO_Y_SCALE_EDIT, OnYScaleEdit)
    ON_EN_CHANGE(IDC_VIDEO_X_OFFSET_EDIT, OnXOffsetEdit)
    ON_EN_CHANGE(IDC_VIDEO_Y_OFFSET_EDIT, OnYOffsetEdit)
    ON_BN_CLICKED(IDC_VIDEO_FIXED_ASPECT, OnScaleOption)
    ON_BN_CLICKED(IDC_VIDEO_FIT_TO_SCALE, OnScaleOption)
    ON_MESSAGE(kColourWellChosen, OnColourChosen)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CVideoInputLayPpg::CVideoInputLayPpg(CVideoInputData* data) : CPropertyPageExt(IDD_VIDEO_LAYOUT, 0), m_pData(data) {}

int CVideoInputLayPpg::Value(const Setting& setting) const {
    const sVIDEOREC& record = m_pData->GetVideoRecord();
    // The vertical offset is handled by the default branch here and in Store, so a new value needs
    // its own case in both or it would read and overwrite that offset.
    switch (setting.name) {
    case model::kBrightness: return record.brightness;
    case model::kContrast: return record.contrast;
    case model::kXScale: return record.xScale;
    case model::kYScale: return record.yScale;
    case model::kXOffset: return record.xOffset;
    default: return record.yOffset;
    }
}

void CVideoInputLayPpg::Store(const Setting& setting, int value) {
    sVIDEOREC& record = m_pData->GetVideoRecord();
    // The casts narrow without a check and rely on the table's limits: -128 to 127 fits a signed
    // char, 65535 a WORD and 600 a SHORT. Widening a limit may need a wider record field.
    switch (setting.name) {
    case model::kBrightness: record.brightness = static_cast<signed char>(value); break;
    case model::kContrast: record.contrast = static_cast<signed char>(value); break;
    case model::kXScale: record.xScale = static_cast<WORD>(value); break;
    case model::kYScale: record.yScale = static_cast<WORD>(value); break;
    case model::kXOffset: record.xOffset = static_cast<SHORT>(value); break;
    default: record.yOffset = static_cast<SHORT>(value); break;
    }
}

BOOL CVideoInputLayPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    // Filling the edit fields raises their change notifications. The flag makes the handlers
    // ignore these, so opening the page does not write values back into the record.
    m_bBusy = true;
    const Setting* settings = SettingOfSlider(0);
    for (int i = 0; i < 6; ++i) {
        const Setting& setting = settings[i];
        // The range is set before the position, because a trackbar holds its position to the range
        // in force at that moment.
        SendDlgItemMessage(setting.slider, TBM_SETRANGEMIN, FALSE, setting.minimum);
        SendDlgItemMessage(setting.slider, TBM_SETRANGEMAX, FALSE, setting.maximum);
        SendDlgItemMessage(setting.slider, TBM_SETTICFREQ, setting.step);
        SendDlgItemMessage(setting.slider, TBM_SETPOS, TRUE, Value(setting));
        // The value passes through UINT, but TRUE asks for signed text, so -5 appears as -5.
        SetDlgItemInt(setting.edit, static_cast<UINT>(Value(setting)), TRUE);
        SetDlgItemText(setting.label, m_pData->GetVariableName(setting.name).c_str());
    }
    const sVIDEOREC& record = m_pData->GetVideoRecord();
    CheckDlgButton(IDC_VIDEO_FIXED_ASPECT, (record.attributes & VIDEO_ATTR_FIXED_ASPECT) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_VIDEO_FIT_TO_SCALE, (record.attributes & VIDEO_ATTR_FIT_TO_SCALE) ? BST_CHECKED : BST_UNCHECKED);
    const UINT wells[3] = {IDC_VIDEO_FILL_WELL, IDC_VIDEO_BORDER_WELL, IDC_VIDEO_TRANSPARENT_WELL};
    const BYTE indexes[3] = {record.head.colour1, record.head.colour2, record.head.colour3};
    for (int i = 0; i < 3; ++i) {
        // Each colour well takes the place of a dialog control: its rectangle is read, it is
        // hidden and its id is set to 0. Giving up the id matters because the well is created with
        // the same one, and a lookup by id must find the well.
        const HWND placeholder = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(wells[i]));
        if (!placeholder) continue;
        RECT r{};
        ::GetWindowRect(placeholder, &r);
        // The window rectangle comes in screen coordinates, but a child window is created in its
        // parent's client coordinates.
        ScreenToClient(&r);
        ::ShowWindow(placeholder, SW_HIDE);
        ::SetWindowLongPtr(placeholder, GWLP_ID, 0);
        m_wells[i].Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, wells[i]);
        m_wells[i].SetPopup(std::make_unique<CPanelColorPopup>());
        m_wells[i].SetColour(static_cast<COLORREF>(draw::GetPaletteColor(indexes[i], 0)) & 0xFFFFFFu);
    }
    m_bBusy = false;
    // This comes after the two scale boxes are checked, since the enabling is read from them.
    ApplyEnabling();
    return TRUE;
}

BOOL CVideoInputLayPpg::OnSetActive() {
    // The channel may have been changed on the general page since this one was last shown.
    ApplyEnabling();
    return CPropertyPageExt::OnSetActive();
}

// Brightness and contrast are the video inputs' only: a channel past them
// names a VGA input. The scales follow the two scale options.
void CVideoInputLayPpg::ApplyEnabling() {
    if (!GetSafeHwnd()) return;
    // Channels count from 0, so with 4 video inputs 0 to 3 are video and 4 is VGA. Without a panel
    // the count is 0 and brightness and contrast are disabled.
    const bool vga = m_pData->GetVideoRecord().channel >= VideoInputs();
    for (UINT id : {IDC_VIDEO_BRIGHTNESS, IDC_VIDEO_BRIGHTNESS_EDIT, IDC_VIDEO_CONTRAST, IDC_VIDEO_CONTRAST_EDIT})
        EnableDlgItem(id, !vga);
    // The boxes are read instead of the record, which receives these options in OnApply and would
    // lag behind a click.
    const bool fixed = IsDlgButtonChecked(IDC_VIDEO_FIXED_ASPECT) == BST_CHECKED;
    const bool fit = IsDlgButtonChecked(IDC_VIDEO_FIT_TO_SCALE) == BST_CHECKED;
    // A fixed aspect ratio leaves just the X scale to be set, while fitting to scale disables
    // both.
    for (UINT id : {IDC_VIDEO_Y_SCALE, IDC_VIDEO_Y_SCALE_EDIT}) EnableDlgItem(id, !(fixed || fit));
    for (UINT id : {IDC_VIDEO_X_SCALE, IDC_VIDEO_X_SCALE_EDIT}) EnableDlgItem(id, !fit);
}

LRESULT CVideoInputLayPpg::OnSliderMoved(WPARAM, LPARAM slider) {
    // The message carries the slider's window handle, and its control id leads to the table row.
    const Setting* setting = SettingOfSlider(static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(slider))));
    if (!setting || m_bBusy) return 0;
    const int value = static_cast<int>(SendDlgItemMessage(setting->slider, TBM_GETPOS));
    Store(*setting, value);
    // Writing the number would raise the edit field's change handler, which would store the value
    // and move the slider again; the flag breaks that loop.
    m_bBusy = true;
    SetDlgItemInt(setting->edit, static_cast<UINT>(value), TRUE);
    m_bBusy = false;
    return 0;
}

// A number out of range is held to it, shown so and stored.
void CVideoInputLayPpg::OnEditChanged(UINT id) {
    const Setting* setting = SettingOfEdit(id);
    if (!setting || m_bBusy) return;
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    // Empty or non-numeric text counts as 0 and is then held to the limits, so clearing an X scale
    // stores 1.
    const long typed = std::strtol(text.GetString(), nullptr, 10);
    const int value = static_cast<int>(std::clamp<long>(typed, setting->minimum, setting->maximum));
    m_bBusy = true;
    // The text is rewritten just when the limits changed the number: 700 as X offset becomes 600.
    // A lone "-" typed for brightness counts as 0, which is in range, so it stays and the user can
    // go on typing.
    if (value != typed) SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
    SendDlgItemMessage(setting->slider, TBM_SETPOS, TRUE, value);
    m_bBusy = false;
    Store(*setting, value);
}

void CVideoInputLayPpg::OnScaleOption() { ApplyEnabling(); }

LRESULT CVideoInputLayPpg::OnColourChosen(WPARAM control, LPARAM colour) {
    sOBHDR& head = *m_pData->GetRecord();
    const int index = draw::GetPaletteIndex(static_cast<DWORD>(colour), 0);
    // A colour without a palette index leaves the record alone and the sheet is not notified.
    if (index < 0) return 0;
    switch (control) {
    case IDC_VIDEO_FILL_WELL: head.colour1 = static_cast<BYTE>(index); break;
    case IDC_VIDEO_BORDER_WELL: head.colour2 = static_cast<BYTE>(index); break;
    case IDC_VIDEO_TRANSPARENT_WELL: head.colour3 = static_cast<BYTE>(index); break;
    default: return 0;
    }
    // The sheet is told after the record has changed, and just for one of the three wells; another
    // control id has already returned.
    NotifyObSheet(this);
    return 0;
}

BOOL CVideoInputLayPpg::OnApply() {
    sVIDEOREC& record = m_pData->GetVideoRecord();
    // Both option bits are cleared first, so an unchecked box removes its option. The bits the
    // general page writes are kept.
    WORD attributes = static_cast<WORD>(record.attributes & ~(VIDEO_ATTR_FIXED_ASPECT | VIDEO_ATTR_FIT_TO_SCALE));
    if (IsDlgButtonChecked(IDC_VIDEO_FIXED_ASPECT) == BST_CHECKED) attributes |= VIDEO_ATTR_FIXED_ASPECT;
    if (IsDlgButtonChecked(IDC_VIDEO_FIT_TO_SCALE) == BST_CHECKED) attributes |= VIDEO_ATTR_FIT_TO_SCALE;
    record.attributes = attributes;
    return CPropertyPageExt::OnApply();
}
