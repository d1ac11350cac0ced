/*
 * Keeps a command's label, loaded from m_nLabelId unless SetLabelText gave a non-empty text.
 */
#include "pageview/commands/PavCmd.h"

void CPavCmd::GetLabel(CString& label) {
    if (m_strLabel.IsEmpty() && !m_strLabel.LoadString(m_nLabelId)) m_strLabel = " ";
    label = m_strLabel;
}

void CPavCmd::SetLabelText(const CString& text) {
    if (!text.IsEmpty()) m_strLabel = text;
}
