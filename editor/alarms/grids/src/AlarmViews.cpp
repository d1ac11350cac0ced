/*
 * Shows the alarm list and the alarm classes as editable grids and draws a preview of the alarm
 * lines. For each cell the grids ask the document for its text and add control, colours and
 * tooltip; a store goes to the document, whose update call leads back to OnUpdate and a repaint.
 * OnInitialUpdate has to come first, as it sets the row and column counts and registers the cell
 * controls. Panel features, display options and the editing language come from the grid host, and
 * project commands arrive as hints with a command object.
 */
#include "alarmgrids/AlarmViews.h"

#include <cstdlib>
#include <cstring>

#include "GridText.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/ColourCells.h"
#include "alarmgrids/GridEditorHost.h"
#include "controls/SpecialCharacterPicker.h"
#include "draw/GdiAlarmCanvas.h"
#include "drawcore/PanelColours.h"
#include "model/alarms/AlarmData.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/PanelTextHost.h"
#include "pageview/commands/PavCmd.h"
#include "alarmgrids/resource.h"
#include "win32ui/clipboard.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNCREATE(CAlarmGridView, CGXGridView)
IMPLEMENT_DYNCREATE(CAlarmClassView, CGXGridView)
IMPLEMENT_DYNCREATE(CAlarmPreview, CScrollView)

BEGIN_MESSAGE_MAP(CAlarmGridView, CGXGridView)
    ON_COMMAND(32847, OnSpecialCharacters)
END_MESSAGE_MAP()

namespace {

alarms::GridEditorHost& host() { return alarms::CurrentGridEditorHost(); }

// The font kind with which messages use the panel's display font and are limited to the panel's
// width.
constexpr SHORT kPanelFontMode = 1;

// Update hints of the project commands the alarm views follow.
enum : LPARAM {
    kHintFont = 1,
    kHintLinkWritten = 2,
    kHintLanguagesInitialised = 8,
    kHintLanguageChanged = 9,
    kHintPageInserted = 32,
    kHintPageDeleted = 33,
    kHintPageRenamed = 34,
    kHintPanelChanged = 114,
    kHintBlockEdited = 368,
    kHintAlarmSetup = 369,
};

// Anything but "1" reads as off, the same test applyToClass makes when it stores the flag.
CString onOff(const CString& value) { return alarms::LoadText(value == "1" ? IDS_TIP_ON : IDS_TIP_OFF); }

// "<title> : \n" and one line for every set bit of the mask.
CString eventTip(UINT title, const UINT (&names)[3], long mask) {
    // Bit n goes with names[n], so mask 5 lists the first and the third name. Mask 0 leaves just
    // the title line.
    CString tip = alarms::LoadText(title) + " : \n";
    for (int bit = 0; bit < 3; ++bit)
        if (mask & (1L << bit)) tip += alarms::LoadText(names[bit]) + "\n";
    return tip;
}

}  // namespace

// ============================================================ alarm list

CAlarmGridDoc* CAlarmGridView::GetAlarmDoc() const { return dynamic_cast<CAlarmGridDoc*>(m_pDocument); }

// Without an alarm set the answer is true, which keeps computeMessageFont from using a null
// m_pAlarms.
bool CAlarmGridView::IsTextPanelMode() const { return m_pAlarms == nullptr || m_pAlarms->GetFontKind() == kPanelFontMode; }

int CAlarmGridView::MessageLimit() const {
    return IsTextPanelMode() ? alarms::TextPanelMessageLength(host().GetPanelColumns()) : 0;
}

void CAlarmGridView::OnInitialUpdate() {
    CGXGridView::OnInitialUpdate();
    CAlarmGridDoc* doc = GetAlarmDoc();
    // Without an alarm set the view stays unconfigured: m_pAlarms is not set here, and OnUpdate
    // returns at once while it is null.
    if (doc == nullptr || doc->GetAlarms() == nullptr) return;
    m_pAlarms = doc->GetAlarms();
    m_nLanguage = host().GetEditingLanguage();
    // Undo is off while the grid is set up, so that these steps do not become undoable edits, and
    // is switched on again near the end.
    m_grid.EnableUndo(FALSE);
    m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
    m_grid.SetColCount(kAlarmColCount);
    m_grid.SetColWidth(kAlarmColMessage, 400);
    m_grid.SetColWidth(kAlarmColLinkPage, 150);
    m_grid.SetColWidth(kAlarmColClass, 100);
    // The view keeps this pointer because the code page and the clipboard commands go through the
    // control. The text panel test captures the view, so it must not be called once the view is
    // gone.
    m_pEdit = new CIMEEdit;
    m_pEdit->SetTextPanelTest([this] { return IsTextPanelMode(); });
    m_grid.RegisterControl(kEditControlId, m_pEdit);
    m_pEdit->RegisterDropTarget(&m_grid);
    m_grid.RegisterControl(kDropDownListId, new CGXComboBox);
    if (!m_pTips) m_pTips = std::make_unique<CMultiLineTooltipsPlugin>(500);
    // Sets the code page of m_pEdit, so it has to follow the creation of that control.
    SetAlarmLanguage(m_nLanguage);
    m_grid.EnableUndo(TRUE);
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->SetTarget(this);
}

