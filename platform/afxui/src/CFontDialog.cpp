/*
 * Wraps ChooseFont; the constructor points m_cf at the object's own m_lf, so the chosen font is
 * stored there.
 */
#include "afxui/CFontDialog.h"

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd* parent) {
    if (initial) m_lf = *initial;
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
}

INT_PTR CFontDialog::DoModal() { return ChooseFont(&m_cf) ? IDOK : IDCANCEL; }
