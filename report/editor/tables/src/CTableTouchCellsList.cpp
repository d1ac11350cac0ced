/*
 * Lists the touch cells or touch objects of one page in a four-column grid: number, position and
 * size, then texts that depend on the type. FillFromProject lays out the title and columns, then
 * either writes a single notice or hands over to ListTouches or ListObjects, depending on how the
 * project keeps its touches. Both take one descriptor at a time from the project's prepared list,
 * and the helpers append rows below the existing ones, so row indexes taken earlier stay valid.
 * The project's object cursor, language enumeration and macro selection are shared state, so each
 * is set up shortly before it is read.
 */
#include "reporttables/CTableTouchCellsList.h"

#include <algorithm>
#include <cstring>

#include "TouchRecordReaderForm.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporttables/KeyMacroGroups.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "rpproject/CTouchDesc.h"
#include "sSWITCHTOUCHREC.h"
#include "sTOUCHREC.h"

IMPLEMENT_SERIAL(CTableTouchCellsList, CRpTable, 1)

namespace {

// Object types with rows of their own.
enum TouchType {
    kPushButton = 2,
    kIlluminatedButton = 3,
    kSelectorSwitch = 4,
    kLight = 5,
    kGenericButton = 6,
    kTrendBuffer = 7,
    kTrendWindow = 8,
    kMeter = 9,
    kTextBox = 10,
    kTimeBox = 11,
};

// Header byte 3 of the record: the labels take the project's language fonts.
constexpr std::size_t kHeaderFlags = 3;
// Label lines a text box can hold.
constexpr int kTextBoxLabels = 54;
constexpr int kTimeBoxItems = 6;

// Solid edges of width 1: above, below.
constexpr int kTopLine = 1;
constexpr int kBottomLine = 2;

// The column range includes both ends, so a call with 1 and 3 sets the edge on three cells. side
// takes kTopLine or kBottomLine.
void line(CRpTable& table, int row, int firstColumn, int lastColumn, int side) {
    for (int column = firstColumn; column <= lastColumn; ++column) table.SetCellBorders(row, column, side, 0, 1, 0);
}

// The resource text must hold exactly one string conversion, because value is passed to Format as
// a plain character pointer.
CString formatted(UINT id, const CString& value) {
    CString text;
    text.Format(LoadReportText(id), value.GetString());
    return text;
}

// The high byte selects the wording and the low byte carries the number. For 0x0141 the high byte
// is 1 and the number 65, so the ASCII text is filled with the character A and 65. A high byte
// above 2 yields an empty string, which leaves the cell blank.
CString keyText(WORD keyCode) {
    const int number = keyCode & 0xFF;
    CString text;
    switch (keyCode >> 8) {
        case 0: text.Format(LoadReportText(IDS_TOUCH_PANEL_KEY), number); break;
        case 1: text.Format(LoadReportText(IDS_TOUCH_ASCII_KEY), static_cast<char>(number), number); break;
        case 2: text.Format(LoadReportText(IDS_TOUCH_AREA_ORDINAL), number); break;
        default: break;
    }
    return text;
}

// Fills column 1 of two rows, row and row + 1, so the caller must have appended both. Coordinates
// are printed counting from 1: a stored position of 0, 0 reads "1, 1". The size is printed
// unchanged.
void positionAndSize(CRpTable& table, const CTouchDesc& object, int row) {
    const CPoint at = object.GetPosition(1, 1);
    const CSize size = object.GetSize(1, 1);
    CString position, extent;
    position.Format("%d, %d", static_cast<int>(at.x + 1), static_cast<int>(at.y + 1));
    extent.Format(LoadReportText(IDS_TOUCH_SIZE), static_cast<int>(size.cx), static_cast<int>(size.cy));
    table.SetCellText(row, 1, position.GetString());
    table.SetCellText(row + 1, 1, extent.GetString());
}

// The first byte of the record decides the type when there is a record; touchKind stands in only
// for objects without one. The type tests below go through this function so that they agree on the
// same object.
int objectType(const CTouchDesc& object) { return object.HasRecord() ? object.Record()[0] : object.touchKind; }

// Page objects of a project that keeps them are listed by other tables.
bool isListedElsewhere(CProject& project, const CTouchDesc& object) {
    const int type = objectType(object);
    // Trend buffers are left out whatever the project's settings are, so this test has to come
    // before the one on page objects.
    if (type == kTrendBuffer) return true;
    if (!project.IsPageObjects() || !object.IsNewVersion4Object()) return false;
    return type == kTextBox || type == 13 || (type >= 23 && type <= 35);
}

}  // namespace