// Font mode 1 shows messages in the panel's display font (12 points for a
// small one); the other modes in the alarm font of the language at 12.
void CAlarmGridView::computeMessageFont() {
    constexpr int kPoints = 12;
    // The reset drops what an earlier language or mode left behind; the panel branch, for one,
    // sets no weight.
    m_font = MessageFont{};
    if (IsTextPanelMode()) {
        m_font.face = host().GetPanelFontFace().c_str();
        m_font.charSet = static_cast<BYTE>(host().GetPanelFontCharset());
        m_font.points = host().IsSmallPanelFont() ? kPoints : 0;
        return;
    }
    const model::LogFontBytes font = m_pAlarms->GetTextLogFont(m_nLanguage);
    const char* face = reinterpret_cast<const char*>(font.data() + model::kLogFontFaceOffset);
    // The face name may fill its field without a terminator, so the field size bounds the length.
    m_font.face = CString(face, static_cast<int>(strnlen(face, model::kLogFontFaceSize)));
    m_font.charSet = font[model::kLogFontCharSetOffset];
    // Offset 16 is lfWeight, behind the four LONGs for height, width, escapement and orientation.
    // memcpy avoids an unaligned read from the byte array, and a weight of 0 or less becomes 400,
    // the normal weight.
    LONG weight = 0;
    std::memcpy(&weight, font.data() + 16, sizeof weight);
    m_font.weight = weight > 0 ? static_cast<int>(weight) : 400;
    m_font.points = kPoints;
}

// Also called with the unchanged m_nLanguage to pick up a new font or panel.
void CAlarmGridView::SetAlarmLanguage(int language) {
    m_nLanguage = language;
    computeMessageFont();
    if (m_pEdit != nullptr && m_pAlarms != nullptr) m_pEdit->SetCodePage(m_pAlarms->GetCodePage(language));
    ROWCOL row = 0, col = 0;
    // A message edit in progress is cancelled: SetCellValue writes to the language the host
    // reports at that moment, so text begun in one language could land in another.
    if (m_grid.GetCurrentCell(row, col) && col == kAlarmColMessage && m_grid.IsCurrentCellActive())
        m_grid.CancelCurrentCell();
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
}

// The base style is fetched first and then overridden from the document. Headings get their text
// and nothing more.
BOOL CAlarmGridView::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    m_grid.BaseGetStyleRowCol(row, col, style);
    CAlarmGridDoc* doc = GetAlarmDoc();
    if (doc == nullptr || col < 1 || col > kAlarmColCount) return TRUE;
    style.value = doc->GetCellValue(static_cast<int>(row), static_cast<int>(col));
    if (row == 0) return TRUE;
    ROWCOL currentRow = 0, currentCol = 0;
    const bool current = m_grid.GetCurrentCell(currentRow, currentCol) && currentRow == row && currentCol == col;
    switch (col) {
        case kAlarmColMessage: {
            style.control = kEditControlId;
            style.maxLength = MessageLimit();
            style.faceName = m_font.face;
            style.charSet = m_font.charSet;
            style.pointSize = m_font.points;
            style.weight = m_font.weight;
            style.toolTip = style.value;
            const CAlarmRecord* record = doc->GetBlock() != nullptr ? doc->GetBlock()->GetRecord(static_cast<int>(row)) : nullptr;
            const CAlarmGroupData* group = record != nullptr ? record->GetClass(m_pAlarms) : nullptr;
            // Class colours appear on panels with the graphic-alarm feature, for records whose
            // class is found; other messages show panel black on white.
            if ((host().GetPanelFeatures() & alarms::kFeatureGraphicAlarms) && group != nullptr) {
                style.textColor = static_cast<COLORREF>(group->GetTextColor());
                style.interior = static_cast<COLORREF>(group->GetBackColor());
            } else {
                style.textColor = draw::GetPanelBlack();
                style.interior = draw::GetPanelWhite();
            }
            break;
        }
        case kAlarmColLinkPage:
            style.control = kDropDownListId;
            // Building the list asks the host for every page name, so it is done for the current
            // cell alone.
            if (current) style.choiceList = doc->GetLinkPageChoices();
            style.toolTip = alarms::LoadText(IDS_ALARM_GO_TO) + " : " + style.value;
            break;
        case kAlarmColClass:
            style.control = kDropDownListId;
            if (current && m_pAlarms != nullptr) style.choiceList = m_pAlarms->GetClasses().GetNamesText().c_str();
            break;
        default: break;
    }
    return TRUE;
}

