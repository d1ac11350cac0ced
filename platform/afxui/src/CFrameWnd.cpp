#include "afxui/CFrameWnd.h"

#include <cstring>

#include "DialogTemplateBytes.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

constexpr const char* kFrameClass = "AfxFrameOrView";

// The class of frames and plain views: the window objects handle everything.
void registerFrameClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kFrameClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kFrameClass;
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent) {
    registerFrameClass();
    CRect at(rect);
    if (at.IsRectNull()) at = CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    const int width = at.left == CW_USEDEFAULT ? CW_USEDEFAULT : at.Width();
    const int height = at.left == CW_USEDEFAULT ? CW_USEDEFAULT : at.Height();
    const HWND window = ::CreateWindowEx(0, className ? className : kFrameClass, windowName, style, at.left, at.top,
                                         width, height, AfxHwndOf(parent), nullptr, nullptr, nullptr);
    return window != nullptr && SubclassWindow(window);
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (m_pViewActive == nullptr || m_pViewActive->m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    m_pViewActive->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
}

void CFrameWnd::InitialUpdateFrame(BOOL makeVisible) {
    if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
    if (makeVisible) ShowWindow(SW_SHOW);
    RecalcLayout();
}

void CFrameWnd::OnSize(UINT, int, int) {
    Default();
    RecalcLayout();
}

// A frame the program made with new goes with its window.
void CFrameWnd::PostNcDestroy() {}

BOOL CView::Create(CFrameWnd* frame, UINT id) {
    registerFrameClass();
    m_pFrame = frame;
    CRect client;
    frame->GetClientRect(&client);
    if (!CreateEx(0, kFrameClass, nullptr, WS_CHILD | WS_VISIBLE, client, frame, id)) return FALSE;
    frame->SetActiveView(this);
    return TRUE;
}

void CView::OnInitialUpdate() {}

void CView::OnDraw(CDC*) {}

void CScrollView::SetScrollSizes(int, SIZE total) { m_totalSize = total; }

void CScrollView::ResizeParentToFit(BOOL) {
    if (m_pFrame == nullptr) return;
    CRect view;
    GetWindowRect(&view);
    CRect frameClient;
    m_pFrame->GetClientRect(&frameClient);
    CRect frame;
    m_pFrame->GetWindowRect(&frame);
    // The frame's border is what its window has beyond its client area.
    const int cx = frame.Width() - frameClient.Width() + view.Width();
    const int cy = frame.Height() - frameClient.Height() + view.Height();
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

INT_PTR CALLBACK CFormView::FormProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* form = reinterpret_cast<CFormView*>(lParam);
    if (form != nullptr) form->SubclassWindow(window);
    return FALSE;
}

// The template becomes a child dialog of the frame, whatever style it has;
// the form keeps the template's size.
BOOL CFormView::Create(CFrameWnd* frame, UINT id) {
    m_pFrame = frame;
    HINSTANCE module = nullptr;
    std::vector<BYTE> bytes = afxui::loadTemplate(MAKEINTRESOURCE(m_nIDTemplate), &module);
    afxui::TemplateHead head;
    if (!afxui::readTemplateHead(bytes, head)) return FALSE;
    const DWORD removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    const DWORD style = (head.style & ~removed) | WS_CHILD | WS_VISIBLE | DS_CONTROL;
    std::memcpy(bytes.data() + head.styleOffset, &style, sizeof style);
    const HWND window = ::CreateDialogIndirectParam(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame->m_hWnd,
                                                    &FormProc, reinterpret_cast<LPARAM>(this));
    if (window == nullptr) return FALSE;
    ::SetWindowLong(window, GWL_ID, static_cast<LONG>(id));
    CRect rect;
    GetWindowRect(&rect);
    SetScrollSizes(0, rect.Size());
    frame->SetActiveView(this);
    return TRUE;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }
