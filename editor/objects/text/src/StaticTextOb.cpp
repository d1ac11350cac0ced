/*
 * Draws a static text on the panel page, edits it in place or through property pages, and carries
 * out its context-menu commands. AttachData takes cell magnification and alignment from the
 * record, and drawing and size-to-fit rely on them later. Text appears either in a panel font
 * through draw::DrawPanelText or in a TrueType font through a GDI text device. Menu commands read
 * the attached chunk but write their result to the copy they are given, returning TRUE only when
 * they have written one.
 */
#include "textobjects/StaticTextOb.h"

#include <algorithm>

#include "GdiTextServices.h"
#include "TextObjectsModule.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelTextDrawing.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/text/TextOutUtil.h"
#include "modelservices/PanelPalette.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "kernel/objects/PanelWindow.h"
#include "textobjects/resource.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/TextPpg.h"

namespace {

constexpr UINT kDrawBase = 0x2800;  // edit-control behaviour, no prefix

// Colours are rounded to 16 bits only when a panel model is current and has a high-colour display.
// The mask clears the top byte, which GDI would otherwise read as a palette flag in a COLORREF.
COLORREF Shown(LONG colour) {
    const auto* panel = model::CurrentPanelModel();
    const LONG shown = panel && panel->highColourDisplay ? model::RoundColorTo16Bit(colour) : colour;
    return static_cast<COLORREF>(shown) & 0xFFFFFF;
}

}  // namespace

// Null when no chunk is attached or it is not a static text, so callers test the result.
CStaticText* CStaticTextOb::Text() const { return dynamic_cast<CStaticText*>(m_pChunk); }

// Without a static text there is no language mask to ask, and the object counts as shown.
bool CStaticTextOb::IsShown() const {
    const CStaticText* text = Text();
    return !text || text->IsShownInLanguage(m_nLanguage);
}

// With a null chunk the earlier magnification and flags stay, and the base class is still told.
// Magnification is held to at least 1 because sizes are multiplied by it.
void CStaticTextOb::AttachData(CObDataChunk* chunk) {
    if (const sOBHDR* record = chunk ? chunk->GetRecord() : nullptr) {
        const model::Size magnification = CObDataChunk::GetCharCellSize(record->gridCode);
        m_nMagX = std::max<int>(1, magnification.cx);
        m_nMagY = std::max<int>(1, magnification.cy);
        // Record alignments 1, 2 and 3 become DT_LEFT, DT_CENTER and DT_RIGHT, which are 0, 1 and
        // 2: alignment 3 gives 0x2802. Other values leave the flags as they were.
        if (record->alignment >= 1 && record->alignment <= 3) m_nDrawFlags = kDrawBase + (record->alignment - 1);
    }
    CTextBaseOb::AttachData(chunk);
}

std::string CStaticTextOb::GetText(int language) const {
    const CStaticText* text = Text();
    return text ? text->GetText(language) : std::string();
}

// Writes straight to the attached chunk, unlike the menu commands, which work on a copy.
BOOL CStaticTextOb::SetText(int language, const std::string& value) {
    CStaticText* text = Text();
    if (!text) return FALSE;
    text->SetText(language, value);
    return TRUE;
}