// A link page or class chosen in one row of a selection goes to every
// selected row (messages are never copied).
BOOL CAlarmGridView::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    CAlarmGridDoc* doc = GetAlarmDoc();
    if (doc == nullptr || row < 1) return m_grid.BaseStoreValueRowCol(row, col, value, type);
    // An emptied link or class cell is stored as "0". For a link this text has no colon, so the
    // document reads page 0 and removes the link. An empty message stays empty.
    const CString text = value.IsEmpty() && col != kAlarmColMessage ? CString("0") : value;
    const BOOL stored = doc->SetCellValue(static_cast<int>(row), static_cast<int>(col), text);
    if (col == kAlarmColLinkPage || col == kAlarmColClass) {
        // With rows 3 to 6 remembered and a choice made in row 4, rows 3, 5 and 6 get it too. A
        // range that begins at row 0 is taken from row 1, so the headings are not overwritten.
        for (const CGXRange& range : m_remembered.Ranges())
            for (ROWCOL other = std::max<ROWCOL>(range.top, 1); other <= range.bottom; ++other)
                if (other != row) doc->SetCellValue(static_cast<int>(other), static_cast<int>(col), text);
    }
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
    return stored;
}

// The selection is remembered just before a click changes it.
BOOL CAlarmGridView::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    // The click that opens a drop-down can also collapse the selection, so the copy has to be
    // taken before the base class handles it.
    m_remembered = m_grid.GetSelection();
    return CGXGridView::OnLButtonHitRowCol(row, col, flags);
}

BOOL CAlarmGridView::OnDeleteKey() {
    // Dropped first, so that storing an emptied link or class cell is not repeated over rows
    // remembered from an earlier click.
    m_remembered.Clear();
    return m_grid.BaseClearCells();
}

void CAlarmGridView::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
    if (m_pAlarms == nullptr || m_grid.m_hWnd == nullptr) return;
    CAlarmGridDoc* doc = GetAlarmDoc();
    auto* command = dynamic_cast<CPavCmdHint*>(hintObject);
    // Cell edits send a column number as the hint, and such a number can equal a command's hint
    // value. The hint object tells them apart: without a CPavCmdHint the update is a cell or class
    // change and needs just a repaint.
    if (command == nullptr) {
        m_grid.Invalidate();
        return;
    }
    switch (hint) {
        case kHintFont:
            if (m_pAlarms->GetFontKind() == kPanelFontMode) SetAlarmLanguage(m_nLanguage);
            break;
        case kHintLanguagesInitialised:
        case kHintLanguageChanged: SetAlarmLanguage(host().GetEditingLanguage()); break;
        case kHintPanelChanged: SetAlarmLanguage(m_nLanguage); break;
        case kHintBlockEdited:
            if (doc != nullptr) {
                // The block may have gained or lost records, so the document's row count is
                // renewed before the grid takes it over.
                doc->FillHeaders();
                m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
            }
            break;
        case kHintAlarmSetup:
            // The texts are limited in the same font mode in which MessageLimit sets a limit, and
            // before the font is worked out again.
            if (m_pAlarms->GetFontKind() == kPanelFontMode) m_pAlarms->LimitAllTexts();
            SetAlarmLanguage(m_nLanguage);
            break;
        // Link cells read page names from the host at paint time, so the repaint below brings them
        // up to date.
        case kHintPageInserted:
        case kHintPageDeleted:
        case kHintPageRenamed: break;
        // Other commands do not concern this grid and skip the repaint.
        default: return;
    }
    m_grid.Invalidate();
}

namespace {
// The three ids have the values of MFC's ID_EDIT_CUT, ID_EDIT_COPY and ID_EDIT_PASTE.
constexpr UINT kCutCommand = 57635;
constexpr UINT kCopyCommand = 57634;
constexpr UINT kPasteCommand = 57637;
}  // namespace

BOOL CAlarmGridView::RunClipboardCommand(UINT command) {
    ROWCOL row = 0, col = 0;
    if (m_pEdit == nullptr || !m_grid.GetCurrentCell(row, col) || col != kAlarmColMessage) return FALSE;
    // Text still being typed is preferred to the stored value, so a copy matches what the cell
    // shows.
    const CString text = m_grid.IsCurrentCellActive() ? m_grid.GetCurrentCellText() : m_grid.GetValueRowCol(row, col);
    switch (command) {
        case kCopyCommand: return m_pEdit->Copy(&m_grid, text);
        case kCutCommand:
            // The cell is emptied after a successful copy; if the copy fails, the message stays as
            // it was.
            if (!m_pEdit->Copy(&m_grid, text)) return FALSE;
            m_grid.SetCurrentCellText(CString());
            return m_grid.StoreCurrentCell();
        // A paste changes the text in the edit control, so it is stored in the same step to reach
        // the document.
        case kPasteCommand: return m_pEdit->Paste(&m_grid) && m_grid.StoreCurrentCell();
        default: return FALSE;
    }
}

BOOL CAlarmGridView::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT) {
    ROWCOL row = 0, col = 0;
    // The menu works on the current cell, whichever cell was clicked, and appears for messages
    // alone.
    if (!m_grid.GetCurrentCell(row, col) || col != kAlarmColMessage || row < 1) return FALSE;
    const bool hasText = !m_grid.GetValueRowCol(row, col).IsEmpty() || m_grid.IsCurrentCellActive();
    const bool canPaste = ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING | (hasText ? 0 : MF_GRAYED), kCutCommand, "Cu&t\tCtrl+X");
    ::AppendMenu(menu, MF_STRING | (hasText ? 0 : MF_GRAYED), kCopyCommand, "&Copy\tCtrl+C");
    ::AppendMenu(menu, MF_STRING | (canPaste ? 0 : MF_GRAYED), kPasteCommand, "&Paste\tCtrl+V");
    POINT point{};
    ::GetCursorPos(&point);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead
    // of sending a command. The menu can therefore be destroyed before the command runs.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0, m_grid.m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0) RunClipboardCommand(chosen);
    return FALSE;
}

// Picked characters are typed: through the keyboard translation while the
// messages follow the panel's text font.
void CAlarmGridView::InsertCharacters(const std::string& text) {
    const model::PanelTextHost& panel = model::CurrentPanelTextHost();
    const std::string typed = IsTextPanelMode() && panel.KeyboardTranslationOn() ? panel.TranslateKbdText(0, text) : text;
    ROWCOL row = 0, col = 0;
    if (!m_grid.GetCurrentCell(row, col)) return;
    const CString before = m_grid.IsCurrentCellActive() ? m_grid.GetCurrentCellText() : m_grid.GetValueRowCol(row, col);
    // The characters go after the existing text, and no store is made here.
    m_grid.SetCurrentCellText(before + typed.c_str());
}

void CAlarmGridView::OnSpecialCharacters() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(this);
}

// ============================================================ classes

namespace {

struct ClassColumn {
    ROWCOL col;
    UINT title;
    int width;
    UINT control;
};

// The entries must follow the column order from 1 without gaps, because GetStyleRowCol finds a
// column's entry at kClassColumns[col - 1].
const ClassColumn kClassColumns[] = {
    {kClassColName, IDS_CLASS_COL_CLASS, 100, kEditControlId},
    {kClassColFg, IDS_CLASS_COL_COLOR, 30, kColourWellControlId},
    {kClassColBg, IDS_CLASS_COL_COLOR, 30, kColourWellControlId},
    {kClassColAck, IDS_CLASS_COL_ACK, 30, kCheckBoxId},
    {kClassColAckFg, IDS_CLASS_COL_ACK, 30, kColourWellControlId},
    {kClassColAckBg, IDS_CLASS_COL_ACK, 30, kColourWellControlId},
    {kClassColMessageOnly, IDS_CLASS_COL_MESSAGE_ONLY, 85, kCheckBoxId},
    {kClassColEventOnly, IDS_CLASS_COL_EVENT_ONLY, 60, kCheckBoxId},
    {kClassColEventLog, IDS_CLASS_COL_EVENT_LOG, 60, kCheckBoxId},
    {kClassColLogEvents, IDS_CLASS_COL_LOG_EVENTS, 100, kCheckListId},
    {kClassColPrintEvents, IDS_CLASS_COL_PRINT_EVENTS, 100, kCheckListId},
};

struct ColumnCommand {
    UINT id;
    ROWCOL col;
};

// Commands that show or hide a single column. ColumnOfCommand searches by id, so the order is
// free.
const ColumnCommand kColumnCommands[] = {
    {33258, kClassColFg},          {33259, kClassColBg},         {33256, kClassColAck},
    {33260, kClassColAckFg},       {33261, kClassColAckBg},      {33262, kClassColMessageOnly},
    {33263, kClassColEventOnly},   {33264, kClassColEventLog},   {33267, kClassColLogEvents},
    {33268, kClassColPrintEvents},
};
constexpr UINT kAllColumnsCommand = 33266;

bool isColourColumn(ROWCOL col) {
    return col == kClassColFg || col == kClassColBg || col == kClassColAckFg || col == kClassColAckBg;
}

}  // namespace

CAlarmClassDoc* CAlarmClassView::GetClassDoc() const { return dynamic_cast<CAlarmClassDoc*>(m_pDocument); }

bool CAlarmClassView::graphicAlarms() const { return (host().GetPanelFeatures() & alarms::kFeatureGraphicAlarms) != 0; }

void CAlarmClassView::OnInitialUpdate() {
    CGXGridView::OnInitialUpdate();
    CAlarmClassDoc* doc = GetClassDoc();
    if (doc == nullptr) return;
    // The project's changed state is noted before the setup and cleared at the end if it was
    // clear, so opening the grid does not make the project look edited.
    const bool wasChanged = host().IsProjectModified();
    m_grid.EnableUndo(FALSE);
    m_grid.SetColCount(kClassColCount);
    m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
    for (const ClassColumn& column : kClassColumns) {
        // Headings are stored in the document's row 0, and FillClassGrid carries them over when it
        // rebuilds the table.
        doc->SetCellValue(0, static_cast<int>(column.col), alarms::LoadText(column.title));
        m_grid.SetColWidth(column.col, column.width);
    }
    m_grid.RegisterControl(kEditControlId, new CIMEEdit);
    m_grid.RegisterControl(kCheckBoxId, new CGridBmpCheckBox);
    // Kept in m_pWell because OnGridMessage passes the grid's messages on to it.
    m_pWell = new CColorButtonCtrl(&m_grid, draw::GetPanelBlack());
    m_grid.RegisterControl(kColourWellControlId, m_pWell);
    m_grid.RegisterControl(kCheckListId, new CAlarmCheckListComboBox);
    ApplyColumnVisibility();
    if (!m_pTips) m_pTips = std::make_unique<CMultiLineTooltipsPlugin>(750);
    doc->SetModifiedFlag(FALSE);
    if (!wasChanged) host().SetDataChanged(false);
}

// Sets six columns from the host's options, showing as well as hiding, so a panel change that
// calls this again overrides what the user had toggled in them.
void CAlarmClassView::ApplyColumnVisibility() {
    const bool eventLog = host().IsEventLogOptionOn();
    m_grid.HideCols(kClassColEventOnly, kClassColEventOnly, !eventLog);
    m_grid.HideCols(kClassColLogEvents, kClassColLogEvents, !eventLog);
    ShowColorColumns(host().IsAlarmColourOptionOn() && (host().GetPanelFeatures() & alarms::kFeatureColourPanel));
}

void CAlarmClassView::ShowColorColumns(bool show) {
    for (ROWCOL col : {kClassColFg, kClassColBg, kClassColAckFg, kClassColAckBg}) m_grid.HideCols(col, col, !show);
}

