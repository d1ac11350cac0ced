#include "afxui/CMaskEdit.h"

#include <cctype>

void CMaskEdit::SetMask(const std::string& mask, char prompt) {
    m_mask = mask;
    m_prompt = prompt;
    SetData("");
}

std::string CMaskEdit::Merge(const std::string& mask, char prompt, const std::string& data) {
    std::string shown;
    std::size_t next = 0;
    for (char position : mask) {
        if (position != '#') {
            shown += position;
            continue;
        }
        while (next < data.size() && !std::isdigit(static_cast<unsigned char>(data[next]))) ++next;
        shown += next < data.size() ? data[next++] : prompt;
    }
    return shown;
}

void CMaskEdit::SetData(const std::string& data) {
    if (m_hWnd) SetWindowText(Merge(m_mask, m_prompt, data).c_str());
}

std::string CMaskEdit::GetText() const {
    CString text;
    GetWindowText(text);
    return text.GetString();
}
