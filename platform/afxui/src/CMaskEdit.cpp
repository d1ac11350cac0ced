/*
 * Holds the text of an edit control to a mask in which '#' is a place for one digit and other
 * characters are fixed. Typing and backspace overwrite single places, while whole texts are
 * brought into shape by Merge or Shaped. The window's text is the only store of what was entered,
 * so reading without a window gives an empty string. With an empty mask the control behaves as a
 * plain edit.
 */
#include "afxui/CMaskEdit.h"

#include <algorithm>
#include <cctype>

#include "win32ui/messages.h"

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void CMaskEdit::SetMask(const std::string& mask, char prompt) {
    m_mask = mask;
    m_prompt = prompt;
    if (m_hWnd) show(Merge(m_mask, m_prompt, ""), 0);
}

std::string CMaskEdit::Merge(const std::string& mask, char prompt, const std::string& data) {
    std::string shown;
    // With mask "##/##" and prompt '_', "1a2" gives "12/__": the letter is skipped and missing
    // places show the prompt. A prompt in the data uses up a place, so "1_3" gives "1_/3_".
    // Surplus data is dropped.
    std::size_t next = 0;
    for (const char position : mask) {
        if (position != '#') {
            shown += position;
            continue;
        }
        while (next < data.size() && !isDigit(data[next]) && data[next] != prompt) ++next;
        shown += next < data.size() ? data[next++] : prompt;
    }
    return shown;
}

void CMaskEdit::SetData(const std::string& data) {
    if (m_hWnd) show(Merge(m_mask, m_prompt, data), std::min(caret(), m_mask.size()));
}

std::string CMaskEdit::GetData() const {
    const std::string text = GetText();
    std::string places;
    // Prompts are kept so that places hold their position: "12/__" gives "12__", which SetData
    // turns back into the same text.
    for (std::size_t at = 0; at < text.size() && at < m_mask.size(); ++at)
        if (isPlace(at)) places += text[at];
    return places;
}

std::string CMaskEdit::GetText() const {
    if (!m_hWnd) return {};
    CString text;
    GetWindowText(text);
    return text.GetString();
}

std::string CMaskEdit::Shaped(const std::string& text) const {
    // Text that already fits keeps its gaps. Otherwise its digits fill the places from the left:
    // "1-2-3" becomes "12/3_".
    bool hasShape = text.size() == m_mask.size();
    for (std::size_t at = 0; hasShape && at < text.size(); ++at)
        hasShape = isPlace(at) ? isDigit(text[at]) || text[at] == m_prompt : text[at] == m_mask[at];
    if (hasShape) return text;
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isDigit);
    return Merge(m_mask, m_prompt, digits);
}

LRESULT CMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_mask.empty()) return CEdit::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_CHAR: {
        const char typed = static_cast<char>(wParam);
        if (isDigit(typed)) return typeDigit(typed);
        if (typed == '\b') return eraseBack();
        // Other printable characters have no place in the mask.
        if (static_cast<unsigned char>(typed) >= 0x20) return 0;
        break;
    }
    case WM_KEYDOWN:
        // Deleting would shift the fixed characters out of their places.
        if (wParam == VK_DELETE) return 0;
        break;
    case WM_SETTEXT: {
        const std::string shaped = Shaped(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shaped.c_str()));
    }
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

LRESULT CMaskEdit::typeDigit(char digit) {
    std::size_t at = caret();
    while (at < m_mask.size() && !isPlace(at)) ++at;
    if (at >= m_mask.size()) return 0;
    // Shaped returns a text as long as the mask, which makes the index at valid.
    std::string text = Shaped(GetText());
    text[at] = digit;
    std::size_t next = at + 1;
    while (next < m_mask.size() && !isPlace(next)) ++next;
    show(text, next);
    return 0;
}

LRESULT CMaskEdit::eraseBack() {
    // Steps left over fixed characters: in "12/5_" with the caret at 3, the 2 is blanked, giving
    // "1_/5_" with the caret at 1.
    std::size_t at = caret();
    while (at > 0 && !isPlace(at - 1)) --at;
    if (at == 0) return 0;
    std::string text = Shaped(GetText());
    text[at - 1] = m_prompt;
    show(text, at - 1);
    return 0;
}

std::size_t CMaskEdit::caret() const {
    DWORD start = 0;
    if (m_hWnd) SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
}

void CMaskEdit::show(const std::string& text, std::size_t caret) {
    if (!m_hWnd) return;
    // Goes straight to the base class, as this class's own WM_SETTEXT handling would shape the
    // text again.
    CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    CEdit::WindowProc(EM_SETSEL, caret, static_cast<LPARAM>(caret));
}
