/*
 * An edit control that takes dropped text and does its own clipboard and input-method transfer in
 * the code page m_nCodePage. With m_bTranslateKeys set, typed characters pass through the panel
 * text host and the base class handles the other messages. Without it, WindowProc routes copy,
 * cut, paste and input-method results to the helpers here, and m_bComposing hands the clipboard
 * commands back to the base class during a composition. CEditDropTarget forwards a drop to
 * DropText of the edit under it.
 */
#include "controls/CDropEdit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "afxui/COleDropTarget.h"
#include "modelservices/PanelTextHost.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/controls.h"
#include "win32ui/imm.h"

#ifndef CF_UNICODETEXT
#define CF_UNICODETEXT 13
#endif

namespace {

// The longest input-method result taken, in bytes of UTF-16.
constexpr DWORD kMaxInputMethodBytes = 1024;
// Clipboard blocks grow in steps of this many bytes.
constexpr std::size_t kClipboardStep = 4096;

// Returns a block the caller owns, or 0. Sizes round up to whole steps: 5 bytes take 4096, 4097
// take 8192. The block is zero filled, so text is followed by zeros, and it is movable, as the
// clipboard requires.
HGLOBAL BlockWith(const void* bytes, std::size_t size) {
    const std::size_t rounded = (size + kClipboardStep - 1) / kClipboardStep * kClipboardStep;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, std::max(rounded, kClipboardStep));
    if (!block) return 0;
    if (void* target = GlobalLock(block)) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

// The bytes of a clipboard block, never past its end.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
    std::vector<BYTE> bytes;
    if (const auto* data = static_cast<const BYTE*>(GlobalLock(block))) {
        // GlobalSize can be larger than the text that was stored, so the callers look for the
        // terminator themselves.
        bytes.assign(data, data + GlobalSize(block));
        GlobalUnlock(block);
    }
    return bytes;
}

// Without a zero byte, find returns the end and the whole block is the text.
std::string TextUpToZero(const std::vector<BYTE>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
    return std::string(bytes.begin(), end);
}

// UTF-16 up to its zero (or the block's end), converted with the code page.
std::string WideToCodePage(const std::vector<BYTE>& bytes, UINT codePage) {
    std::u16string wide;
    // The condition i + 1 < size leaves out an odd last byte. Units are read low byte first: 0x41
    // 0x00 gives U+0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) break;
        wide.push_back(unit);
    }
    if (wide.empty()) return {};
    // The first call only measures. The length is passed explicitly, so the size it returns counts
    // no terminator.
    const int size = WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()), text.data(),
                        size, nullptr, nullptr);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDropEdit, CEdit)
    ON_MESSAGE(WM_CHAR, OnChar)
END_MESSAGE_MAP()

CDropEdit::CDropEdit() : m_nCodePage(GetACP()) {}

LRESULT CDropEdit::OnChar(WPARAM character, LPARAM flags) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // Control characters such as Backspace (8) and Enter (13) are at most 31 and stay
    // untranslated, so they keep their editing effect.
    if (m_bTranslateKeys && character > 31 && character < 256 && host.KeyboardTranslationOn()) {
        const std::string translated = host.TranslateKbdText(0, std::string(1, static_cast<char>(character)));
        // One WM_CHAR carries one character, so a translation of another length is ignored. The
        // cast to unsigned char keeps bytes above 127 from turning negative where char is signed.
        if (translated.size() == 1) character = static_cast<unsigned char>(translated.front());
    }
    return DefWindowProc(WM_CHAR, character, flags);
}

void CDropEdit::InsertCharacters(const std::string& text) {
    // EM_REPLACESEL inserts at the caret when nothing is selected; TRUE makes the change undoable.
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void CDropEdit::MoveCaretToEnd() {
    const int length = GetWindowTextLength();
    SetSel(length, length);
}

// Appends the dropped text at the end, wherever the pointer was. Returns FALSE and leaves the edit
// unchanged if there is no text or the result would exceed the limit.
BOOL CDropEdit::DropText(COleDataObject* data, DROPEFFECT, CPoint) {
    if (!data || !data->IsDataAvailable(CF_TEXT)) return FALSE;
    std::string dropped = data->HasText() ? data->Text() : std::string();
    if (!data->HasText()) {
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        if (!block) return FALSE;
        dropped = TextUpToZero(BlockBytes(block));
        // The bytes have been copied, and the handle from GetGlobalData is the caller's to free.
        GlobalFree(block);
    }
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (host.KeyboardTranslationOn()) dropped = host.TranslateKbdText(0, dropped);
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLength());
    const std::size_t limit = static_cast<std::size_t>(SendMessage(EM_GETLIMITTEXT));
    // Measured after translation, which may change the length. With a limit of 10 and 7 characters
    // present, 4 more are refused whole, not cut to 3.
    if (limit < length + dropped.size()) return FALSE;
    CString text;
    GetWindowText(text);
    SetWindowText((std::string(text.GetString()) + dropped).c_str());
    return TRUE;
}

