// The canvas's area operations: the selection, the floating image of moves
// and pastes, the text box, the clipboard and the bounded undo list.
#include <algorithm>

#include "paint/CPntCtrl.h"
#include "paint/CPntRectTracker.h"
#include "win32ui/messages.h"

namespace {

// Stands for no transparent colour. It is tested before m_crTransparent is used, and the clearing
// methods then fall back to another colour.
constexpr COLORREF kNoColour = 0xFFFFFFFF;

// Puts the edges in order for a rectangle dragged up or to the left: (50, 40, 10, 20) becomes (10,
// 20, 50, 40).
CRect normalised(const RECT& r) {
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom));
}

// A new copy of an image, or null when it cannot be made.
CDIBSection* copyOf(CDIBSection& image) {
    // The caller owns the copy and must delete it or hand it to the undo list or m_pSavedState.
    auto* copy = new CDIBSection();
    if (!copy->Copy(image)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

}  // namespace

// ---- Selection -------------------------------------------------------------

void CPntCtrl::ResetSelectionRect() {
    // Right and bottom are exclusive, so a 100 by 50 image gives (0, 0, 100, 50). Paste treats a
    // selection equal to this as no choice by the user.
    if (m_Image.IsValid()) m_rectSelection = RECT{0, 0, m_Image.GetWidth(), m_Image.GetHeight()};
    else m_rectSelection = RECT{0, 0, 0, 0};
}

void CPntCtrl::SetSelectionRect(const RECT& rect, BOOL changeImage) {
    if (m_bShowSelectionRect && m_hWnd) Invalidate();
    m_rectSelection = normalised(rect);
    if (changeImage) DoChangeSelectionRect(rect);
}

// Redraws a drag in progress at a new place. Each step starts again from the saved image, so
// earlier positions leave no trail, and the saved copy is kept for the next step. Without a
// preceding SaveState nothing is drawn.
void CPntCtrl::DoChangeSelectionRect(const RECT& rect) {
    if (m_nToolMode == modeDragSelection) {
        if (RestoreState(FALSE)) {
            if (m_bCutSource) ClearRect(&m_rectFloatingSource, FALSE);
            DrawDragImage(rect);
        }
    } else if (m_nToolMode == modeAddText && !m_strUserText.IsEmpty()) {
        if (RestoreState(FALSE)) {
            DrawUserText(rect);
            RedrawNow();
        }
    }
    OnSelectionChanged();
}

void CPntCtrl::DrawUserText(const RECT& rect) {
    m_Image.DrawText(m_strUserText, rect, m_nTextFormat, m_crDraw, static_cast<HFONT>(m_TextFont));
}

// Takes back the last change while keeping the selection and the floating state.
void CPntCtrl::RememberedUndo() {
    // UndoImageChange selects the whole image again, so the rectangle is put back afterwards. It
    // also turns m_bFloating off, and callers whose piece or text still floats must turn it on
    // again.
    const RECT selection = m_rectSelection;
    UndoImageChange();
    m_rectSelection = selection;
}

// Handles a press in area selection. Outside the selection it draws a new one, on a handle it
// resizes, and in both cases the area is copied into the floating image. Inside the selection it
// moves that floating image, with previews drawn on a saved copy so that the finished move makes a
// single undo step.
BOOL CPntCtrl::DragSelectImage(CPntRectTracker& tracker) {
    const int hit = tracker.GetHitTest();
    if (hit != CRectTracker::hitMiddle) m_bFloating = FALSE;
    m_bShowSelectionRect = FALSE;
    RedrawNow();
    if (hit != CRectTracker::hitMiddle) {
        // A negative hit means that the pointer was on no part of the selection, so a new
        // rectangle is drawn. A cancelled track leaves the floating image as it was.
        OnStartSelection();
        const BOOL tracked = hit < 0 ? tracker.TrackRubberBand(TRUE) : tracker.Track(TRUE);
        OnEndSelection();
        if (!tracked) {
            m_bShowSelectionRect = TRUE;
            return FALSE;
        }
        PrepareDragImage(tracker.m_rect);
        m_bShowSelectionRect = TRUE;
        return TRUE;
    }
    if (m_bFloating) {
        // The piece is already drawn, so it is taken out before it is drawn elsewhere. After a
        // move from A to B, a further move to C starts from the image before the first one, and
        // one undo still brings everything back. m_bCutSource keeps its value from the first drag
        // or from Paste.
        RememberedUndo();
    } else {
        // The high bit means that the key is down: holding Ctrl leaves the source in place and
        // makes the drag a copy.
        m_bCutSource = !(GetKeyState(VK_CONTROL) & 0x8000);
    }
    const int rememberedMode = m_nToolMode;
    // DoChangeSelectionRect draws the piece while tracking only in this mode; the real mode is put
    // back at the end.
    m_nToolMode = modeDragSelection;
    // Saved before the source is cleared, so that each preview and the final result can start from
    // the untouched image.
    SaveState();
    if (m_bCutSource) ClearRect(&m_rectFloatingSource, FALSE);
    DrawDragImage(m_rectSelection);
    OnStartSelection();
    // Tracking that changed nothing or was cancelled still succeeds: its
    // rectangle is the selection, so the area goes back where it was.
    tracker.Track(TRUE);
    OnEndSelection();
    // The previews must be gone before PreImageChange takes its snapshot, or Undo would bring back
    // a half-finished drag. This also releases the saved copy.
    const BOOL restored = RestoreState(TRUE);
    if (restored && m_nToolMode == modeDragSelection) {
        PreImageChange();
        if (m_bCutSource) ClearRect(&m_rectFloatingSource, FALSE);
        DrawDragImage(tracker.m_rect);
        m_bImageChanged = TRUE;
    }
    m_bFloating = TRUE;
    m_nToolMode = rememberedMode;
    m_bShowSelectionRect = TRUE;
    return restored;
}

// Handles a press in the text tool. A press outside the box ends the present text, which stays in
// the image, and starts a new box. A press on the box takes the drawn text out, previews it while
// the box is moved or resized, and draws it for good as one undo step.
BOOL CPntCtrl::DragEditText(CPntRectTracker& tracker) {
    const int hit = tracker.GetHitTest();
    if (hit == CRectTracker::hitNothing) m_bFloating = FALSE;
    const bool editing = m_bFloating && !m_strUserText.IsEmpty();
    if (editing) {
        RememberedUndo();
        m_bFloating = TRUE;
    } else {
        m_strUserText.Empty();
        m_TextBar.Clear();
        m_TextBar.Show(this);
    }
    const bool hasText = !m_strUserText.IsEmpty();
    if (hasText) {
        SaveState();
        DrawUserText(m_rectSelection);
    }
    m_bShowSelectionRect = FALSE;
    RedrawNow();
    OnStartSelection();
    const BOOL tracked = editing ? tracker.Track(!hasText) : tracker.TrackRubberBand(TRUE);
    OnEndSelection();
    BOOL result = tracked;
    if (hasText) {
        // RestoreState comes first in the test so that it runs after a cancelled track too, which
        // removes the preview and releases the saved copy.
        result = RestoreState(TRUE) && tracked;
        if (result) {
            PreImageChange();
            DrawUserText(tracker.m_rect);
            m_bImageChanged = TRUE;
            UpdateWindow();
        }
    }
    m_bShowSelectionRect = TRUE;
    m_bFloating = TRUE;
    return result;
}

// Copies an area of the image into the floating image, with the same depth and colours, ready to
// be dragged. On failure the floating image is left empty, and DrawDragImage then draws nothing.
BOOL CPntCtrl::PrepareDragImage(const RECT& rect) {
    m_FloatingImage.DeleteObject();
    m_rectFloatingSource = rect;
    // A display-only canvas needs the rectangle but no bitmap, since its image is not edited.
    if (m_bDisplayOnly) return TRUE;
    const CRect area(rect);
    if (area.Width() <= 0 || area.Height() <= 0 || !m_Image.IsValid()) return FALSE;
    BOOL made = m_FloatingImage.CreateBitmap(area.Width(), area.Height(), m_Image.GetPlanes(), m_Image.GetBitCount(),
                                             nullptr, m_Image.GetLogPalette());
    // Images with a colour table need the same table in the copy, or their pixel values would
    // stand for other colours. It is set before the palette is created.
    if (made && m_Image.GetColorTableSize() > 0)
        made = m_FloatingImage.SetColorTable(static_cast<UINT>(m_Image.GetColorTableSize()), m_Image.GetColorTable());
    if (made) made = m_FloatingImage.CreatePalette();
    if (made) {
        const HDC dc = m_FloatingImage.GetMemoryDC();
        // Dithering is off while the pixels are copied, and the image's own setting is put back
        // whether or not the copy worked.
        const BOOL dither = m_Image.GetDither();
        m_Image.SetDither(FALSE);
        const POINT source{area.left, area.top};
        const SIZE size{area.Width(), area.Height()};
        made = dc && m_Image.Draw(dc, POINT{0, 0}, &source, &size);
        m_Image.SetDither(dither);
        m_FloatingImage.ReleaseMemoryDC(TRUE);
    }
    if (!made) m_FloatingImage.DeleteObject();
    return made;
}

BOOL CPntCtrl::DrawDragImage(const RECT& rect) {
    const HDC dc = m_Image.GetMemoryDC();
    if (!dc) return FALSE;
    const int width = m_FloatingImage.GetWidth(), height = m_FloatingImage.GetHeight();
    POINT at{rect.left, rect.top};
    // A piece pushed past the left or top edge stays anchored on its far side.
    if (rect.left <= 0) at.x = rect.right - width;
    if (rect.top <= 0) at.y = rect.bottom - height;
    if (m_FloatingImage.IsValid()) {
        if (m_bTransparent && m_crTransparent != kNoColour) {
            m_FloatingImage.DrawTransparent(dc, at, m_crTransparent);
        } else {
            const BOOL dither = m_FloatingImage.GetDither();
            m_FloatingImage.SetDither(FALSE);
            m_FloatingImage.Draw(dc, at);
            m_FloatingImage.SetDither(dither);
        }
    }
    m_Image.ReleaseMemoryDC(TRUE);
    RedrawNow();
    return TRUE;
}

// ---- Text ------------------------------------------------------------------

void CPntCtrl::SetUserText(LPCSTR text) {
    if (m_nToolMode == modeAddText) DoModifyText(text);
    else m_strUserText = text ? text : "";
}

void CPntCtrl::SetTextFormat(UINT format) {
    m_nTextFormat = format;
    if (m_nToolMode == modeAddText) DoModifyText(m_strUserText);
}

void CPntCtrl::SetTextFont(CFont* font) {
    LOGFONT logFont{};
    // The description is read before the old font is deleted, so passing the control's own font
    // works. The control makes a font of its own from it, and the caller keeps the one passed in.
    if (!font || !font->m_hObject || !::GetObject(font->m_hObject, sizeof(logFont), &logFont)) return;
    m_TextFont.DeleteObject();
    m_TextFont.Attach(reinterpret_cast<HGDIOBJ>(CreateFontIndirect(&logFont)));
    if (m_nToolMode == modeAddText) DoModifyText(m_strUserText);
}

// Replaces the floating text by undoing its last drawing and drawing the new text on the restored
// image. Going from "a" to "ab" removes the "a" first, so a whole typed text takes up one undo
// step.
void CPntCtrl::DoModifyText(LPCSTR text) {
    if (m_nToolMode != modeAddText || !m_bFloating) return;
    // Callers pass m_strUserText itself, so the text is copied before that member changes.
    const CString newText(text ? text : "");
    if (!m_strUserText.IsEmpty()) {
        RememberedUndo();
        m_bFloating = TRUE;
    }
    m_strUserText = newText;
    // Emptied text has already been taken out of the image above, and no new step is recorded for
    // it.
    if (m_strUserText.IsEmpty()) return;
    PreImageChange();
    DrawUserText(m_rectSelection);
    m_bImageChanged = TRUE;
    RedrawNow();
}

// ---- Clipboard and clearing ------------------------------------------------

BOOL CPntCtrl::IsDataAvailable() {
    if (m_nToolMode == modeAddText) return m_TextBar.IsDataAvailable();
    return CDIBSection::IsDataAvailable();
}

BOOL CPntCtrl::Cut() {
    if (m_bDisplayOnly) return FALSE;
    if (m_nToolMode == modeAddText) {
        m_TextBar.Cut();
        return TRUE;
    }
    // The area is cleared only after the copy has succeeded, so a clipboard failure loses nothing.
    if (!m_Image.CopyToClipboard(&m_rectSelection)) return FALSE;
    return ClearRect(nullptr, TRUE);
}

BOOL CPntCtrl::Copy() {
    if (m_nToolMode == modeAddText) {
        m_TextBar.Copy();
        return TRUE;
    }
    return m_Image.CopyToClipboard(&m_rectSelection);
}

// Fills an area, or the selection when rect is null. Drags pass FALSE for undo, because they
// record one step for the whole move themselves and their previews must not add more.
BOOL CPntCtrl::ClearRect(const RECT* rect, BOOL undo) {
    const CDIBSection* newestBefore = m_UndoList.empty() ? nullptr : m_UndoList.back();
    if (undo) PreImageChange();
    const bool recorded = undo && !m_UndoList.empty() && m_UndoList.back() != newestBefore;
    const COLORREF colour = m_crTransparent != kNoColour ? m_crTransparent : m_crErase;
    const RECT area = rect ? *rect : m_rectSelection;
    if (!m_Image.ClearRect(&area, colour)) {
        // Only a step this call recorded is taken back.
        if (recorded) UndoImageChange();
        return FALSE;
    }
    if (undo) m_bImageChanged = TRUE;
    if (m_hWnd) Invalidate();
    return TRUE;
}

BOOL CPntCtrl::Clear() {
    PreImageChange();
    const COLORREF colour = m_crTransparent != kNoColour ? m_crTransparent : PALETTERGB(255, 255, 255);
    if (!m_Image.Clear(colour)) {
        UndoImageChange();
        return FALSE;
    }
    m_bImageChanged = TRUE;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Puts the clipboard image at the selection's top left corner as a floating piece. The area is
// settled first, then the piece is filled, and the image changes last, so a failure or Cancel on
// the way records no undo step.
BOOL CPntCtrl::Paste() {
    if (m_bDisplayOnly) return FALSE;
    if (m_nToolMode == modeAddText) {
        m_TextBar.Paste();
        return TRUE;
    }
    CRect selection(m_rectSelection);
    const CSize clip = CDIBSection::ClipboardImageSize();
    if (selection.Width() < 1 || selection.Height() < 1 || clip.cx < 1 || clip.cy < 1 || m_Image.GetWidth() < 1 ||
        m_Image.GetHeight() < 1)
        return FALSE;
    const bool tooBig = clip.cx > selection.Width() || clip.cy > selection.Height();
    const bool userSelection =
        m_bShowSelectionRect && !(selection == CRect(0, 0, m_Image.GetWidth(), m_Image.GetHeight()));
    // The question is asked only when the user has marked an area that the clipboard image does
    // not fit. Otherwise the selection takes the clipboard image's size.
    if (!tooBig || !userSelection) {
        selection = CRect(selection.left, selection.top, selection.left + clip.cx, selection.top + clip.cy);
    } else {
        switch (MessageBox(m_strClipboardPrompt, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL: return FALSE;
        case IDNO:
            // No lets the piece run past the selection, up to the image's edge: from left 10, a
            // 200 wide piece on a 100 wide image ends at 100.
            selection = CRect(selection.left, selection.top, std::min<LONG>(selection.left + clip.cx, m_Image.GetWidth()),
                              std::min<LONG>(selection.top + clip.cy, m_Image.GetHeight()));
            break;
        default:
            // Yes crops to the selection: from left 10 with a selection 50 wide, the same piece
            // ends at 60.
            selection = CRect(selection.left, selection.top, selection.left + std::min<LONG>(selection.Width(), clip.cx),
                              selection.top + std::min<LONG>(selection.Height(), clip.cy));
            break;
        }
    }
    SetSelectionRect(selection, FALSE);
    m_FloatingImage.DeleteObject();
    if (!m_FloatingImage.CreateBitmap(selection.Width(), selection.Height(), m_Image.GetPlanes(), m_Image.GetBitCount(),
                                      nullptr, m_Image.GetLogPalette(), m_pColorNames))
        return FALSE;
    m_rectFloatingSource = selection;
    if (m_Image.GetColorTableSize() > 0)
        m_FloatingImage.SetColorTable(static_cast<UINT>(m_Image.GetColorTableSize()), m_Image.GetColorTable());
    m_FloatingImage.CreatePalette();
    if (!m_FloatingImage.GetClipDitheredData(nullptr)) return FALSE;
    // The snapshot is taken without the piece, which lets a later drag lift it off again through
    // RememberedUndo.
    PreImageChange();
    DrawDragImage(m_rectFloatingSource);
    m_bImageChanged = TRUE;
    // A pasted piece has no source in the image, so dragging it must not clear the place it first
    // covered. As m_bFloating is on, the drag skips its Ctrl test and keeps this value.
    m_bCutSource = FALSE;
    m_bFloating = TRUE;
    return TRUE;
}

// ---- Undo ------------------------------------------------------------------

void CPntCtrl::PreImageChange() {
    // With steps A, B, C and the position on B after an undo, C and B are deleted here and the
    // present image, equal to B, is added below, leaving A, B.
    if (m_bUndoPosSet && !m_UndoList.empty()) {
        // The redo steps after the position go, and the position's own too:
        // the image is about to differ from it.
        while (!m_UndoList.empty()) {
            // Compared before the pop, since removing the element makes m_UndoPos invalid.
            const bool last = std::prev(m_UndoList.end()) == m_UndoPos;
            delete m_UndoList.back();
            m_UndoList.pop_back();
            if (last) break;
        }
    }
    m_bUndoPosSet = false;
    CDIBSection* snapshot = copyOf(m_Image);
    if (!snapshot) return;
    // At the limit the oldest snapshot goes, so the most recent steps are kept.
    if (static_cast<int>(m_UndoList.size()) >= m_nMaxUndoSize && !m_UndoList.empty()) {
        delete m_UndoList.front();
        m_UndoList.pop_front();
    }
    m_UndoList.push_back(snapshot);
}

BOOL CPntCtrl::UndoImageChange() {
    if (m_UndoList.empty()) return FALSE;
    m_bFloating = FALSE;
    // The first undo adds the present image to the end so that Redo can return to it. With
    // snapshots A, B and image C, the list becomes A, B, C and the position moves from C to B. The
    // list may then be one longer than the limit.
    if (!m_bUndoPosSet) {
        CDIBSection* current = copyOf(m_Image);
        if (!current) return FALSE;
        m_UndoList.push_back(current);
        m_UndoPos = std::prev(m_UndoList.end());
        m_bUndoPosSet = true;
    }
    if (m_UndoPos == m_UndoList.begin()) return FALSE;
    --m_UndoPos;
    if (!m_Image.Copy(**m_UndoPos)) return FALSE;
    OnImageChanged();
    // The restored image may have another size, so the old selection might not fit it.
    ResetSelectionRect();
    if (m_hWnd) Invalidate();
    return TRUE;
}

BOOL CPntCtrl::Undo() {
    if (m_nToolMode == modeAddText) m_TextBar.Clear();
    return UndoImageChange();
}

BOOL CPntCtrl::Redo() {
    // Redo needs an earlier undo, and it ends at the last entry, which is the image as it was
    // before that undo.
    if (!m_bUndoPosSet || m_UndoList.empty() || m_UndoPos == std::prev(m_UndoList.end())) return FALSE;
    ++m_UndoPos;
    if (!m_Image.Copy(**m_UndoPos)) return FALSE;
    OnImageChanged();
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Without a position, a single snapshot is enough, since the present image is newer than the list.
// With one, there must be an older entry before it.
BOOL CPntCtrl::CanUndo() const { return !m_UndoList.empty() && !(m_bUndoPosSet && m_UndoPos == m_UndoList.begin()); }

BOOL CPntCtrl::CanRedo() const {
    return m_bUndoPosSet && !m_UndoList.empty() && m_UndoPos != std::prev(m_UndoList.end());
}

void CPntCtrl::ClearUndoList() {
    for (CDIBSection* snapshot : m_UndoList) delete snapshot;
    m_UndoList.clear();
    m_bUndoPosSet = false;
    // Clearing the list makes the old position invalid, so it goes back to the end.
    m_UndoPos = m_UndoList.end();
}

// Holds one image, apart from the undo list, for previews during a drag; saving again replaces it.
BOOL CPntCtrl::SaveState() {
    delete m_pSavedState;
    m_pSavedState = copyOf(m_Image);
    return m_pSavedState != nullptr;
}

// Pass FALSE while previews go on and TRUE to release the copy at the end. Without a saved image
// it fails and leaves the present one alone.
BOOL CPntCtrl::RestoreState(BOOL discard) {
    if (!m_pSavedState) return FALSE;
    const BOOL copied = m_Image.Copy(*m_pSavedState);
    if (discard) {
        delete m_pSavedState;
        m_pSavedState = nullptr;
    }
    return copied;
}
