/*
 * Edits a text object in place on its page. BeginInPlaceEdit lays a CBigCharEdit over the object,
 * built by CreateEditor from the chunk's record; typed characters, commands, pasted text and
 * dropped data are passed on to that control, and EndInPlaceEdit brings its text back into a copy
 * of the chunk. Two members carry the state: m_bInPlaceEditing tells that editing is on and
 * m_pEditor owns the control. Input is forwarded only while both are set. Chunks of the TrueType
 * kind go to EditProperties instead.
 */
#include "textobjects/TextBaseOb.h"

#include "TextObjectsModule.h"
#include "afxui/COleDropTarget.h"
#include "drawcore/PanelColours.h"
#include "model/text/StaticText.h"
#include "pageview/views/PageViewBase.h"
#include "kernel/objects/PanelWindow.h"
#include "textobjects/resource.h"
#include "textobjects/BigCharEdit.h"
#include "win32/messagebox.h"
#include "win32ui/windows.h"

// Right-to-left reading for the panels that write so.
constexpr DWORD kRightToLeftReading = 0x00002000;

// Needs the capability bit and the display flag together. The property pages ask the same question
// before they offer TrueType fonts.
bool PanelHasTrueTypeTexts() {
    const sDISPLAYREC& display = PanelWindow().display;
    return (display.capabilities & DISPLAY_CAP_PIXEL_ZORDER) && (display.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT);
}

CTextBaseOb::CTextBaseOb(CObDataChunk* chunk) : CPavOb(chunk) { m_bContentsEditable = 1; }

CTextBaseOb::~CTextBaseOb() = default;

int CTextBaseOb::EditContents(CWnd* view, CObDataChunk* copy) {
    if (copy && copy->GetKindCode() == kTrueTypeTextKind) {
        const int result = EditProperties(view, copy);
        if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
        return result;
    }
    // With a normalized rectangle the object's own corner becomes point 0, 0 of the edit, so the
    // caret goes where that point hits and not to the end.
    BeginInPlaceEdit(view, m_rect.left, m_rect.top);
    return 0;
}

BOOL CTextBaseOb::BeginInPlaceEdit(CWnd* view, int x, int y) {
    m_bInPlaceEditing = 1;
    // A TrueType text is edited on its page only.
    if (PanelHasTrueTypeTexts() && m_pChunk && m_pChunk->GetFontKind() != CHUNK_FONT_PANEL &&
        dynamic_cast<CStaticText*>(m_pChunk)) {
        // Set on entry, the flag has to be cleared again here, or the object would count as being
        // edited without an editor.
        m_bInPlaceEditing = 0;
        return FALSE;
    }
    // A second call while the edit is open keeps its text and caret.
    if (m_pEditor) return FALSE;
    auto* pageView = dynamic_cast<CPageViewBase*>(view);
    const model::Rect shown =
        pageView ? pageView->GetMapping().PanelToClient(m_rect.Normalized()) : m_rect.Normalized();
    const RECT client{shown.left, shown.top, shown.right, shown.bottom};
    CBigCharEdit* editor = CreateEditor(view, client);
    if (!editor) return FALSE;
    editor->SetText(GetText(m_nLanguage));
    int caret = static_cast<int>(editor->GetDisplayText().size());
    // A coordinate of -1 means that no point was given, and the caret stays behind the last
    // character. Otherwise the hit is capped by the length shown: with 5 characters, a hit of 9
    // gives 5.
    if (x != -1 && y != -1) {
        const int hit = LOWORD(editor->PositionFromPoint(x - m_rect.Normalized().left, y - m_rect.Normalized().top));
        caret = std::min(caret, hit);
    }
    editor->SetSel(caret, caret);
    if (editor->GetSafeHwnd()) editor->SetFocus();
    return FALSE;
}