std::string CDropEdit::selectedText() const {
    DWORD start = 0, end = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CString text;
    GetWindowText(text);
    const std::string whole = text.GetString();
    if (start >= end || start >= whole.size()) return {};
    // A selection from 2 to 5 in "abcdef" gives "cde"; the end is limited to the text's length.
    return whole.substr(start, std::min<std::size_t>(end, whole.size()) - start);
}

bool CDropEdit::copySelection() {
    const std::string text = selectedText();
    // The UTF-16 form: twice the 8-bit length with the terminator, zero filled.
    std::vector<char16_t> wide(text.size() + 1, u'\0');
    // MultiByteToWideChar fails for a length of 0, so an empty selection keeps just the zero
    // terminator.
    if (!text.empty())
        MultiByteToWideChar(m_nCodePage, 0, text.c_str(), static_cast<int>(text.size()),
                            reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
    HGLOBAL plain = BlockWith(text.c_str(), text.size() + 1);
    HGLOBAL unicode = BlockWith(wide.data(), wide.size() * sizeof(char16_t));
    if (!plain || !unicode || !OpenClipboard(m_hWnd)) {
        // The clipboard has not taken either block yet, so both must be freed here.
        if (plain) GlobalFree(plain);
        if (unicode) GlobalFree(unicode);
        return false;
    }
    EmptyClipboard();
    // After a successful SetClipboardData the system owns the block and it must not be freed; only
    // a refused block is still ours.
    if (!SetClipboardData(CF_TEXT, plain)) GlobalFree(plain);
    if (!SetClipboardData(CF_UNICODETEXT, unicode)) GlobalFree(unicode);
    CloseClipboard();
    return true;
}

bool CDropEdit::pasteText() {
    if (!OpenClipboard(m_hWnd)) return false;
    std::string text;
    bool found = false;
    // Unicode comes first because it can be converted with this edit's own code page. The handle
    // belongs to the clipboard, so its bytes are copied and it is not freed.
    if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
        text = WideToCodePage(BlockBytes(block), m_nCodePage);
        found = !text.empty();
    }
    // The 8-bit formats are tried in this order only if the Unicode form gave no text; their bytes
    // are inserted without conversion.
    for (UINT format : {static_cast<UINT>(CF_TEXT), static_cast<UINT>(CF_OEMTEXT)}) {
        if (found) break;
        if (HGLOBAL block = GetClipboardData(format)) {
            text = TextUpToZero(BlockBytes(block));
            found = true;
        }
    }
    CloseClipboard();
    if (found) SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return found;
}

bool CDropEdit::takeInputMethodResult(LPARAM flags) {
    if (!(flags & GCS_RESULTSTR)) return false;
    HIMC context = ImmGetContext(m_hWnd);
    if (!context) return false;
    // The two extra bytes leave room for a zero unit after a result of the greatest length.
    std::vector<BYTE> bytes(kMaxInputMethodBytes + 2, 0);
    const LONG size = ImmGetCompositionStringW(context, GCS_RESULTSTR, bytes.data(), kMaxInputMethodBytes);
    ImmReleaseContext(m_hWnd, context);
    // The size is in bytes and negative on an error, which counts as 0 here. A result of 4 bytes
    // keeps 6, the last two being the zero that ends it.
    bytes.resize(static_cast<std::size_t>(std::max<LONG>(size, 0)) + 2, 0);
    const std::string text = WideToCodePage(bytes, m_nCodePage);
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

LRESULT CDropEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // In panel-keyboard mode the edit's own handling runs.
    if (!m_bTranslateKeys) {
        switch (message) {
        case WM_IME_STARTCOMPOSITION: m_bComposing = true; break;
        case WM_IME_ENDCOMPOSITION: m_bComposing = false; break;
        case WM_IME_COMPOSITION:
            // Returning 0 keeps the base class from inserting the same result a second time.
            if (takeInputMethodResult(lParam)) return 0;
            break;
        case WM_COPY:
            if (m_bComposing) break;
            copySelection();
            return 0;
        case WM_CUT:
            if (m_bComposing) break;
            // The selection is cleared only after copySelection reports success, so a clipboard
            // that cannot be opened costs no text.
            if (copySelection()) SendMessage(WM_CLEAR);
            return 0;
        case WM_PASTE:
            // If nothing could be pasted, the base class gets the message.
            if (!m_bComposing && pasteText()) return 0;
            break;
        default: break;
        }
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

DROPEFFECT CEditDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD, CPoint) {
    return window && data && data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CEditDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    // FromHandlePermanent finds only objects already attached to a window, so the cast yields null
    // for other windows and the drop is refused.
    auto* edit = dynamic_cast<CDropEdit*>(CWnd::FromHandlePermanent(window ? window->GetSafeHwnd() : nullptr));
    return edit ? edit->DropText(data, effect, point) : FALSE;
}
