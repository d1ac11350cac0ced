/*
 * Shows a field whose controller value selects one picture of a list, and edits that list. The
 * value range sets the number of frames: the minimum stands for the first picture, and each
 * further value for the next one. The page object draws the current frame, keeping the first one
 * rendered. The frames page works on the same record and picture list, and passes changes of the
 * count or minimum through the plug-in's limits before storing them. RenderFrame serves both, so
 * the object and the preview scale pictures by the same rule.
 */
#include "fields/FieldDynGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "afxui/ResourceChain.h"
#include "graphlib/CDynGraphDlg.h"
#include "modelservices/PanelDescription.h"
#include "draw/DibConversion.h"
#include "draw/DibDrawing.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/PanelPalette.h"
#include "kernel/objects/PanelWindow.h"
#include "fields/resource.h"
#include "win32/memory.h"

namespace {

constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;
// Both bounds hold for the speed edit and the slider. The number is a delay, so the slowest play
// has the largest one.
constexpr int kSlowest = 5000;
constexpr int kFastest = 10;

RECT ToRect(const model::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool SignedFormat(const tagFIELDREC& record) { return (record.display.flags & kDispSigned) != 0; }

// The number of frames of a range: maximum - minimum + 1, 0 when negative.
int FramesOf(DWORD minimum, DWORD maximum) {
    // The limits are read as signed and subtracted in 64 bits, as the full 32-bit range would
    // overflow. Minimum -2 and maximum 3 give 6 frames; minimum 5 and maximum 0 give -4, which
    // becomes 0.
    const long long count = static_cast<long long>(static_cast<LONG>(maximum)) - static_cast<LONG>(minimum) + 1;
    return static_cast<int>(std::clamp<long long>(count, 0, 1 << 30));
}

int FramesOf(const tagFIELDREC& record) { return FramesOf(record.display.minimum, record.display.maximum); }

}  // namespace

namespace fields {

// Returns 0 for a blank frame or an empty size, which callers take as nothing to draw. Otherwise
// the caller is responsible for the rendered block. The picture's own flag chooses between
// resampling and plain stretching.
HGLOBAL RenderFrame(const CBitmapData* picture, model::Size size) {
    if (!picture || !picture->GetDibHandle() || size.cx <= 0 || size.cy <= 0) return 0;
    return picture->HasAttributeFlag(kResampleOnResize) ? draw::ResizeDib(picture->GetDibHandle(), size, false)
                                                        : draw::StretchDibToPanel(picture->GetDibHandle(), size, false);
}

}  // namespace fields

// ---- the page object ---------------------------------------------------------------

CFieldDynGraphOb::CFieldDynGraphOb(CObDataChunk* chunk) : CFieldOb(chunk) {
    m_nCropMarks = 1;
    m_bResize = TRUE;
}

CFieldDynGraphOb::~CFieldDynGraphOb() {
    if (m_hFirstFrame) GlobalFree(m_hFirstFrame);
}

CDynGraphicField* CFieldDynGraphOb::GetGraphic() const { return dynamic_cast<CDynGraphicField*>(m_pChunk); }

model::Size CFieldDynGraphOb::GetDefaultSize() const {
    const sDISPLAYREC& display = PanelWindow().display;
    // Eight characters wide and four lines high: a panel font of 8 x 16 pixels gives 64 x 64.
    return {8 * display.charWidth, 4 * display.charHeight};
}

// Keeps the first frame rendered at the object's size, so that Draw need not scale it at each
// paint. The old block is freed and the handle cleared first; a field without pictures is then
// left with no frame.
void CFieldDynGraphOb::RenderFirstFrame() {
    if (m_hFirstFrame) GlobalFree(m_hFirstFrame);
    m_hFirstFrame = 0;
    const CDynGraphicField* graphic = GetGraphic();
    const CBitmapDataVector* list = graphic ? graphic->GetImageList() : nullptr;
    if (!list || list->empty()) return;
    m_hFirstFrame = fields::RenderFrame(list->front(), m_rect.Normalized().GetSize());
}

void CFieldDynGraphOb::AttachData(CObDataChunk* chunk) {
    CFieldOb::AttachData(chunk);
    const CDynGraphicField* graphic = GetGraphic();
    m_nFrames = graphic && graphic->GetFieldRecord() ? FramesOf(*graphic->GetFieldRecord()) : 0;
    RenderFirstFrame();
}

void CFieldDynGraphOb::RectFromData() {
    CFieldOb::RectFromData();
    // The kept frame fits one size only, so it is rendered anew whenever the rectangle is read
    // from the data, unless that rectangle is empty.
    if (m_rect.Width() && m_rect.Height()) RenderFirstFrame();
}

void CFieldDynGraphOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const CDynGraphicField* graphic = GetGraphic();
    if (!dc || !graphic) return;
    const HDC hdc = *dc;
    const model::Rect t = DrawRect(target);
    HGLOBAL frame = 0;
    HGLOBAL temporary = 0;
    // State 0 uses the kept first frame. A later state is rendered for this call at the target's
    // size and freed below. A state beyond the list, such as 3 with three pictures, draws no
    // picture, only the marks.
    if (m_nState <= 0) {
        frame = m_hFirstFrame;
    } else if (const CBitmapDataVector* list = graphic->GetImageList();
               list && static_cast<int>(list->size()) > m_nState) {
        temporary = fields::RenderFrame((*list)[static_cast<std::size_t>(m_nState)], t.Normalized().GetSize());
        frame = temporary;
    }
    if (frame) {
        const RECT r = ToRect(t);
        const LONG transparent = graphic->GetColour5();
        // A panel without colour takes the monochrome path. On a colour panel the transparent
        // colour is left out only when no flags are given, the draw mode is kNoFill and a colour
        // is set; otherwise the picture is drawn opaque.
        if (!draw::PanelHasColour()) {
            draw::DrawDib(hdc, r, frame, nullptr, BLACKONWHITE, true);
        } else if (flags != 0 || graphic->GetRecord()->drawMode != kNoFill || transparent == model::kNoColour) {
            draw::DrawDib(hdc, r, frame, nullptr, COLORONCOLOR, false);
        } else {
            draw::DrawDibTransparent(hdc, frame, r.left, r.top, r.right, r.bottom,
                                     static_cast<COLORREF>(transparent) & 0xFFFFFFu);
        }
    }
    if (temporary) GlobalFree(temporary);
    if (GetCropMarks()) {
        DrawEdgeMarks(dc, target);
        DrawDottedFrame(dc, target);
    }
}