// Nonzero flags ask for a mask: white text on a black rectangle, without the object's colours or
// crop marks. In normal drawing an empty text paints nothing, yet its crop marks still appear.
void CStaticTextOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const model::Rect rect = DrawRect(target).Normalized();
    CStaticText* chunk = Text();
    if (!chunk || !dc || !IsShown()) return;
    const std::string text = GetText(m_nLanguage);
    const sOBHDR& record = *chunk->GetRecord();
    const HDC hdc = *dc;
    const bool mask = flags != 0;
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    if (mask || !text.empty()) {
        // The DC belongs to the caller, so its colours and background mode are saved here and put
        // back after either drawing path.
        const COLORREF oldText = GetTextColor(hdc), oldBack = GetBkColor(hdc);
        const int oldMode = GetBkMode(hdc);
        if (mask) {
            FillRect(hdc, &area, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            SetTextColor(hdc, RGB(255, 255, 255));
            SetBkColor(hdc, RGB(0, 0, 0));
        } else {
            SetTextColor(hdc, Shown(chunk->GetTextColour()));
            SetBkMode(hdc, OPAQUE);
            if (record.drawMode == STATIC_TEXT_OPAQUE) {
                const COLORREF background = Shown(chunk->GetColour3());
                SetBkColor(hdc, background);
                HBRUSH brush = CreateSolidBrush(background);
                FillRect(hdc, &area, brush);
                DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
            } else {
                // Nothing is filled in this case; the colour matters only to text painted with an
                // opaque background, and the TrueType path below switches to TRANSPARENT.
                SetBkColor(hdc, Shown(static_cast<LONG>(draw::DisplayColour(4))));
            }
        }
        const sDISPLAYREC& display = PanelWindow().display;
        const bool trueTypePanel = PanelHasTrueTypeTexts();
        auto* trueType = dynamic_cast<CTTFText*>(chunk);
        // The TrueType path needs all three: a panel with TrueType texts, a chunk of that class,
        // and a font kind other than the panel's own. Anything else is drawn in a panel font.
        if (!trueTypePanel || chunk->GetFontKind() == CHUNK_FONT_PANEL || !trueType) {
            UINT drawFlags = m_nDrawFlags | DT_NOPREFIX;
            if (!trueTypePanel && !(display.displayFlags & DISPLAY_FLAG_FOUR_COLOURS) && !mask)
                drawFlags |= draw::kPanelTextOpaque;
            const HGDIOBJ oldFont = draw::SelectPanelFont(hdc, record.gridCode, PanelWindow().currentFont);
            draw::DrawPanelText(hdc, text, area, drawFlags, SIZE{m_nMagX, m_nMagY}, 0);
            if (oldFont) SelectObject(hdc, oldFont);
        } else {
            chunk->CreateObjectFont(m_font, trueType->GetLogFont(), m_nLanguage);
            // The font made for this language may differ from the chunk's logical font, so layout
            // uses the one the handle remembers and falls back to the chunk's if the handle is of
            // another type.
            const auto* made = dynamic_cast<const textobjects::GdiFontHandle*>(m_font.GetSafeHandle());
            const model::LogFontBytes font = made ? made->MadeFrom() : trueType->GetLogFont();
            if (record.drawMode != STATIC_TEXT_OPAQUE || mask) SetBkMode(hdc, TRANSPARENT);
            const UINT alignment = record.alignment == 3   ? model::kTextAlignRight
                                   : record.alignment == 2 ? model::kTextAlignCenter
                                                           : model::kTextAlignLeft;
            // The device only borrows this DC. Its destructor, at the end of this block, selects
            // the previous font again.
            std::unique_ptr<model::TextDevice> device = textobjects::MakeGdiTextDevice(hdc);
            CTextOutUtil(text, rect, font).Draw(*device, alignment);
        }
        SetTextColor(hdc, oldText);
        SetBkColor(hdc, oldBack);
        SetBkMode(hdc, oldMode);
        if (mask) return;
    }
    if (m_nCropMarks) DrawCropMarks(dc, target);
}

int CStaticTextOb::OnInserted(CPageViewBase* view) {
    const int cellWidth = std::max<int>(1, PanelWindow().display.charWidth);
    // A rectangle at most two magnified cells wide is taken as having no chosen width, so the edit
    // sizes itself to its content on one line. With 8-pixel cells and magnification 2 the limit is
    // 32.
    if (m_rect.Normalized().Width() <= 2 * cellWidth * m_nMagX) {
        m_bSizeToContent = true;
        m_bMultiLine = false;
    }
    BeginInPlaceEdit(reinterpret_cast<CWnd*>(view), -1, -1);
    return 1;
}

BOOL CStaticTextOb::EndInPlaceEdit(CWnd* view, CObDataChunk* copy) {
    const BOOL result = CTextBaseOb::EndInPlaceEdit(view, copy);
    // Reset only after the base class has ended the edit, so what OnInserted set lasts for that
    // one edit.
    m_bSizeToContent = false;
    m_bMultiLine = true;
    return result;
}

int CStaticTextOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    if (!copy) return 0;
    // A temporary object attached to the copy stands in for this one, so the sheet works on the
    // copy. It is declared before the sheet, and so outlives it.
    CStaticTextOb shown;
    shown.SetLanguage(m_nLanguage);
    shown.AttachData(copy);
    CObPps sheet(&shown, copy, parent);
    std::unique_ptr<CTextPpg> page;
    if (PanelHasTrueTypeTexts()) page = std::make_unique<CTTFTextPpg>(copy);
    else page = std::make_unique<CStaticTextPpg>(copy);
    page->EnableAlignment(true);
    // Texts keep their record flags on panels that order objects by pixel.
    CObAttribPpg attributes(copy, (PanelWindow().display.capabilities & DISPLAY_CAP_PIXEL_ZORDER) ? TRUE : FALSE);
    sheet.AddPage(page.get());
    sheet.AddPage(&attributes);
    const INT_PTR result = sheet.DoModal();
    return static_cast<int>(result);
}

