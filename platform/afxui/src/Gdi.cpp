#include "afxui/Gdi.h"

#include <memory>
#include <unordered_map>

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (object == nullptr || m_hObject != nullptr) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(reinterpret_cast<HGDIOBJ>(
        ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP), MAKEINTRESOURCE(id))));
}

BOOL CBitmap::LoadOEMBitmap(UINT id) {
    return Attach(reinterpret_cast<HGDIOBJ>(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))));
}

int CBitmap::GetBitmap(BITMAP* info) const { return ::GetObject(m_hObject, sizeof(BITMAP), info); }

CDC::~CDC() {
    if (owned_ && m_hDC != nullptr) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc) {
    static std::unordered_map<HDC, std::unique_ptr<CDC>> temporaries;
    if (dc == nullptr) return nullptr;
    auto& slot = temporaries[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = dc;
    }
    return slot.get();
}

BOOL CDC::Attach(HDC dc) {
    if (dc == nullptr || m_hDC != nullptr) return FALSE;
    m_hDC = dc;
    owned_ = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    return dc;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}