CBigCharEdit* CTextBaseOb::CreateEditor(CWnd* view, const RECT& rect) {
    // Without a record the edit is left-aligned and takes grid code 1.
    const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (record && record->alignment == 2) style |= ES_CENTER;
    else if (record && record->alignment == 3) style |= ES_RIGHT;
    if (m_bMultiLine) style |= kBigEditMultiLine;
    if (m_bSizeToContent) style |= kBigEditSizeToContent;
    if (record && record->drawMode == STATIC_TEXT_OPAQUE) style |= kBigEditOpaque;
    auto editor = std::make_unique<CBigCharEdit>();
    // m_pEditor is set only at the end, so a failed Create leaves it empty and the next attempt
    // can start afresh.
    if (!view || !editor->Create(style, rect, view, 0)) return nullptr;
    if (PanelWindow().display.capabilities & SETUP_RIGHT_TO_LEFT) editor->ModifyStyleEx(0, kRightToLeftReading);
    editor->SetOwner(this);
    editor->SetPanelFont(record ? record->gridCode : 1, PanelWindow().currentFont);
    COLORREF text = m_pChunk ? static_cast<COLORREF>(m_pChunk->GetTextColour()) & 0xFFFFFF : 0;
    COLORREF background = m_pChunk ? static_cast<COLORREF>(m_pChunk->GetColour3()) & 0xFFFFFF : 0xFFFFFF;
    // The edit needs a solid background even for a transparent text, so display colour 4 stands
    // in. A text of that same colour would vanish and is shown in display colour 0.
    if (record && record->drawMode == STATIC_TEXT_TRANSPARENT) {
        background = static_cast<COLORREF>(draw::DisplayColour(4)) & 0xFFFFFF;
        if (text == background) text = static_cast<COLORREF>(draw::DisplayColour(0)) & 0xFFFFFF;
    }
    editor->SetColours(text, background);
    m_pEditor = std::move(editor);
    return m_pEditor.get();
}

BOOL CTextBaseOb::EndInPlaceEdit(CWnd*, CObDataChunk* copy) {
    m_bInPlaceEditing = 0;
    if (!m_pEditor) return FALSE;
    // Taken out of the member first, so that input arriving while the message box is open finds no
    // editor.
    std::unique_ptr<CBigCharEdit> editor = std::move(m_pEditor);
    const std::string text = editor->GetText();
    auto* original = dynamic_cast<CStaticText*>(m_pChunk);
    BOOL changed = FALSE;
    // A refused text is dropped: the copy stays as it was and the result is FALSE.
    if (original && !original->CanEditText(m_nLanguage, text)) {
        MessageBox(nullptr, textobjects::OwnString(IDS_TEXT_TOO_LONG), nullptr, MB_OK);
    } else if (copy && m_pChunk && text != GetText(m_nLanguage)) {
        copy->CopyNumbers(*m_pChunk);
        if (auto* edited = dynamic_cast<CStaticText*>(copy)) {
            edited->SetText(m_nLanguage, text);
            changed = TRUE;
        }
        const SIZE size = editor->GetEditSize();
        const model::Size now = copy->GetSize();
        // The object only grows, each side by itself: 100 x 20 with an edit of 120 x 16 becomes
        // 120 x 20.
        copy->SetSize({std::max<LONG>(now.cx, size.cx), std::max<LONG>(now.cy, size.cy)});
    }
    if (editor->GetSafeHwnd()) editor->DestroyWindow();
    return changed;
}

BOOL CTextBaseOb::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (!m_bInPlaceEditing || !m_pEditor || !m_pEditor->GetSafeHwnd()) return FALSE;
    return m_pEditor->OnCmdMsg(id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(handlerInfo));
}

BOOL CTextBaseOb::OnChar(UINT ch, UINT repeat, UINT flags, BOOL fromCharInsert) {
    if (!m_bInPlaceEditing || !m_pEditor) return FALSE;
    if (fromCharInsert) m_pEditor->InsertCharacters(std::string(1, static_cast<char>(ch)));
    else m_pEditor->SendMessage(WM_CHAR, ch, static_cast<LPARAM>(flags) * 65536 + (repeat & 0xFFFF));
    return TRUE;
}

BOOL CTextBaseOb::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}

BOOL CTextBaseOb::OnDropData(COleDataObject* data, int, int, int) {
    if (!m_bInPlaceEditing || !m_pEditor || !m_pEditor->GetSafeHwnd()) return FALSE;
    m_pEditor->PasteData(data);
    return TRUE;
}

void CTextBaseOb::PasteTextIntoEdit(const std::string& text) {
    if (m_bInPlaceEditing && m_pEditor) m_pEditor->InsertCharacters(text);
}