// The pictures bring their own colours, so the four colour commands are refused here; CPavOb
// answers for the others.
BOOL CFieldDynGraphOb::CanApplyCommand(UINT command) const {
    switch (command) {
    case ID_OB_LINE_COLOUR:
    case ID_OB_FILL_COLOUR:
    case ID_OB_TEXT_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return FALSE;
    default: return CPavOb::CanApplyCommand(command);
    }
}

// Each click shows the next frame and wraps after the last: with three frames the state runs 0, 1,
// 2, 0. With no frames it stays at 0.
BOOL CFieldDynGraphOb::OnLButtonDown(UINT, int, int) {
    if (!m_pChunk) return FALSE;
    ++m_nState;
    if (m_nState >= m_nFrames) m_nState = 0;
    return TRUE;
}

void CFieldDynGraphOb::GetDescription(CString& text) const {
    const CDynGraphicField* graphic = GetGraphic();
    if (!graphic) return;
    fields::FieldDriverLink driver;
    CString address;
    // Without a plug-in the address stays empty, and the description is still made. The node is
    // added only when its code is not 0.
    if (driver.Prepare(*graphic->GetFieldRecord())) address = driver.AddressText(graphic->GetFieldRecord()->address);
    text.Format(fields::OwnString(IDS_DYNGRAPH_DESCRIPTION).GetString(), address.GetString());
    if (const WORD node = graphic->GetAddress().GetNodeCode()) {
        CString suffix;
        suffix.Format(fields::OwnString(IDS_FIELD_NODE).GetString(), static_cast<int>(node));
        text += suffix;
    }
}

int CFieldDynGraphOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunFieldSheet(kDynGraphFieldTool, parent, copy);
}

// ---- the general page ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldDynGraphGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleChanged)
    ON_BN_CLICKED(IDC_FIELD_SIGNED, OnSignedBit)
    ON_BN_CLICKED(IDC_FIELD_UNSIGNED, OnUnsignedBit)
END_MESSAGE_MAP()

CFieldDynGraphGenPpg::CFieldDynGraphGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_FIELD_DYNGRAPH_GENERAL) {}

BOOL CFieldDynGraphGenPpg::OnInitDialog() {
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    FillStyleList(m_styles, {"Dynamic Graphic;5"}, IDB_STYLE_DYNGRAPH, 1);
    SelectStyleValue(m_styles, model::kDisplayGraphics);
    SelectReferenceRadio();
    CFieldGenPpg::UpdateControls();
    m_bBusy = FALSE;
    return TRUE;
}

// The list holds a single style, so a change of selection leaves the record as it is.
void CFieldDynGraphGenPpg::OnStyleChanged(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}


// ---- the frames page -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldAnimatePpg2, CPropertyPageExt)
    ON_COMMAND(ID_FRAMES_REPEAT, OnRepeat)
    ON_COMMAND(ID_FRAMES_NEXT, OnNext)
    ON_COMMAND(ID_FRAMES_PLAY, OnPlay)
    ON_COMMAND(ID_FRAMES_PREVIOUS, OnPrevious)
    ON_COMMAND(ID_FRAMES_STOP, OnStop)
    ON_BN_CLICKED(IDC_FRAMES_EDIT, OnEditPictures)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_EN_CHANGE(IDC_FRAMES_SPEED, OnSpeedChanged)
    ON_EN_CHANGE(IDC_FRAMES_COUNT, OnCountChanged)
    ON_EN_CHANGE(IDC_FRAMES_MINIMUM, OnMinimumChanged)
    ON_BN_CLICKED(IDC_FRAMES_RESAMPLE, OnResample)
    ON_MESSAGE(0x0363, OnIdleUpdate)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldAnimatePpg2::CFieldAnimatePpg2(CDynGraphicField* data) : CPropertyPageExt(IDD_FIELD_FRAMES, 0), m_pData(data) {}

CFieldAnimatePpg2::~CFieldAnimatePpg2() {
    // The button only shows the bitmap; BM_SETIMAGE does not pass on its ownership, so the page
    // deletes it.
    if (m_hEditPicture) DeleteObject(reinterpret_cast<HGDIOBJ>(m_hEditPicture));
}

tagFIELDREC& CFieldAnimatePpg2::Record() { return *m_pData->GetFieldRecord(); }

BOOL CFieldAnimatePpg2::OnInitDialog() {
    // Filling an edit sends its change message at once. The flag keeps the handlers from storing a
    // range while the count and the other controls are not yet set.
    m_bInitialising = TRUE;
    CPropertyPageExt::OnInitDialog();
    // ClampFrameRange asks this driver about every new range, so it is prepared before the edits
    // come into use.
    m_driver.Prepare(Record());
    CreateToolBar();
    const LPCSTR picture = MAKEINTRESOURCE(IDB_FRAMES_EDIT);
    m_hEditPicture = LoadBitmap(AfxFindResourceHandle(picture, RT_BITMAP), picture);
    if (m_hEditPicture)
        SendDlgItemMessage(IDC_FRAMES_EDIT, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hEditPicture));
    SendDlgItemMessage(IDC_FRAMES_SPEED_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(kFastest, kSlowest));
    SendDlgItemMessage(IDC_FRAMES_SPEED_SLIDER, TBM_SETTICFREQ, 10, 0);
    SendDlgItemMessage(IDC_FRAMES_SPEED_SLIDER, TBM_SETPOS, TRUE, m_nSpeed);
    SetDlgItemInt(IDC_FRAMES_SPEED, static_cast<UINT>(m_nSpeed), FALSE);

    m_pAnimation = std::make_unique<CDibAnimation>(TRUE);  // the page's rendered frames
    m_pAnimation->SubclassDlgItem(IDC_FRAMES_AREA, this);
    m_pAnimation->SetRepeat(m_bRepeat);
    m_pAnimation->SetDelay(static_cast<UINT>(m_nSpeed));

    // The count and the frame size must be known before RenderFrames, which adds no more frames
    // than m_nFrames.
    m_nFrames = FramesOf(Record());
    SendDlgItemMessage(IDC_FRAMES_SPIN, UDM_SETRANGE32, 0, kMaxFrames);
    m_objectSize = m_pData->GetSize();
    m_pAnimation->SetFrameSize(SIZE{m_objectSize.cx, m_objectSize.cy});
    RenderFrames();
    SetDlgItemInt(IDC_FRAMES_MINIMUM, Record().display.minimum, TRUE);
    SetDlgItemInt(IDC_FRAMES_COUNT, static_cast<UINT>(m_nFrames), TRUE);
    // The first picture found speaks for the whole list, as OnResample writes the flag to each
    // picture. With blank frames only, the box stays unchecked.
    bool resample = false;
    if (const CBitmapDataVector* list = m_pData->GetImageList())
        for (const CBitmapData* picture : *list)
            if (picture) {
                resample = picture->HasAttributeFlag(kResampleOnResize);
                break;
            }
    CheckDlgButton(IDC_FRAMES_RESAMPLE, resample ? BST_CHECKED : BST_UNCHECKED);
    m_bInitialising = FALSE;
    return TRUE;
}

