/*
 * Opens the popups of drop-down tool bar buttons and paints the colour strip on colour buttons.
 * Release places a popup below its button and hands it the button's command, with either a menu of
 * commands or a table of colours. The current colour belongs to the main window and is asked for
 * by a notification, both when painting and when opening the picker.
 */
#include "shell/bars/PavPopupButtons.h"

#include "drawcore/PanelColours.h"
#include "mdutil/ToolBarPopups.h"
#include "shell/resource.h"
#include "win32ui/commctrl.h"

namespace {

constexpr int kLargeFace = 23;
constexpr int kItemImageWidth = 16;
constexpr int kItemImageHeight = 15;
// Pixels of this green turn transparent when the pictures enter the image list.
constexpr COLORREF kImageMask = RGB(0, 0xFF, 0);
constexpr int kSixteenColourColumns = 4;
constexpr int kTwoColourColumns = 2;

CString loaded(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// For a button at left 10, top 0 and bottom 22, a large face gives (11, 16)-(32, 21) and a small
// one (11, 19)-(25, 21).
RECT ColourBarRect(const RECT& button, int faceWidth) {
    const LONG x = button.left, y = button.top, h = button.bottom - button.top;
    if (faceWidth >= kLargeFace) return RECT{x + 1, y + h - 6, x + 22, y + h - 1};
    return RECT{x + 1, y + h - 3, x + 15, y + h - 1};
}

// Popups are placed in screen coordinates, hence the conversion from the bar's own.
CPoint CPavPopupBtn::belowButton(CToolBar& bar, int index) {
    RECT button{};
    bar.GetItemRect(index, &button);
    POINT below{button.left, button.bottom};
    bar.ClientToScreen(&below);
    return CPoint(below.x, below.y);
}

CPavMenuBtn::CPavMenuBtn(const SECToolBarMgr::ButtonMapEntry& entry)
    : CPavPopupBtn(entry), m_items(entry.commands), m_nColumns(entry.columns) {
    CBitmap pictures;
    // A menu without pictures gets no image list.
    if (entry.image == 0 || !pictures.LoadBitmap(entry.image)) return;
    m_hImages = ImageList_Create(kItemImageWidth, kItemImageHeight, ILC_COLOR24 | ILC_MASK, static_cast<int>(m_items.size()), 0);
    if (m_hImages != nullptr) ImageList_AddMasked(m_hImages, reinterpret_cast<HBITMAP>(pictures.GetSafeHandle()), kImageMask);
}

CPavMenuBtn::~CPavMenuBtn() {
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

void CPavMenuBtn::Release(CToolBar& bar, int index) {
    // The image list remains this button's and is destroyed with it.
    auto* popup = new CCoolComboPopup(belowButton(bar, index), AfxGetMainWnd(), m_nCommand, static_cast<int>(m_items.size()),
                                      -2, m_nColumns, m_hImages, m_items.data());
    popup->Show();
}

// The answer is the return value of the notification. It is remembered, and serves when there is
// no main window to ask.
COLORREF CPavColorPopupBtn::AskCurrentColour() {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr) return m_currentColour;
    NMCOLOURPICKED question{};
    question.hdr.hwndFrom = main->GetSafeHwnd();
    question.hdr.idFrom = m_nCommand;
    question.hdr.code = kColourAsked;
    m_currentColour = static_cast<COLORREF>(main->SendMessage(WM_NOTIFY, m_nCommand, reinterpret_cast<LPARAM>(&question)));
    return m_currentColour;
}

void CPavColorPopupBtn::DrawColourBar(HDC dc, const RECT& button, int faceWidth) {
    if (!m_bInitialised) return;
    const RECT bar = ColourBarRect(button, faceWidth);
    // The mask clears the high byte, which is no part of an RGB colour: 0xFF000000 becomes black.
    const HBRUSH brush = ::CreateSolidBrush(AskCurrentColour() & 0xFFFFFF);
    ::FillRect(dc, &bar, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// A 16-colour panel offers its 16 colours, any other panel black and white.
void CPavColorPopupBtn::Release(CToolBar& bar, int index) {
    // Sixteen colours stand in four columns and so four rows; black and white share one row.
    const bool sixteen = draw::PanelColourBits() == draw::kSixteenColourBits;
    const draw::ColourTable& colours = sixteen ? draw::PanelOrder16Colours() : draw::BlackAndWhite();
    const std::vector<COLORREF> table(colours.begin(), colours.end());
    auto* popup = new CColourPickerPopup(belowButton(bar, index), AfxGetMainWnd(), m_nCommand, static_cast<int>(table.size()),
                                         table.data(), AskCurrentColour(),
                                         sixteen ? kSixteenColourColumns : kTwoColourColumns,
                                         loaded(sixteen ? IDS_COLOUR_DEFAULT : IDS_COLOUR_DEFAULT_SHORT).GetString());
    popup->Show();
}