CString DescribeFont(const LOGFONT* font, int dpi) {
    // A missing font, an empty face name or a resolution that cannot be divided by gives the "not
    // specified" text instead of a size.
    if (!font || font->lfFaceName[0] == '\0' || dpi <= 0) return LoadReportText(IDS_NOT_SPECIFIED);
    // The extra zeroed byte ends the string even when the face name fills all LF_FACESIZE
    // characters.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font->lfFaceName, LF_FACESIZE);
    // Points from the height in device units, halves rounded up.
    const long long scaled = -static_cast<long long>(font->lfHeight) * 72;
    // Working with doubled values keeps the rounding in integers. A height of -16 at 96 dpi gives
    // 1152, then (2304 + 96) / 192 = 12 points; a height of -10 gives 7.5, which becomes 8. A
    // positive height gives a negative result, and the "dpi - 1" there moves halves upwards as
    // well: 10 gives -7.5, which becomes -7.
    const long long points = scaled >= 0 ? (2 * scaled + dpi) / (2 * dpi) : -((-2 * scaled + dpi - 1) / (2 * dpi));
    CString text;
    text.Format("%s, %dpt", face, static_cast<int>(points));
    if (font->lfWeight != 400) text += ", bold";
    if (font->lfItalic) text += ", italic";
    if (font->lfUnderline) text += ", underline";
    if (font->lfStrikeOut) text += ", strikeout";
    return text;
}

CTableTouchCellsList::CTableTouchCellsList() { m_nNotFilled = 1; }

// A positive m_nFontDpi takes precedence over the screen. Without it the vertical resolution of
// the screen is used, and 96 when no device context is available or it reports nothing usable. The
// result is therefore above zero, as DescribeFont needs for its division.
int CTableTouchCellsList::fontDpi() const {
    if (m_nFontDpi > 0) return m_nFontDpi;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

BOOL CTableTouchCellsList::CheckEmpty(CProject* project) {
    // The order of the tests matters: the project is asked about touches only once it is known to
    // be loaded, and the page list is prepared only for a real page number. The result is 1 for an
    // empty table and 0 for one with content.
    m_bEmpty = datatable::IsLoaded(project) && m_nPage != -1 && project->IsTouches() &&
                       project->PreparePageTouchesList(m_nPage, true) > 0
                   ? 0
                   : 1;
    return m_bEmpty;
}

// Finishes the placeholder completely, including its settings, so FillFromProject returns right
// after it and must not run its own closing steps on this grid. Unlike the notices written there,
// this path also marks the table as empty.
void CTableTouchCellsList::FillNoPage() {
    m_strTitle = GetTableTypeName(kKind);
    datatable::FillNotLoadedGrid(*this, 6);
    SetKeepWithNext(0, 0, 0, 1);
    m_bEmpty = 1;
    datatable::FinishSettings(*this, 0);
}

void CTableTouchCellsList::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    // A grid that has been built and frozen is kept as it is. Either flag alone is not enough, so
    // an unfrozen table is rebuilt on each call.
    if (m_bBuilt == 1 && m_bFrozen == 1) return;
    m_bBuilt = 1;
    m_bEmpty = 0;
    if (m_nPage == -1) {
        FillNoPage();
        return;
    }
    CreateGrid(2, 4);
    const float widths[] = {12, 30, 45, 45};
    for (int column = 0; column < 4; ++column) SetColumnWidth(column, widths[column]);
    SetRowHeight(0, 20, 0);
    SetRowHeight(1, 10, 0);
    MergeCells(0, 0, 0, 3);
    m_nContentsLevel = 2;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    // The cases run from the most general obstacle to the most specific: no project, no touches in
    // the project, then none on this page. Only the last depends on the page, and its wording
    // differs between objects and plain touch cells.
    if (!datatable::IsLoaded(project)) {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    } else if (!project->IsTouches()) {
        datatable::WriteMergedNotice(*this, LoadReportText(IDS_TOUCHES_NOT_DEFINED).GetString());
    } else if (project->IsOOTC() || project->IsPageObjects()) {
        if (project->PreparePageTouchesList(m_nPage, true) > 0)
            ListObjects(project);
        else
            datatable::WriteMergedNotice(*this, LoadReportText(IDS_OOTCS_NOT_DEFINED).GetString());
    } else if (project->PreparePageTouchesList(m_nPage, true) > 0) {
        ListTouches(project);
    } else {
        datatable::WriteMergedNotice(*this, LoadReportText(IDS_TOUCHES_NOT_DEFINED).GetString());
    }
    datatable::FinishTitleRow(*this, 1);
    SetKeepWithNext(0, 0, 0, 1);
    datatable::FinishSettings(*this, 0);
}

