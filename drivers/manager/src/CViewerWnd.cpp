#include "mec/CViewerWnd.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CViewerWnd, CWnd)

namespace {

constexpr const char* kViewerClass = "MECViewer";

void registerViewerClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kViewerClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kViewerClass;
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&windowClass);
}

}  // namespace

CViewerWnd::CViewerWnd(DWORD type, DWORD style) : m_dwType(type), m_dwViewerStyle(style) {}

void CViewerWnd::SetModified(BOOL modified) { m_bModified = modified; }

BOOL CViewerWnd::IsModified() { return m_bModified; }

BOOL CViewerWnd::SetFileInfo(LPCSTR info) {
    const char* text = info ? info : "";
    const char* bar = std::strchr(text, '|');
    if (bar == nullptr) {
        m_strExt = text;
        m_strFilter.Empty();
    } else {
        m_strExt = CString(text, int(bar - text));
        m_strFilter = bar + 1;
    }
    return TRUE;
}

BOOL CViewerWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    registerViewerClass();
    return CreateEx(0, kViewerClass, nullptr, style | m_dwViewerStyle | WS_CHILD, rect, parent, id);
}

// Viewers belong to the list that made them; the window going leaves the object.
void CViewerWnd::PostNcDestroy() {}
