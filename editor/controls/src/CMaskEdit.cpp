/*
 * Keeps an edit control's text in the shape of a mask, where fixed characters stay put and the
 * other places hold a digit or the prompt character. WindowProc intercepts typing, deleting and
 * text setting; typeDigit and eraseBack change one place at a time and redraw through show. The
 * window's text is the only store of the digits, so nothing can be read or shown without a window.
 * An empty mask switches the interception off and leaves a plain edit.
 */
#include "controls/CMaskEdit.h"

#include <cctype>

#include "win32ui/messages.h"

void CMaskEdit::SetMask(const std::string& mask, char prompt) {
    m_strMask = mask;
    m_cPrompt = prompt;
    if (m_hWnd) show(Shaped(""), 0);
}

void CMaskEdit::SetData(const std::string& digits) {
    std::string text = m_strMask;
    std::size_t next = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!isPlace(at)) continue;
        text[at] = next < digits.size() ? digits[next++] : m_cPrompt;
    }
    show(text, 0);
}

std::string CMaskEdit::GetData() const {
    const std::string text = currentText();
    std::string digits;
    // Unfilled places come back as the prompt character, so positions in the result still match
    // places in the mask.
    for (std::size_t at = 0; at < text.size() && at < m_strMask.size(); ++at)
        if (isPlace(at)) digits += text[at];
    return digits;
}

// Text already in shape is returned untouched, because collecting its digits would close the gaps.
// With places 0, 1, 3 and 4, a colon at 2 and prompt '_', "1_:34" stays as it is, while "123" is
// poured in from the left and gives "12:3_". Surplus digits are dropped.
std::string CMaskEdit::Shaped(const std::string& text) const {
    bool hasShape = text.size() == m_strMask.size();
    for (std::size_t at = 0; hasShape && at < text.size(); ++at)
        hasShape = isPlace(at) ? std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == m_cPrompt
                               : text[at] == m_strMask[at];
    if (hasShape) return text;
    std::string digits;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    std::string shaped = m_strMask;
    std::size_t next = 0;
    for (std::size_t at = 0; at < shaped.size(); ++at)
        if (isPlace(at)) shaped[at] = next < digits.size() ? digits[next++] : m_cPrompt;
    return shaped;
}

LRESULT CMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_strMask.empty()) return CEdit::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_CHAR: {
        const char typed = static_cast<char>(wParam);
        if (std::isdigit(static_cast<unsigned char>(typed))) return typeDigit(typed);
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
    DWORD start = 0;
    CEdit::WindowProc(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // A caret on a fixed character moves right to the next place: in the colon mask above, typing
    // at 2 fills 3 and leaves the caret at 4.
    std::size_t at = start;
    while (at < m_strMask.size() && !isPlace(at)) ++at;
    if (at >= m_strMask.size()) return 0;
    // Shaping makes the text exactly as long as the mask, which keeps the index below in range.
    std::string text = Shaped(currentText());
    text[at] = digit;
    std::size_t caret = at + 1;
    while (caret < m_strMask.size() && !isPlace(caret)) ++caret;
    show(text, caret);
    return 0;
}

LRESULT CMaskEdit::eraseBack() {
    DWORD start = 0;
    CEdit::WindowProc(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // Steps left over fixed characters: with the caret at 3, just after the colon, place 1 is
    // cleared and the caret lands there.
    std::size_t at = start;
    while (at > 0 && !isPlace(at - 1)) --at;
    if (at == 0) return 0;
    std::string text = Shaped(currentText());
    text[at - 1] = m_cPrompt;
    show(text, at - 1);
    return 0;
}

std::string CMaskEdit::currentText() const {
    if (!m_hWnd) return {};
    CString text;
    GetWindowText(text);
    return text.GetString();
}

void CMaskEdit::show(const std::string& text, std::size_t caret) {
    if (!m_hWnd) return;
    // Calls the base directly, so the text isn't shaped a second time; the caret is set afterwards
    // because new text resets it.
    CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    CEdit::WindowProc(EM_SETSEL, caret, static_cast<LPARAM>(caret));
}