void CTableTouchCellsList::ListTouches(CProject* project) {
    if (!project) return;
    // The list is prepared again right before it is read, so that the count and the descriptors
    // come from the same preparation. The count bounds the loop, and a null descriptor ends it
    // early without leaving a half-written entry, because rows are appended only afterwards.
    const int count = project->PreparePageTouchesList(m_nPage, true);
    for (int i = 0; i < count; ++i) {
        CTouchDesc* cell = project->GetNextTouchDescriptor();
        if (!cell) break;
        const int row = AppendRows(2, -1);
        CString number;
        number.Format("%03d", i + 1);
        SetCellText(row, 0, number.GetString());
        // The rule separates an entry from the one above it, so the first entry goes without.
        if (i > 0) line(*this, row, 1, 3, kTopLine);
        positionAndSize(*this, *cell, row);
        SetCellText(row, 2, keyText(cell->keyCode).GetString());
        SetCellText(row + 1, 2, formatted(IDS_TOUCH_BLINKING, cell->IsBlinked()).GetString());
        SetCellText(row, 3, formatted(IDS_TOUCH_HIGHLIGHT, cell->IsHighlight()).GetString());
        SetCellText(row + 1, 3, formatted(IDS_TOUCH_REVERSE, cell->IsReverse()).GetString());
        AddKeyMacro(project, cell);
    }
}

void CTableTouchCellsList::ListObjects(CProject* project) {
    if (!project) return;
    const int count = project->PreparePageTouchesList(m_nPage, true);
    int number = 1;
    for (int i = 0; i < count; ++i) {
        CTouchDesc* object = project->GetNextTouchDescriptor();
        if (!object) break;
        // Skipped objects use up an index but no number, so the printed numbers stay consecutive:
        // if the second of three objects is skipped, the others read 001 and 002.
        if (isListedElsewhere(*project, *object)) continue;
        listObject(*project, *object, i, number++);
    }
}

// Writes the two rows shared by all objects, then lets addTypeRows append what the type needs.
// index is the place in the page's list and controls the separating rule; number is what the
// reader sees.
void CTableTouchCellsList::listObject(CProject& project, CTouchDesc& object, int index, int number) {
    const int first = AppendRows(2, -1);
    CString text;
    text.Format("%03d", number);
    SetCellText(first, 0, text.GetString());
    if (index > 0) line(*this, first, 0, 3, kTopLine);
    positionAndSize(*this, object, first);
    SetCellText(first, 2, object.GetType().GetString());
    SetTextStyle(kScopeCell, first, 2, 7);
    const int type = objectType(object);
    // Types 7 to 9 have no font or transparency shown. The next test leaves out the style for
    // types 7 to 11, which keeps row first + 1, column 2 free for them; the meter uses that cell
    // for its reference.
    if (type < kTrendBuffer || type > kMeter) {
        SetCellText(first + 1, 3, object.GetFontName().GetString());
        SetCellText(first, 3, object.IsTransparent().GetString());
    }
    if (type < kTrendBuffer || type > kTimeBox) SetCellText(first + 1, 2, object.GetStyle().GetString());
    if (object.IsStaticAttributes()) SetCellText(datatable::AppendRow(*this), 2, object.GetStaticAttributes().GetString());
    // Types above kTimeBox end here with the common rows only. They never reach the default branch
    // of addTypeRows and get no keep-with-next range.
    if (type > kTimeBox) return;
    addTypeRows(project, object, first);
    // The text box sets its own range while its languages are written. Trend windows and meters
    // are left without one here.
    if (type != kTrendWindow && type != kMeter && type != kTextBox) keepTogether(first);
}

void CTableTouchCellsList::addTypeRows(CProject& project, CTouchDesc& object, int first) {
    switch (objectType(object)) {
        case kPushButton: {
            const int row = datatable::AppendRow(*this);
            SetCellText(row, 2, object.GetBehaviour().GetString());
            SetCellText(row, 3, object.GetButtonReferenceStr().GetString());
            AddLabels(&project, &object);
            AddCustomBitmaps(&project, &object);
            break;
        }
        case kIlluminatedButton: {
            // The first of the three rows stays blank as a gap, so the texts start at row + 1.
            const int row = AppendRows(3, -1);
            SetCellText(row + 1, 2, object.GetBehaviour().GetString());
            SetCellText(row + 1, 3, object.GetButtonReferenceStr().GetString());
            SetCellText(row + 2, 3, object.GetLightReferenceStr().GetString());
            AddLabels(&project, &object);
            if (object.IsCustom()) {
                // The order of the texts must match the state index passed to
                // GetIllumPushCustomBitmap: state 2, for example, is printed with
                // IDS_ILLUM_ON_OFF.
                const UINT states[] = {IDS_ILLUM_OFF_OFF, IDS_ILLUM_OFF_ON, IDS_ILLUM_ON_OFF, IDS_ILLUM_ON_ON};
                const int bitmaps = AppendRows(4, -1);
                for (int state = 0; state < 4; ++state) {
                    MergeCells(bitmaps + state, 2, bitmaps + state, 3);
                    SetCellText(bitmaps + state, 2,
                                formatted(states[state], object.GetIllumPushCustomBitmap(state)).GetString());
                }
            }
            break;
        }
        case kSelectorSwitch: addSwitchRows(project, object); break;
        case kLight: {
            SetCellText(datatable::AppendRow(*this), 2, object.GetLightReferenceStr().GetString());
            AddLabels(&project, &object);
            AddCustomBitmaps(&project, &object);
            break;
        }
        case kGenericButton: {
            const int row = datatable::AppendRow(*this);
            SetCellText(row, 2, object.GetButtonReferenceStr().GetString());
            SetCellText(row, 3, object.GetGenericButtonFunction().GetString());
            AddLabels(&project, &object);
            if (object.IsCustom())
                SetCellText(datatable::AppendRow(*this), 2,
                            formatted(IDS_GENERIC_CUSTOM_BITMAP, object.GetCustomBitmapName(0, &project)).GetString());
            AddKeyMacro(&project, &object);
            break;
        }
        case kTrendWindow: {
            // The trend buffers are listed without moving the page's object cursor.
            const std::size_t cursor = project.touchCursor;
            project.PrepareAllTrendBufferList();
            project.touchCursor = cursor;
            AddTrendDetails(&project, &object, first + 1);
            break;
        }
        case kMeter:
            SetCellText(first + 1, 2, object.GetMeterInstrumentReferenceStr().GetString());
            AddMeterDetails(&project, &object);
            break;
        case kTextBox: addTextBoxRows(project, object, first); break;
        case kTimeBox: addTimeBoxRows(object); break;
        // Reached by types below kPushButton, since listObject returns before this call for types
        // above kTimeBox and ListObjects filters out trend buffers.
        default:
            AddLabels(&project, &object);
            AddCustomBitmaps(&project, &object);
            break;
    }
}

// Each position takes one row per selected language, so three positions in two languages append
// six rows. The reference, and the bitmap of a custom switch, stand only on the first row of a
// position because they do not depend on the language.
void CTableTouchCellsList::addSwitchRows(CProject& project, CTouchDesc& object) {
    SetCellText(datatable::AppendRow(*this), 2, object.GetCycleRefreshState().GetString());
    const int heading = datatable::AppendRow(*this);
    SetCellTextId(heading, 1, IDS_SWITCH_LABEL);
    SetCellTextId(heading, 2, IDS_SWITCH_REFERENCE);
    const bool custom = object.IsCustom();
    if (custom) SetCellTextId(heading, 3, IDS_SWITCH_STATE_BITMAPS);
    for (int column = 1; column <= (custom ? 3 : 2); ++column) {
        SetTextStyle(kScopeCell, heading, column, 2);
        SetCellBorders(heading, column, kBottomLine, 0, 1, 0);
    }
    const int languages = project.EnumSelectedLanguages();
    // A switch record holds four positions; a damaged count lists no more.
    const int positions = std::clamp(object.GetSwitchPositions(), 0, SWITCHTOUCHREC_STATES);
    for (int position = 0; position < positions; ++position) {
        const int first = AppendRows(languages, -1);
        for (int k = 0; k < languages; ++k) {
            const int language = project.GetSelectedLanguage(k);
            CString label = project.GetLangString(object.GetSwitchLabel(position).GetString(), language);
            // An untranslated label is replaced before the language name is added, so the row
            // still shows which language lacks the text.
            if (label.IsEmpty()) label = LoadReportText(IDS_NOT_DEFINED);
            label += project.GetLanguageName(language, false);
            SetCellText(first + k, 1, label.GetString());
        }
        SetCellText(first, 2, object.GetSwitchReferenceStr(position).GetString());
        if (custom) SetCellText(first, 3, object.GetSwitchCustomBitmap(position).GetString());
    }
}

void CTableTouchCellsList::addTextBoxRows(CProject& project, CTouchDesc& object, int first) {
    const int languages = project.EnumSelectedLanguages();
    for (int l = 0; l < languages; ++l) {
        const int language = project.GetSelectedLanguage(l);
        const int heading = datatable::AppendRow(*this);
        CString title = LoadReportText(IDS_BOX_CONTENTS);
        if (languages > 1) title += project.GetLanguageName(language, false);
        MergeCells(heading, 2, heading, 3);
        SetCellText(heading, 2, title.GetString());
        SetTextStyle(kScopeRow, heading, 0, 7);
        line(*this, heading, 2, 3, kBottomLine);
        for (int m = 0; m < kTextBoxLabels; ++m) {
            const CString text = project.GetLangString(object.GetLabel(m).GetString(), language);
            const auto lead = static_cast<unsigned char>(text.IsEmpty() ? 0 : text.GetString()[0]);
            // The first label that is empty, or whose first byte lies outside 32 to 127, ends the
            // list for this language. With labels 0 and 1 set and label 2 empty, label 3 is not
            // looked at. The unsigned cast makes bytes from 128 up compare as large values and not
            // as negative ones.
            if (lead < 32 || lead > 127) break;
            SetCellText(datatable::AppendRow(*this), 2, text.GetString());
        }
        // Called after each language with the same first row, so the range grows until it covers
        // the whole object.
        keepTogether(first);
    }
}

void CTableTouchCellsList::addTimeBoxRows(CTouchDesc& object) {
    const int row = AppendRows(2, -1);
    SetCellText(row, 2, (LoadReportText(IDS_TIMEBOX_CONTROL) + object.GetTimeBoxRef()).GetString());
    SetCellText(row, 3, (LoadReportText(IDS_TIMEBOX_PLACEMENT) + object.GetTimeBoxPlacement()).GetString());
    SetCellText(row + 1, 2, (LoadReportText(IDS_TIMEBOX_AMPM) + object.GetTimeBoxAMPM()).GetString());
    SetKeepWithNext(0, row, row, 1);
    int shown = 0, itemRow = -1;
    for (int item = 0; item < kTimeBoxItems; ++item) {
        const CString text = object.GetTimeBoxShow(static_cast<tbShowItems>(item));
        if (text.IsEmpty()) continue;
        // The heading waits for the first item with a text, so a time box that shows nothing gets
        // no heading.
        if (shown == 0) {
            const int heading = datatable::AppendRow(*this);
            MergeCells(heading, 2, heading, 3);
            SetCellTextId(heading, 2, IDS_TIMEBOX_SHOWN);
            SetTextStyle(kScopeCell, heading, 2, 7);
            line(*this, heading, 2, 3, kBottomLine);
        }
        // Items are placed by the count of those shown, not by their own number. If items 0, 2 and
        // 5 have texts, the first two share a row in columns 2 and 3, and the third starts a new
        // row in column 2.
        if (shown % 2 == 0) itemRow = datatable::AppendRow(*this);
        SetCellText(itemRow, 2 + shown % 2, text.GetString());
        ++shown;
    }
}

void CTableTouchCellsList::keepTogether(int first) {
    // The last row is left out because tying it to its successor would chain this object to the
    // next one. With first = 5 and nine rows in the grid, rows 5 to 7 are tied and row 8 stays
    // free.
    const int last = GetRowCount() - 2;
    if (last >= first) SetKeepWithNext(0, first, last, 1);
}

void CTableTouchCellsList::AddLabels(CProject* project, CTouchDesc* object) {
    if (!project || !object) return;
    // Languages are enumerated before GetSelectedLanguage is asked for them by index. More than
    // one language adds a heading and framing rules; a single language gets a prefix in the label
    // cell instead.
    const int languages = project->EnumSelectedLanguages();
    if (languages > 1) {
        const int heading = datatable::AppendRow(*this);
        SetCellTextId(heading, 2, IDS_MULTILANGUAGE_LABEL);
        SetTextStyle(kScopeCell, heading, 2, 2);
        line(*this, heading, 2, 3, kTopLine);
    }
    const int first = AppendRows(languages, -1);
    const rpproject::BlockView record(object->Record());
    const bool languageFonts = record.byte(kHeaderFlags) & TOUCHREC_FLAG_FONT_TABLE;
    const bool ownFont = !(record.word(touchreader::common::kPlacement) & TOUCHREC_FIXED_FONT);
    for (int k = 0; k < languages; ++k) {
        const int row = first + k, language = project->GetSelectedLanguage(k);
        CString label = project->GetLangString(object->GetLabel(0).GetString(), language);
        if (label.IsEmpty()) label = LoadReportText(IDS_NOT_DEFINED);
        if (languages == 1) label = LoadReportText(IDS_LABEL_PREFIX) + label;
        SetCellText(row, 2, label.GetString());
        SetCellText(row, 3, project->GetLanguageName(language, false).GetString());
        // The font comes from one source only. When the record asks for language fonts and a
        // language has none, the cell keeps its current font and the record's own is not tried.
        if (languageFonts) {
            if (const LOGFONT* font = project->GetLangFont(language)) SetCellFont(row, 2, *font);
        } else if (ownFont && record.holds(touchreader::common::kFont, sizeof(LOGFONT))) {
            LOGFONT font{};
            // The font is copied out because the record is plain bytes with no promise of
            // alignment. The face name then gets a terminator in its last place, whatever the
            // record held there.
            std::memcpy(&font, record.data() + touchreader::common::kFont, sizeof font);
            font.lfFaceName[LF_FACESIZE - 1] = '\0';
            SetCellFont(row, 2, font);
        }
    }
    if (languages > 1) line(*this, first + languages - 1, 2, 3, kBottomLine);
}

void CTableTouchCellsList::AddCustomBitmaps(CProject* project, CTouchDesc* object) {
    if (!object || !object->IsCustom()) return;
    const int heading = datatable::AppendRow(*this);
    SetCellTextId(heading, 2, IDS_ATTACHED_BITMAPS);
    SetTextStyle(kScopeCell, heading, 2, 2);
    line(*this, heading, 2, 3, kTopLine);
    const int row = AppendRows(2, -1);
    // Index 0 is the bitmap for off and index 1 the one for on.
    SetCellText(row, 2, formatted(IDS_OFF_BITMAP, object->GetCustomBitmapName(0, project)).GetString());
    SetCellText(row + 1, 2, formatted(IDS_ON_BITMAP, object->GetCustomBitmapName(1, project)).GetString());
}

// Appends the macro commands below the rows of the current object, with one heading per key state.
// It is shared by plain touch cells and generic buttons.
void CTableTouchCellsList::AddKeyMacro(CProject* project, CTouchDesc* object) {
    if (!project || !object || !object->IsMacroAttached()) return;
    // The selections build on each other: first the page's macros, then the key, then Update, and
    // only then are states and commands read. No row is added until all three succeed, so a
    // failure leaves the table unchanged.
    if (!keymacros::SelectPageMacros(*project, m_nPage)) return;
    if (!project->SelectKey(object->GetMacroKey() | 0x8000) || !project->Update()) return;
    for (int state = 0; state < project->GetNumOfKeyStates(); ++state) {
        const int heading = datatable::AppendRow(*this);
        SetCellText(heading, 2, (project->GetStateName(state) + ":").GetString());
        SetTextStyle(kScopeCell, heading, 2, 2);
        line(*this, heading, 2, 3, kTopLine);
        for (int command = 0; command < project->GetNumberOfDefinedPrimitives(state); ++command) {
            const int row = datatable::AppendRow(*this);
            MergeCells(row, 2, row, 3);
            SetCellText(row, 2, project->GetPrimitiveName(state, command).GetString());
        }
    }
}