UINT CFieldAnimatePpg2::ToolBarResourceFor(int screenWidth) {
    return screenWidth <= 640 ? IDR_FRAMES_TOOLBAR_SMALL : IDR_FRAMES_TOOLBAR;
}

// "Play" and "Stop" are a check group, "Repeat" a check box; the page opens
// stopped, with the loop on.
void CFieldAnimatePpg2::CreateToolBar() {
    // The styles are given before the bar is created, the checked states only once it exists.
    m_toolBar.SetButtonStyle(ID_FRAMES_PLAY, TBSTYLE_CHECK | TBSTYLE_GROUP);
    m_toolBar.SetButtonStyle(ID_FRAMES_STOP, TBSTYLE_CHECK | TBSTYLE_GROUP);
    m_toolBar.SetButtonStyle(ID_FRAMES_REPEAT, TBSTYLE_CHECK);
    if (!m_toolBar.CreateOver(this, IDC_FRAMES_TOOLBAR, ToolBarResourceFor(GetSystemMetrics(SM_CXSCREEN)))) return;
    m_toolBar.CheckButton(ID_FRAMES_STOP, TRUE);
    m_toolBar.CheckButton(ID_FRAMES_REPEAT, m_bRepeat);
}

// Rebuilds the preview from the picture list, and returns whether a frame was added. Needed after
// a change of the count, the pictures or the size, as the animation holds rendered copies.
BOOL CFieldAnimatePpg2::RenderFrames() {
    if (!m_pAnimation) return FALSE;
    m_pAnimation->Stop();
    const int current = m_pAnimation->GetCurrentFrame();
    m_pAnimation->RemoveAllFrames();
    const CBitmapDataVector* list = m_pData->GetImageList();
    if (!list) return FALSE;
    RECT area{};
    if (m_pAnimation->GetSafeHwnd()) m_pAnimation->GetClientRect(&area);
    // RenderFrame refuses an empty size, so an area without extent counts as one pixel.
    const model::Size size{std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1)};
    BOOL added = FALSE;
    // Both the count and the list set the end: five frames with three pictures add three.
    for (int i = 0; i < m_nFrames && i < static_cast<int>(list->size()); ++i) {
        m_pAnimation->AddFrame(fields::RenderFrame((*list)[static_cast<std::size_t>(i)], size));
        added = TRUE;
    }
    // The user stays on the same frame where it still exists. With frame 5 shown and the count cut
    // to 4, the last one, index 3, is selected.
    m_pAnimation->SelectFrame(current >= m_nFrames ? m_nFrames - 1 : current);
    return added;
}

void CFieldAnimatePpg2::UpdateFrameInfo() {
    const int index = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    // Shows the controller value that selects the frame, not its index: minimum -2 and index 3
    // give 1.
    SetDlgItemInt(IDC_FRAMES_VALUE, static_cast<UINT>(static_cast<LONG>(Record().display.minimum) + index), TRUE);
    const CBitmapDataVector* list = m_pData->GetImageList();
    // An index outside the list gives no picture and is described as a blank frame, like an entry
    // without a bitmap.
    const CBitmapData* picture =
        list && index >= 0 && index < static_cast<int>(list->size()) ? (*list)[static_cast<std::size_t>(index)] : nullptr;
    if (picture && picture->GetDibHandle()) {
        SetDlgItemText(IDC_FRAMES_NAME, picture->GetBitmapName().c_str());
        draw::DibInfo info;
        draw::GetDibInfo(picture->GetDibHandle(), info);
        char text[32] = {};
        std::snprintf(text, sizeof text, "%3d x %3d", static_cast<int>(info.width), static_cast<int>(info.height));
        SetDlgItemText(IDC_FRAMES_SIZE, text);
    } else {
        SetDlgItemText(IDC_FRAMES_NAME, fields::OwnString(IDS_BLANK_FRAME).GetString());
        SetDlgItemText(IDC_FRAMES_SIZE, "");
    }
}