BOOL CAlarmClassView::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    m_grid.BaseGetStyleRowCol(row, col, style);
    CAlarmClassDoc* doc = GetClassDoc();
    if (doc == nullptr || col < 1 || col > kClassColCount) return TRUE;
    style.value = doc->GetCellValue(static_cast<int>(row), static_cast<int>(col));
    if (row == 0) return TRUE;
    const ClassColumn& column = kClassColumns[col - 1];
    style.control = column.control;
    // A colour cell is enabled as long as its column is shown; cells of the other columns stay
    // enabled either way.
    style.enabled = !isColourColumn(col) || !m_grid.IsColHidden(col);
    // Indexed by event bit: 0 alarm on, 1 alarm off, 2 ack, the order of the masks in the cells.
    static const UINT logNames[3] = {IDS_LOG_ALARM_ON, IDS_LOG_ALARM_OFF, IDS_LOG_ALARM_ACK};
    static const UINT printNames[3] = {IDS_PRINT_ALARM_ON, IDS_PRINT_ALARM_OFF, IDS_PRINT_ALARM_ACK};
    const long mask = std::atol(style.value.GetString());
    switch (col) {
        case kClassColName:
            style.toolTip = style.value;
            // Limits typing to the size of the name field in the class record.
            style.maxLength = static_cast<int>(sizeof(sALARMCLASS::name));
            break;
        case kClassColAck: style.toolTip = alarms::LoadText(IDS_TIP_ACK) + " : " + onOff(style.value); break;
        case kClassColMessageOnly: style.toolTip = alarms::LoadText(IDS_TIP_MESSAGE_ONLY) + " : " + onOff(style.value); break;
        case kClassColEventOnly: style.toolTip = alarms::LoadText(IDS_TIP_EVENTS_ONLY) + " : " + onOff(style.value); break;
        case kClassColEventLog: style.toolTip = alarms::LoadText(IDS_TIP_EVENTS_LOG) + " : " + onOff(style.value); break;
        case kClassColLogEvents:
            style.choiceList = alarms::LoadText(IDS_LOG_CHOICES);
            style.toolTip = eventTip(IDS_CLASS_COL_LOG_EVENTS, logNames, mask);
            break;
        case kClassColPrintEvents:
            style.choiceList = alarms::LoadText(IDS_PRINT_CHOICES);
            style.toolTip = eventTip(IDS_CLASS_COL_PRINT_EVENTS, printNames, mask);
            break;
        default: break;
    }
    return TRUE;
}

// A cleared cell stores the value that means "nothing" in its column.
BOOL CAlarmClassView::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    CAlarmClassDoc* doc = GetClassDoc();
    if (doc == nullptr || col < 1) return m_grid.BaseStoreValueRowCol(row, col, value, type);
    CString text = value;
    // 16777215 is 0xFFFFFF, white, for the two backgrounds. Elsewhere "0" stands for black text, a
    // flag that is off or a mask without events.
    if (text.IsEmpty() && col != kClassColName) text = col == kClassColBg || col == kClassColAckBg ? "16777215" : "0";
    const BOOL stored = doc->SetCellValue(static_cast<int>(row), static_cast<int>(col), text);
    // Storing into the new-class row creates a class and another empty row: with 3 classes, an
    // edit in row 4 makes the grid 5 rows long.
    m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
    return stored;
}

BOOL CAlarmClassView::OnValidateCell(ROWCOL row, ROWCOL col) {
    // An empty name is refused: the warning is set, the edit is undone and FALSE reports the cell
    // as invalid.
    if (col != kClassColName || !m_grid.GetCurrentCellText().IsEmpty()) return TRUE;
    m_grid.SetWarningText(alarms::LoadText(IDS_CLASS_NAME_MISSING));
    m_grid.UndoCurrentCellEdit();
    return FALSE;
}

// Whole selected rows, top to bottom; the new-class row stays, and the
// rows still to come follow the removal.
BOOL CAlarmClassView::OnDeleteKey() {
    CAlarmClassDoc* doc = GetClassDoc();
    if (doc == nullptr) return FALSE;
    std::vector<DWORD> firsts, lasts;
    m_grid.GetSelection().GetRowRuns(firsts, lasts);
    ROWCOL removed = 0;
    for (std::size_t run = 0; run < firsts.size(); ++run) {
        // Each deleted run moves the rows below it up, so later runs are corrected by the number
        // removed. With rows 2 to 3 and 5 selected, the first run removes 2 rows and the second
        // becomes 5 - 2 = 3.
        const ROWCOL first = std::max<ROWCOL>(firsts[run], 1) - removed;
        // The row count is read again for each run, and the cap keeps the new-class row out. A run
        // of that row alone ends with first > last and is skipped.
        const ROWCOL last = std::min<ROWCOL>(lasts[run] - removed, static_cast<ROWCOL>(doc->GetRowCount()) - 1);
        if (first > last) continue;
        doc->DeleteClasses(static_cast<int>(first), static_cast<int>(last));
        removed += last - first + 1;
    }
    // Selection and current cell are dropped before the grid shrinks, as both may name rows that
    // are gone.
    m_grid.ClearSelection();
    m_grid.ResetCurrentCell();
    m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
    return TRUE;
}

BOOL CAlarmClassView::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The tips look first and consume nothing but their own timer; other messages go on to the
    // colour well. A message that neither takes is reported as unhandled.
    if (m_pTips != nullptr && FollowTips(*m_pTips, m_grid, message, wParam, lParam)) return TRUE;
    if (m_pWell == nullptr || !m_pWell->OnWellMessage(message, wParam, lParam)) return FALSE;
    result = 0;
    return TRUE;
}

BOOL CAlarmGridView::OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    return m_pTips != nullptr && FollowTips(*m_pTips, m_grid, message, wParam, lParam);
}

// The tips follow the pointer; TRUE only for the tips' own timer.
BOOL FollowTips(CMultiLineTooltipsPlugin& tips, CGXGridWnd& grid, UINT message, WPARAM wParam, LPARAM lParam) {
    // A mouse move is passed to the tips and still reported as not consumed, so that the colour
    // well can follow it too.
    if (message == WM_MOUSEMOVE) tips.OnMouseMove(&grid, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return message == WM_TIMER && tips.OnTimer(&grid, static_cast<UINT_PTR>(wParam));
}

void CAlarmClassView::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
    CAlarmClassDoc* doc = GetClassDoc();
    if (doc == nullptr || m_grid.m_hWnd == nullptr) return;
    // A panel change may alter both the features that decide which columns show and the class
    // colours, so both are read again.
    if (hintObject != nullptr && hint == kHintPanelChanged) {
        ApplyColumnVisibility();
        doc->RefreshClassColors();
    }
    // Set on each update, since an edit in another view of the document can have added a row.
    m_grid.SetRowCount(static_cast<ROWCOL>(doc->GetRowCount()));
    m_grid.Invalidate();
}

// Returns 0 for a command that belongs to no column, which is unambiguous because the toggled
// columns start at 2.
ROWCOL CAlarmClassView::ColumnOfCommand(UINT id) {
    for (const ColumnCommand& command : kColumnCommands)
        if (command.id == id) return command.col;
    return 0;
}

void CAlarmClassView::ToggleColumn(UINT id) {
    const ROWCOL col = ColumnOfCommand(id);
    // Colour columns can be toggled only on panels with the graphic-alarm feature, the same
    // condition OnCmdMsg uses to enable their menu entries.
    if (col == 0 || (isColourColumn(col) && !graphicAlarms())) return;
    m_grid.HideCols(col, col, !m_grid.IsColHidden(col));
    m_grid.Invalidate();
}

// With the graphic-alarm feature every column from 2 to 11, else only the
// flag and event columns.
void CAlarmClassView::ToggleAllColumns() {
    // The first pass finds out whether each eligible column is shown; the second hides them all if
    // so and otherwise shows them all. With one column hidden, the first call shows it and the
    // next call hides the whole group.
    bool allShown = true;
    for (ROWCOL col = kClassColFg; col <= kClassColPrintEvents; ++col)
        if (graphicAlarms() || !isColourColumn(col)) allShown = allShown && !m_grid.IsColHidden(col);
    for (ROWCOL col = kClassColFg; col <= kClassColPrintEvents; ++col)
        if (graphicAlarms() || !isColourColumn(col)) m_grid.HideCols(col, col, allShown);
    m_grid.Invalidate();
}

BOOL CAlarmClassView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    // One handler answers both the state query and the execution of the column commands, so they
    // need no message map entries. Other ids, and calls before the grid has a window, go to the
    // base class.
    const bool toggles = ColumnOfCommand(id) != 0 || id == kAllColumnsCommand;
    if (!toggles || m_grid.m_hWnd == nullptr) return CGXGridView::OnCmdMsg(id, code, extra, handlerInfo);
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (id == kAllColumnsCommand) {
            bool allShown = true;
            for (ROWCOL col = kClassColFg; col <= kClassColPrintEvents; ++col)
                allShown = allShown && !m_grid.IsColHidden(col);
            cmdUI->SetCheck(allShown ? 1 : 0);
        } else {
            const ROWCOL col = ColumnOfCommand(id);
            cmdUI->Enable(!isColourColumn(col) || graphicAlarms());
            // A check mark means that the column is visible.
            cmdUI->SetCheck(m_grid.IsColHidden(col) ? 0 : 1);
        }
        return TRUE;
    }
    if (code == static_cast<int>(CN_COMMAND)) {
        if (id == kAllColumnsCommand) ToggleAllColumns();
        else ToggleColumn(id);
        return TRUE;
    }
    return CGXGridView::OnCmdMsg(id, code, extra, handlerInfo);
}