void CStaticTextOb::AppendContextMenu(CMenu* menu) {
    if (!menu) return;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, ID_TEXT_SIZE_TO_FIT, textobjects::OwnString(IDS_SIZE_TO_FIT));
    // The page view does not ask which items apply: they come greyed.
    auto offered = [this](UINT id) { return MF_STRING | (CanApplyCommand(id) ? MF_ENABLED : MF_GRAYED); };
    menu->AppendMenu(offered(ID_TEXT_ENABLE_ALL_LANGUAGES), ID_TEXT_ENABLE_ALL_LANGUAGES,
                     textobjects::OwnString(IDS_ENABLE_ALL_LANGUAGES));
    // The language mask holds the first eight languages only.
    if (m_nLanguage < 8)
        menu->AppendMenu(offered(ID_TEXT_DISABLE_LANGUAGE), ID_TEXT_DISABLE_LANGUAGE,
                         textobjects::OwnString(IDS_DISABLE_FOR_LANGUAGE));
}

BOOL CStaticTextOb::OnContextCommand(UINT command, CObDataChunk* copy) {
    CStaticText* chunk = Text();
    if (!chunk || !copy) return FALSE;
    const BYTE mask = chunk->GetRecord()->emptyLanguages;
    switch (command) {
        case ID_TEXT_SIZE_TO_FIT: {
            model::Size size;
            auto* trueType = dynamic_cast<CTTFText*>(chunk);
            if (chunk->GetFontKind() == CHUNK_FONT_PANEL || !trueType) {
                const model::Size cells = chunk->MeasureText();
                const sDISPLAYREC& display = PanelWindow().display;
                // MeasureText counts in character cells, so 5 by 1 cells of 8 by 16 pixels at
                // magnification 2 by 2 make 80 by 32.
                size = {cells.cx * display.charWidth * m_nMagX, cells.cy * display.charHeight * m_nMagY};
            } else {
                size = trueType->MeasureTrueTypeText();
                // A text that measures nothing still gets one pixel each way instead of an empty
                // size.
                if (size.cx == 0 && size.cy == 0) size = {1, 1};
            }
            const model::Size now = chunk->GetSize();
            // An unchanged size leaves the copy untouched and reports that nothing was done.
            if (size.cx == now.cx && size.cy == now.cy) return FALSE;
            copy->CopyNumbers(*chunk);
            copy->SetSize(size);
            return TRUE;
        }
        case ID_TEXT_ENABLE_ALL_LANGUAGES:
            if (mask == 0) return FALSE;
            copy->CopyNumbers(*chunk);
            copy->GetRecord()->emptyLanguages = 0;
            return TRUE;
        case ID_TEXT_DISABLE_LANGUAGE:
            // Languages past the mask's eight bits cannot be switched off.
            if (m_nLanguage < 0 || m_nLanguage >= 8) return FALSE;
            copy->CopyNumbers(*chunk);
            // A set bit hides the text in that language, and bits already set are kept: mask 0x01
            // with language 2 gives 0x05. It is written after CopyNumbers so that the copied
            // values cannot replace it.
            copy->GetRecord()->emptyLanguages = static_cast<BYTE>(mask | (1u << m_nLanguage));
            return TRUE;
        default: return FALSE;
    }
}

// AppendContextMenu greys its language items by this answer. The conditions follow
// OnContextCommand, with the addition that a language already hidden cannot be disabled again.
BOOL CStaticTextOb::CanApplyCommand(UINT command) const {
    const CStaticText* chunk = Text();
    const sOBHDR* record = chunk ? chunk->GetRecord() : nullptr;
    switch (command) {
        case ID_TEXT_ALIGN_RIGHT:
        case ID_TEXT_SIZE_TO_FIT:
        case ID_OB_TEXT_COLOUR:
        case ID_OB_BACKGROUND_COLOUR: return TRUE;
        case ID_OB_FILL_COLOUR: return record && record->drawMode != STATIC_TEXT_TRANSPARENT;
        case ID_TEXT_ENABLE_ALL_LANGUAGES: return record && record->emptyLanguages != 0;
        case ID_TEXT_DISABLE_LANGUAGE: return m_nLanguage >= 0 && m_nLanguage < 8 && IsShown();
        default: return FALSE;
    }
}

// A text hidden in the current language is not drawn, so it must not be picked by the mouse
// either.
BOOL CStaticTextOb::HitTest(model::Point panelPoint) const {
    if (!IsShown()) return FALSE;
    return CTextBaseOb::HitTest(panelPoint);
}