void CFieldAnimatePpg2::ClampFrameRange(DWORD& minimum, DWORD& maximum) {
    tagFIELDREC& record = Record();
    // The plug-in first brings the limits into the format's range, then the count is limited. A
    // range holds one frame more than its difference, so a difference of kMaxFrames - 1 is the
    // largest allowed; beyond it the maximum gives way and the minimum stays.
    m_driver.Driver().ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 0, 1);
    const long long difference = SignedFormat(record)
                                     ? std::llabs(static_cast<long long>(static_cast<LONG>(maximum)) -
                                                  static_cast<LONG>(minimum))
                                     : static_cast<long long>(maximum) - static_cast<long long>(minimum);
    if (difference >= kMaxFrames) maximum = minimum + (kMaxFrames - 1);
}

void CFieldAnimatePpg2::StoreRange(DWORD minimum, DWORD maximum) {
    Record().display.minimum = minimum;
    Record().display.maximum = maximum;
}

void CFieldAnimatePpg2::EnableFrameControls(BOOL enable) {
    EnableDlgItems(enable, 4, IDC_FRAMES_VALUE, IDC_FRAMES_NAME, IDC_FRAMES_SPEED, IDC_FRAMES_SPEED_SLIDER);
}

void CFieldAnimatePpg2::OnPlay() {
    m_toolBar.CheckButton(ID_FRAMES_STOP, FALSE);
    m_toolBar.CheckButton(ID_FRAMES_PLAY, TRUE);
    // The buttons are set before this test, so pressing "Play" during play leaves it pressed and
    // does not start the animation again.
    if (!m_pAnimation || m_pAnimation->IsRunning()) return;
    EnableFrameControls(FALSE);
    m_pAnimation->Start();
    m_bPlaying = TRUE;
}

// The one way back to the stopped state: stepping, "Repeat", editing and leaving the page all come
// through here, also when nothing is playing. The frame's details are not followed during play, so
// they are brought up to date now.
void CFieldAnimatePpg2::OnStop() {
    m_toolBar.CheckButton(ID_FRAMES_PLAY, FALSE);
    m_toolBar.CheckButton(ID_FRAMES_STOP, TRUE);
    if (m_pAnimation) m_pAnimation->Stop();
    UpdateFrameInfo();
    EnableFrameControls(TRUE);
    m_bPlaying = FALSE;
}

void CFieldAnimatePpg2::OnRepeat() {
    OnStop();
    // The bar's own click toggles the check box; the page keeps the state,
    // as a command can also come from elsewhere.
    m_bRepeat = !m_bRepeat;
    m_toolBar.CheckButton(ID_FRAMES_REPEAT, m_bRepeat);
    if (m_pAnimation) m_pAnimation->SetRepeat(m_bRepeat);
}

void CFieldAnimatePpg2::OnNext() {
    OnStop();
    if (m_pAnimation) m_pAnimation->NextFrame();
    UpdateFrameInfo();
}

void CFieldAnimatePpg2::OnPrevious() {
    OnStop();
    if (m_pAnimation) m_pAnimation->PreviousFrame();
    UpdateFrameInfo();
}

LRESULT CFieldAnimatePpg2::OnIdleUpdate(WPARAM, LPARAM) {
    // Catches an animation that no longer runs although m_bPlaying is still set, and lets OnStop
    // reset the buttons and release the controls.
    if (m_bPlaying && m_pAnimation && !m_pAnimation->IsRunning()) OnStop();
    return 0;
}

LRESULT CFieldAnimatePpg2::OnHScroll(WPARAM, LPARAM lParam) {
    const HWND slider = ::GetDlgItem(m_hWnd, IDC_FRAMES_SPEED_SLIDER);
    if (!slider || reinterpret_cast<HWND>(lParam) != slider) return 0;
    m_nSpeed = SpeedOfSlider(static_cast<int>(::SendMessage(slider, TBM_GETPOS, 0, 0)));
    // Writing the edit calls OnSpeedChanged at once; without the flag it would set the position of
    // the slider being dragged.
    m_bSpeedBusy = TRUE;
    SetDlgItemInt(IDC_FRAMES_SPEED, static_cast<UINT>(m_nSpeed), FALSE);
    m_bSpeedBusy = FALSE;
    if (m_pAnimation) m_pAnimation->SetDelay(static_cast<UINT>(m_nSpeed));
    return 0;
}

void CFieldAnimatePpg2::OnSpeedChanged() {
    if (m_bSpeedBusy || m_bInitialising) return;
    BOOL ok = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(IDC_FRAMES_SPEED, &ok, FALSE));
    // Numbers outside the bounds are passed over without correction, as they may be half typed: on
    // the way to 250, the 2 is ignored, while 25 and 250 take effect.
    if (!ok || value < kFastest || value > kSlowest) return;
    m_nSpeed = value;
    // TBM_SETPOS sends no scroll message, so OnHScroll does not answer this.
    SendDlgItemMessage(IDC_FRAMES_SPEED_SLIDER, TBM_SETPOS, TRUE, value);
    if (m_pAnimation) m_pAnimation->SetDelay(static_cast<UINT>(value));
}

// Changes the number of frames by moving the maximum; the minimum stays unless the plug-in alters
// it. An empty edit is left alone, so the user can clear it and type anew.
void CFieldAnimatePpg2::OnCountChanged() {
    if (m_bInitialising) return;
    CString text;
    GetDlgItemText(IDC_FRAMES_COUNT, text);
    text.Trim();
    if (text.IsEmpty()) return;
    const int value = std::atoi(text.GetString());
    if (value <= 0) {
        // Zero, a negative number or text without a leading number becomes 1. Setting it calls
        // this handler again, and that call does the work.
        SetDlgItemInt(IDC_FRAMES_COUNT, 1, TRUE);
        return;
    }
    if (value == m_nFrames) return;
    const DWORD minimum = Record().display.minimum;
    DWORD clampedMinimum = minimum;
    // The maximum is itself a frame: minimum 10 and count 4 give 13. The count is capped before
    // the addition, and ClampFrameRange then sets the real limit.
    DWORD maximum = minimum + static_cast<DWORD>(std::min(value, 1 << 20)) - 1;
    ClampFrameRange(clampedMinimum, maximum);
    m_nFrames = FramesOf(clampedMinimum, maximum);
    StoreRange(clampedMinimum, maximum);
    // The corrected texts must not come back as new input, so the handlers are held off while they
    // are written.
    m_bInitialising = TRUE;
    if (clampedMinimum != minimum) SetDlgItemInt(IDC_FRAMES_MINIMUM, clampedMinimum, TRUE);
    if (m_nFrames != value) SetDlgItemInt(IDC_FRAMES_COUNT, static_cast<UINT>(m_nFrames), TRUE);
    m_bInitialising = FALSE;
    const CBitmapDataVector* list = m_pData->GetImageList();
    // The list only grows here. After a smaller count the surplus pictures stay in it and show
    // again if the count is raised; OnApply removes them.
    if (!list || static_cast<int>(list->size()) < m_nFrames) m_pData->SetImageCount(m_nFrames);
    RenderFrames();
    UpdateFrameInfo();
}

void CFieldAnimatePpg2::OnMinimumChanged() {
    if (!m_bInitialising) ApplyMinimum();
}

// Moves the whole range and keeps its length: four frames moved from 10 to 20 cover 20 to 23. If
// the limits allow only up to 22, the count drops to 3.
void CFieldAnimatePpg2::ApplyMinimum() {
    BOOL ok = FALSE;
    // An edit that holds no number yet counts as 0. Its text is rewritten only when clamping
    // changed the value, so typing is not disturbed.
    const LONG typed = static_cast<LONG>(GetDlgItemInt(IDC_FRAMES_MINIMUM, &ok, TRUE));
    DWORD minimum = static_cast<DWORD>(typed);
    DWORD maximum = minimum + static_cast<DWORD>(std::max(m_nFrames, 1)) - 1;
    ClampFrameRange(minimum, maximum);
    StoreRange(minimum, maximum);
    const int count = FramesOf(Record());
    m_bInitialising = TRUE;
    if (static_cast<LONG>(minimum) != typed) SetDlgItemInt(IDC_FRAMES_MINIMUM, minimum, TRUE);
    if (count != m_nFrames) {
        m_nFrames = count;
        SetDlgItemInt(IDC_FRAMES_COUNT, static_cast<UINT>(count), TRUE);
    }
    m_bInitialising = FALSE;
    UpdateFrameInfo();
}