// ============================================================ preview

void CAlarmPreview::AttachAlarmSet() {
    CDocument* doc = m_pDocument;
    auto* list = dynamic_cast<CAlarmGridDoc*>(doc);
    // A document of another type leaves the preview without alarms, which setSizes and OnDraw
    // treat as empty.
    m_pAlarms = list != nullptr ? list->GetAlarms() : nullptr;
    if (m_pAlarms != nullptr) {
        // The style is updated before the line is laid out, and both have to precede setSizes,
        // which reads the line size.
        m_pAlarms->UpdateLineStyle();
        m_pAlarms->LayoutLine(0);
    }
    m_nLanguage = host().GetEditingLanguage();
}

void CAlarmPreview::setSizes() {
    const model::Size line = m_pAlarms != nullptr ? m_pAlarms->GetLineSize() : model::Size{};
    const LONG count = m_pAlarms != nullptr ? m_pAlarms->GetTotalBlockSize() : 0;
    SetScrollSizes(MM_TEXT, CSize(line.cx, line.cy * count));
}

void CAlarmPreview::OnInitialUpdate() {
    AttachAlarmSet();
    setSizes();
    CScrollView::OnInitialUpdate();
}

// The hint is ignored: an edit may change the line layout or the number of alarms, so each update
// measures again before it repaints.
void CAlarmPreview::OnUpdate(CView*, LPARAM, CObject*) {
    AttachAlarmSet();
    setSizes();
    if (m_hWnd != nullptr) Invalidate();
}

void CAlarmPreview::DrawAlarms(model::AlarmCanvas& canvas) {
    if (m_pAlarms == nullptr) return;
    const model::Size line = m_pAlarms->GetLineSize();
    model::Rect rect{0, 0, line.cx, line.cy};
    const int total = m_pAlarms->GetTotalBlockSize();
    int number = 1;
    for (int block = 1; block <= m_pAlarms->GetBlockCount(); ++block) {
        const CAlarmBlock* alarms = m_pAlarms->GetBlock(block);
        for (int alarm = 1; alarms != nullptr && alarm <= alarms->GetRecordCount(); ++alarm) {
            // A missing record takes neither a line nor a number, so the drawn lines stay
            // consecutive.
            if (alarms->GetRecord(alarm) == nullptr) continue;
            // The number runs on across blocks, while alarm restarts at 1 in each: blocks of 2 and
            // 3 alarms are numbered 1 to 5.
            m_pAlarms->DrawLine(canvas, rect, block, alarm, m_nLanguage, number++, total);
            rect.top += line.cy;
            rect.bottom += line.cy;
        }
    }
}

void CAlarmPreview::OnDraw(CDC* dc) {
    const CSize total = GetTotalSize();
    // An empty size is turned away before a canvas of that size would be created.
    if (m_pAlarms == nullptr || total.cx <= 0 || total.cy <= 0 || dc == nullptr) return;
    // The whole preview is drawn into memory, not just the visible part, so the cost grows with
    // the number of alarms: 600 by 1000 pixels at 32 bits take 2,400,000 bytes.
    draw::GdiAlarmCanvas canvas(total.cx, total.cy, 32);
    DrawAlarms(canvas);
    const std::vector<BYTE> bits = canvas.Bits();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = total.cx;
    // A positive height declares the rows bottom-up, so Bits() has to deliver the lowest row
    // first. At 32 bits a row is a multiple of 4 bytes and needs no padding.
    info.bmiHeader.biHeight = total.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    ::SetDIBitsToDevice(dc->GetSafeHdc(), 0, 0, static_cast<DWORD>(total.cx), static_cast<DWORD>(total.cy), 0, 0, 0,
                        static_cast<UINT>(total.cy), bits.data(), &info, DIB_RGB_COLORS);
}