void CFieldAnimatePpg2::OnResample() {
    const bool on = IsDlgButtonChecked(IDC_FRAMES_RESAMPLE) == BST_CHECKED;
    // RenderFrame reads this flag to choose the scaling. Blank entries have no picture to carry it
    // and are skipped.
    if (CBitmapDataVector* list = m_pData->GetImageList())
        for (CBitmapData* picture : *list)
            if (picture) picture->SetAttributeFlag(kResampleOnResize, on);
    NotifyObSheet(this);
}

void CFieldAnimatePpg2::OnEditPictures() {
    OnStop();
    const bool graphic = fields::IsGraphicPanel();
    CDynGraphDlg dialog(nullptr, &model::CurrentPanelDescription(), nullptr, this);
    const model::Size size = m_pData->GetSize();
    dialog.SetFrames(m_pData->GetImageList(), size.cx, size.cy);
    // The dialog numbers the frames by controller value, starting from the minimum, as this page
    // does.
    dialog.SetNumberOffset(static_cast<int>(static_cast<LONG>(Record().display.minimum)));
    dialog.SetFrameCount(m_nFrames);
    dialog.SetTransparentColour(graphic ? m_pData->GetColour5() : model::kNoColour);
    if (dialog.DoModal() != IDOK) return;
    auto frames = std::make_unique<CBitmapDataVector>();
    dialog.GetFrames(*frames);
    // The field takes over the new list and hands back the old one. The unique_ptr frees only the
    // vector, so its pictures are deleted one by one.
    std::unique_ptr<CBitmapDataVector> previous = m_pData->SetImageList(std::move(frames));
    if (previous)
        for (CBitmapData* picture : *previous) delete picture;
    RenderFrames();
    if (graphic) {
        const LONG transparent = dialog.GetTransparentColour();
        // Draw mode and colour change together, since Draw leaves a colour out only with kNoFill.
        // On a panel that is not graphic both stay untouched.
        m_pData->GetRecord()->drawMode = transparent == model::kNoColour ? kFilled : kNoFill;
        m_pData->SetColour5(transparent, COLOUR5_MODE_VALUE);
    }
    NotifyObSheet(this);
}

BOOL CFieldAnimatePpg2::OnSetActive() {
    const model::Size size = m_pData->GetSize();
    // The field's size may have changed while another page was shown; the rendered frames then no
    // longer fit and are made anew.
    if (m_pAnimation && (size.cx != m_objectSize.cx || size.cy != m_objectSize.cy)) {
        m_pAnimation->SetFrameSize(SIZE{size.cx, size.cy});
        RenderFrames();
    }
    m_objectSize = size;
    // The data format may have changed on another page too, so the range is checked again before
    // the edits are compared with the record.
    ApplyMinimum();
    // The flag's former value is put back afterwards rather than FALSE, so a call made during
    // initialisation would not end the guard early.
    const BOOL initialising = m_bInitialising;
    m_bInitialising = TRUE;
    BOOL ok = FALSE;
    if (static_cast<LONG>(GetDlgItemInt(IDC_FRAMES_MINIMUM, &ok, TRUE)) != static_cast<LONG>(Record().display.minimum))
        SetDlgItemInt(IDC_FRAMES_MINIMUM, Record().display.minimum, TRUE);
    if (static_cast<int>(GetDlgItemInt(IDC_FRAMES_COUNT, &ok, TRUE)) != m_nFrames)
        SetDlgItemInt(IDC_FRAMES_COUNT, static_cast<UINT>(m_nFrames), TRUE);
    m_bInitialising = initialising;
    UpdateFrameInfo();
    CPropertyPageExt::OnSetActive();
    return TRUE;
}

BOOL CFieldAnimatePpg2::OnKillActive() {
    // The animation must not run on behind another page; leaving is never refused.
    OnStop();
    return TRUE;
}

BOOL CFieldAnimatePpg2::OnApply() {
    const CBitmapDataVector* list = m_pData->GetImageList();
    // Makes the list exactly as long as the range, which drops the surplus pictures OnCountChanged
    // kept.
    if (!list || static_cast<int>(list->size()) != m_nFrames) m_pData->SetImageCount(m_nFrames);
    return TRUE;
}
