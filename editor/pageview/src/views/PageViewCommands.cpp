// The page view's edit, arrange and view commands: each builds an object
// command for the selection and hands it to the document, or changes the
// view itself.
#include <algorithm>
#include <optional>
#include <vector>

#include "model/pages/SpecialPages.h"
#include "afxui/CWaitCursor.h"
#include "imaging/Dib.h"
#include "pageview/commands/ArrangeCmds.h"
#include "pageview/clipboard/BitmapImport.h"
#include "pageview/views/PanelCapabilities.h"
#include "pageview/clipboard/RawTouchPaste.h"
#include "pageview/trackers/ArrangeSelection.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "pageview/commands/ObjectInsertion.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "modelservices/PavimoDocServices.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/views/ColourButtons.h"
#include "pageview/views/ViewCommandIds.h"
#include "pageview/clipboard/PasteEnabling.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "pageview/views/PageViewFrameLink.h"

namespace {

constexpr UINT ID_EDIT_COPY_OBJECTS = 57634;
constexpr UINT ID_EDIT_CUT_OBJECTS = 57635;
constexpr UINT ID_EDIT_PASTE_OBJECTS = 57637;
constexpr UINT ID_EDIT_DELETE_OBJECTS = 32966;
constexpr UINT ID_OBJECT_PROPERTIES = 32975;
constexpr UINT ID_SPECIAL_CHARACTERS = 32847;
constexpr UINT ID_SELECT_COVERED_OBJECT = 33044;
constexpr UINT ID_EDIT_SELECT_ALL_OBJECTS = 32769;
// OnArrange and OnUpdateNeedsTwo are mapped over ranges from ID_ALIGN_LEFT to ID_ALIGN_BOTTOM, so
// 33056 to 33061 must stay consecutive and free of other commands. The tool bar's align-left has
// an id outside that run, which is why it is mapped by itself.
constexpr UINT ID_ALIGN_LEFT = 33056, ID_ALIGN_BOTTOM = 33061, ID_ALIGN_LEFT_TOOL = 33065;
constexpr UINT ID_SAME_WIDTH = 33072, ID_SAME_BOTH = 33074;
// The message map takes these four as one range from ID_MOVE_FORWARD to ID_MOVE_TO_BACK, so their
// values must stay adjacent.
constexpr UINT ID_MOVE_FORWARD = 33045, ID_MOVE_TO_FRONT = 33046, ID_MOVE_BACK = 33047, ID_MOVE_TO_BACK = 33048;
constexpr UINT ID_CHANGE_ORDER = 33076;
constexpr UINT ID_GROUP = 33104, ID_UNGROUP = 33105;
constexpr UINT ID_ZOOM_IN_TOOL = 32778, ID_ZOOM_OUT_TOOL = 32779, ID_ZOOM_IN = 33171, ID_ZOOM_OUT = 33172;
constexpr UINT ID_SNAP_TO_GRID = 33054;
// The kind code that a chunk reports for a group. It turns Properties off for a selected group and
// turns Ungroup on.
constexpr BYTE kGroupKind = 34;

// Covers the ids that the message map sends to OnArrange: 33056 to 33061, 33065, and 33072 to
// 33074. Of these only ID_SAME_BOTH, 33074, reaches the default; an id added to those ranges
// without a case here would also size both ways.
ArrangeKind ArrangeKindOf(UINT id) {
    switch (id) {
        case ID_ALIGN_LEFT:
        case ID_ALIGN_LEFT_TOOL: return ArrangeKind::Left;
        case 33057: return ArrangeKind::HorizCenter;
        case 33058: return ArrangeKind::Right;
        case 33059: return ArrangeKind::Top;
        case 33060: return ArrangeKind::VertCenter;
        case ID_ALIGN_BOTTOM: return ArrangeKind::Bottom;
        case ID_SAME_WIDTH: return ArrangeKind::SameWidth;
        case 33073: return ArrangeKind::SameHeight;
        default: return ArrangeKind::SameSize;
    }
}

// The order commands' modes: to back, back, to front, forward.
int OrderModeOf(UINT id) {
    // The modes run against the ids: 33048 gives 0, 33047 gives 1, 33046 gives 2, and 33045, which
    // has no case of its own, gives 3.
    switch (id) {
        case ID_MOVE_TO_BACK: return 0;
        case ID_MOVE_BACK: return 1;
        case ID_MOVE_TO_FRONT: return 2;
        default: return 3;
    }
}

// A line (no width or no height) still overlaps over one unit.
model::Rect AtLeastOneUnit(const model::Rect& rect) {
    // Normalizing comes first, since max would otherwise take a rectangle stored right to left for
    // an empty one and cut it to one unit.
    const model::Rect r = rect.Normalized();
    // A vertical line from (10, 20) to (10, 60) becomes 10 to 11 across and keeps 20 to 60 down; a
    // rectangle at least one unit wide and high is unchanged.
    return {r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)};
}

}  // namespace

// Range entries pass the command id to their handler, which is how one method serves many items.
// The insertion tools' ids have gaps, so they are listed piecewise, once for the command and once
// for the update handler; a new tool needs an entry in both lists. Layer items are absent because
// OnCmdMsg picks them out before this map is searched.
BEGIN_MESSAGE_MAP(CPageView, CPageViewBase)
    ON_COMMAND(ID_EDIT_COPY_OBJECTS, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT_OBJECTS, OnEditCut)
    ON_COMMAND(ID_EDIT_DELETE_OBJECTS, OnEditDelete)
    ON_COMMAND(ID_EDIT_PASTE_OBJECTS, OnEditPaste)
    ON_COMMAND(ID_OBJECT_PROPERTIES, OnObjectProperties)
    ON_COMMAND(ID_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND(ID_SELECT_COVERED_OBJECT, OnSelectCoveredObject)
    ON_UPDATE_COMMAND_UI(ID_SELECT_COVERED_OBJECT, OnUpdateSelectCoveredObject)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateObjectProperties)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_OBJECTS, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL_OBJECTS, OnEditSelectAll)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnArrange)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT_TOOL, ID_ALIGN_LEFT_TOOL, OnArrange)
    ON_COMMAND_RANGE(ID_SAME_WIDTH, ID_SAME_BOTH, OnArrange)
    ON_COMMAND_RANGE(ID_MOVE_FORWARD, ID_MOVE_TO_BACK, OnChangeOrder)
    ON_COMMAND(ID_GROUP, OnGroup)
    ON_COMMAND(ID_UNGROUP, OnUngroup)
    ON_COMMAND(ID_ZOOM_IN_TOOL, OnZoomIn)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT_TOOL, OnZoomOut)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_SNAP_TO_GRID, OnSnapToGrid)
    ON_COMMAND_RANGE(ID_TOOL_SELECTION_CURSOR, ID_TOOL_SELECTION, OnSelectionTool)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_OBJECTS, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT_OBJECTS, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_OBJECTS, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnUpdateNeedsTwo)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT_TOOL, OnUpdateNeedsTwo)
    ON_UPDATE_COMMAND_UI_RANGE(33071, ID_SAME_BOTH, OnUpdateNeedsTwo)
    ON_UPDATE_COMMAND_UI(ID_GROUP, OnUpdateNeedsTwo)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MOVE_FORWARD, ID_MOVE_TO_BACK, OnUpdateChangeOrder)
    ON_UPDATE_COMMAND_UI(ID_CHANGE_ORDER, OnUpdateChangeOrder)
    ON_UPDATE_COMMAND_UI(ID_UNGROUP, OnUpdateUngroup)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN_TOOL, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT_TOOL, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GRID, OnUpdateSnapToGrid)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SELECTION_CURSOR, ID_TOOL_SELECTION, OnUpdateSelectionTool)
    ON_COMMAND_RANGE(ID_LINE_COLOUR, ID_FILL_COLOUR, OnColour)
    ON_COMMAND_RANGE(ID_TEXT_COLOUR, ID_TEXT_COLOUR, OnColour)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LINE_COLOUR, ID_FILL_COLOUR, OnUpdateColour)
    ON_UPDATE_COMMAND_UI(ID_TEXT_COLOUR, OnUpdateColour)
    ON_NOTIFY(NC_COLOUR_CHOSEN, ID_LINE_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_CHOSEN, ID_FILL_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_CHOSEN, ID_TEXT_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_AUTOMATIC, ID_LINE_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_AUTOMATIC, ID_FILL_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_AUTOMATIC, ID_TEXT_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_ASKED, ID_LINE_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_ASKED, ID_FILL_COLOUR, OnColourNotify)
    ON_NOTIFY(NC_COLOUR_ASKED, ID_TEXT_COLOUR, OnColourNotify)
    ON_COMMAND_RANGE(ID_TEXT_ALIGN_RIGHT, ID_TEXT_ALIGN_LEFT, OnTextAlign)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_ALIGN_RIGHT, ID_TEXT_ALIGN_LEFT, OnUpdateTextAlign)
    ON_COMMAND_RANGE(ID_SIZE_TO_FIT, ID_SIZE_TO_FIT, OnObjectCommand)
    ON_COMMAND_RANGE(ID_ENABLE_ALL_LANGUAGES, ID_ENABLE_ALL_LANGUAGES, OnObjectCommand)
    ON_COMMAND_RANGE(ID_OBJECT_COMMAND_33169, ID_OBJECT_COMMAND_33169, OnObjectCommand)
    ON_COMMAND_RANGE(ID_DISABLE_FOR_LANGUAGE, ID_DISABLE_FOR_LANGUAGE, OnObjectCommand)
    ON_UPDATE_COMMAND_UI(ID_SIZE_TO_FIT, OnUpdateObjectCommand)
    ON_UPDATE_COMMAND_UI(ID_ENABLE_ALL_LANGUAGES, OnUpdateObjectCommand)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_COMMAND_33169, OnUpdateObjectCommand)
    ON_UPDATE_COMMAND_UI(ID_DISABLE_FOR_LANGUAGE, OnUpdateObjectCommand)
    ON_COMMAND(ID_EDIT_OBJECT, OnEditObject)
    ON_UPDATE_COMMAND_UI(ID_EDIT_OBJECT, OnUpdateEditObject)
    ON_COMMAND(ID_CONVERT_TO_TEXT, OnConvertToText)
    ON_COMMAND(ID_LOCATE_MACRO, OnLocateMacro)
    ON_UPDATE_COMMAND_UI(ID_LOCATE_MACRO, OnUpdateLocateMacro)
    ON_COMMAND(ID_SHOW_GRID, OnShowGrid)
    ON_UPDATE_COMMAND_UI(ID_SHOW_GRID, OnUpdateShowGrid)
    ON_COMMAND(ID_SHOW_CROP_MARKS, OnShowCropMarks)
    ON_UPDATE_COMMAND_UI(ID_SHOW_CROP_MARKS, OnUpdateShowCropMarks)
    ON_COMMAND(ID_SHOW_ALL_LAYERS, OnShowAllLayers)
    ON_UPDATE_COMMAND_UI(ID_SHOW_ALL_LAYERS, OnUpdateShowAllLayers)
    ON_COMMAND(ID_OBJECTS_FONT, OnObjectsFont)
    ON_COMMAND(ID_IMPORT_BITMAP, OnImportBitmap)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_BITMAP, OnUpdateImportBitmap)
    ON_COMMAND(ID_TREND_WINDOW_TOOL, OnTrendWindowTool)
    ON_COMMAND_RANGE(ID_SHOW_OLD_VALUE, ID_SHOW_MAX_VALUE, OnDataEntryItem)
    ON_UPDATE_COMMAND_UI(ID_TREND_WINDOW_TOOL, OnUpdateTrendWindowTool)
    ON_COMMAND_RANGE(32780, 32783, OnInsertionTool)
    ON_COMMAND_RANGE(32802, 32802, OnInsertionTool)
    ON_COMMAND_RANGE(32827, 32833, OnInsertionTool)
    ON_COMMAND_RANGE(32846, 32846, OnInsertionTool)
    ON_COMMAND_RANGE(32849, 32850, OnInsertionTool)
    ON_COMMAND_RANGE(32988, 32989, OnInsertionTool)
    ON_COMMAND_RANGE(33019, 33019, OnInsertionTool)
    ON_COMMAND_RANGE(33021, 33023, OnInsertionTool)
    ON_COMMAND_RANGE(33027, 33027, OnInsertionTool)
    ON_COMMAND_RANGE(33029, 33029, OnInsertionTool)
    ON_COMMAND_RANGE(33036, 33037, OnInsertionTool)
    ON_COMMAND_RANGE(33055, 33055, OnInsertionTool)
    ON_COMMAND_RANGE(33185, 33185, OnInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(32780, 32783, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(32802, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(32827, 32833, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(32846, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(32849, 32850, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(32988, 32989, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(33019, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(33021, 33023, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(33027, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(33029, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI_RANGE(33036, 33037, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(33055, OnUpdateInsertionTool)
    ON_UPDATE_COMMAND_UI(33185, OnUpdateInsertionTool)
    ON_COMMAND_RANGE(ID_FIRST_GROUP_MEMBER_ITEM, ID_LAST_GROUP_MEMBER_ITEM, OnGroupMemberItem)
    ON_COMMAND_RANGE(ID_FIRST_COVERED_ITEM, ID_LAST_COVERED_ITEM, OnCoveredObjectItem)
    ON_MESSAGE(MirakFontMessage(), OnMirakFont)
    ON_MESSAGE(WM_SETFOCUS, OnPageSetFocus)
END_MESSAGE_MAP()

void CPageView::run(CPavCmd* command) {
    // Takes ownership of the command in every case. The host keeps it when RunCommand answers
    // true; when it refuses, or there is no host, the command is deleted here. Callers must
    // therefore not touch the pointer afterwards. A null command is ignored, so a builder that
    // finds nothing to do may return null.
    PageEditHost* host = GetEditHost();
    if (!command) return;
    if (!host || !host->RunCommand(command)) delete command;
}

// The data entry screen's old value, minimum and maximum places are shown
// or hidden; the screen is drawn again with its places.
void CPageView::OnDataEntryItem(UINT id) {
    // The cast gives null when the page shown is not a special page, and the command then does
    // nothing.
    PageEditHost* host = GetEditHost();
    auto* screen = host ? dynamic_cast<CSpecialPageData*>(host->FindEntry(GetPageShown())) : nullptr;
    if (!screen) return;
    // Places are asked for from 1, not 0: ID_SHOW_OLD_VALUE itself gives 0 + 1 = 1, and the id
    // after it gives 2.
    CDEntryData* place = screen->GetDataEntryPlaces().at(static_cast<int>(id - ID_SHOW_OLD_VALUE) + 1);
    if (!place) return;
    // The flag is flipped directly in the page's data, with no command object passing through run.
    place->SetShown(place->IsShown() ? FALSE : TRUE);
    // As no command ran, the host is told of the change by hand, with null arguments in place of a
    // command's details.
    host->OnCommandExecuted(this, nullptr, nullptr, 0);
    // The objects are loaded again before the repaint, so that the paint finds the place's new
    // state.
    m_pObjects->LoadPageObjects(GetPageShown(), true);
    if (m_hWnd) Invalidate(TRUE);
}

// An empty selection leaves the clipboard as it was. Cut and copySelectionTo use this method too,
// so a format added here reaches them as well.
void CPageView::OnEditCopy() {
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (selection.IsEmpty()) return;
    // The cell size and the graphic flag travel with the chunks as a description of the panel they
    // were copied from.
    const model::Size cell = GetCellSize();
    const ArchivePanel panel{static_cast<WORD>(cell.cx), static_cast<WORD>(cell.cy), IsGraphicPanel()};
    // The clipboard takes copies of the source's blocks.
    COleDataSource source;
    const CObDataChunkVector chunks = selection.GetChunks();
    // The clipboard is only replaced once the chunks have been written into the source; if that
    // fails, its former contents stay.
    if (CopyChunksToDataSource(source, chunks, panel)) source.SetClipboard();
}

// The copy has to come first: it reads the chunks from the selection that the second step deletes.
void CPageView::OnEditCut() {
    OnEditCopy();
    deleteSelection();
}

void CPageView::OnEditDelete() { deleteSelection(); }

// The properties of the one selected object, then its tracker follows it.
void CPageView::OnObjectProperties() {
    // Properties belong to one object, so with none or several selected the command does nothing.
    if (!HasSingleSelection()) return;
    EditObProperties(GetFirstSelectedOb(), m_lastClick);
    m_pObjects->GetSelection().RefreshAll();
}

// Steps through the objects under the last click, one for each call. With A, B and C hit in
// GetDrawn's order and C selected, repeated calls select B, then A, then C again.
void CPageView::OnSelectCoveredObject() {
    if (!HasSingleSelection()) return;
    // The last click is kept in client coordinates, while HitTest is given panel coordinates, so
    // the point is converted once before the loop.
    const model::Point click = m_mapping.ClientToPanel(model::Point{m_lastClick.x, m_lastClick.y});
    std::vector<CPavOb*> under;
    for (CPavOb* object : m_pObjects->GetDrawn())
        if (object->HitTest(click)) under.push_back(object);
    // The menu state goes by overlapping rectangles and this goes by real hits at the click, so
    // fewer than two may be found; the selection then stays.
    if (under.size() < 2) return;
    const auto at = std::find(under.begin(), under.end(), GetFirstSelectedOb());
    // The object before the selected one is taken. The first one wraps round to the last, and so
    // does a selected object that was not hit by the click at all, for which find gives end().
    SelectOb(at == under.end() || at == under.begin() ? under.back() : *(at - 1), 0);
}

// One object selected and at least two drawn objects overlapping it.
void CPageView::OnUpdateSelectCoveredObject(CCmdUI* ui) {
    bool enable = false;
    if (HasSingleSelection()) {
        // Both sides of the comparison are widened to at least one unit, or a horizontal or
        // vertical line would have no area to overlap with.
        const model::Rect area = AtLeastOneUnit(GetFirstSelectedOb()->GetRect());
        const auto overlapping = std::count_if(m_pObjects->GetDrawn().begin(), m_pObjects->GetDrawn().end(),
                                               [&](const CPavOb* o) { return AtLeastOneUnit(o->GetRect()).Intersects(area); });
        // A drawn selected object overlaps itself and is counted, so two means that there is one
        // other object.
        enable = overlapping >= 2;
    }
    ui->Enable(enable);
}

// The object pointer is null unless exactly one object is selected, and the test below relies on
// that to stop before it reads the chunk.
void CPageView::OnUpdateObjectProperties(CCmdUI* ui) {
    const CPavOb* object = HasSingleSelection() ? GetFirstSelectedOb() : nullptr;
    ui->Enable(object && object->GetChunk()->GetKindCode() != kGroupKind);
}

namespace {

// The bytes of a clipboard block, within its size.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
    // The bytes are copied out while the block is locked, so the caller's data no longer depends
    // on the block. The block is not freed, because the clipboard still owns it. A null handle or
    // a failed lock gives an empty vector.
    std::vector<BYTE> bytes;
    const auto* data = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
    if (!data) return bytes;
    // GlobalSize may be larger than what was stored, so the copy can have extra bytes at its end;
    // readers must find the end of the data themselves, as the text paste does with its zero byte.
    bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// What the system clipboard hands a CF_TEXT reader when only CF_OEMTEXT was
// put there: the text through UTF-16 from the OEM to the ANSI code page, a
// character the ANSI page lacks as its nearest one or the default character.
std::string AnsiFromOem(const std::string& oem) {
    const int length = static_cast<int>(oem.size());
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // expected or counted. A length of 0 is an error to this function, hence the test before the
    // call.
    const int wide = length ? MultiByteToWideChar(CP_OEMCP, 0, oem.data(), length, nullptr, 0) : 0;
    if (wide <= 0) return {};
    std::u16string utf16(static_cast<std::size_t>(wide), u'\0');
    MultiByteToWideChar(CP_OEMCP, 0, oem.data(), length, utf16.data(), wide);
    // Measured again, since the ANSI text need not have as many bytes as there are UTF-16 units.
    // Zero means that the conversion failed, and the result is then empty.
    const int narrow = WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return {};
    std::string ansi(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, ansi.data(), narrow, nullptr, nullptr);
    return ansi;
}

}  // namespace

void CPageView::OnEditPaste() { PasteAt(m_caret); }

// The copy travels through the clipboard, so it replaces what was there, and it takes the same
// path as a paste made by the user.
void CPageView::copySelectionTo(model::Point topLeft) {
    OnEditCopy();
    PasteAt(topLeft);
}

// Wraps the clipboard as a PasteSource, so that PasteFromSource can serve drops as well. The host
// is tested before OpenClipboard; the early return therefore never leaves the clipboard open.
void CPageView::PasteAt(model::Point point) {
    if (!GetEditHost() || !OpenClipboard(m_hWnd)) return;
    PasteSource clipboard;
    clipboard.available = [](UINT format) { return IsClipboardFormatAvailable(format) != FALSE; };
    clipboard.bytes = [](UINT format) { return BlockBytes(GetClipboardData(format)); };
    // The clipboard must stay open throughout this call, because GetClipboardData runs only when
    // the paste asks for a format's bytes.
    PasteFromSource(clipboard, point);
    CloseClipboard();
}

// Pastes one format, the first found in this order: object archives, text, bitmap, raw touch
// cells. A later format is not tried when the chosen one yields nothing. Both the clipboard and a
// drop end here, with the point already in panel coordinates.
void CPageView::PasteFromSource(const PasteSource& source, model::Point point) {
    if (!GetEditHost()) return;
    sPANELWINDOW& panel = PanelWindow();
    // The caret is put back at both exits below, so a paste leaves it where it stood. A new return
    // after this line has to restore it too.
    const LONG savedX = panel.caretX, savedY = panel.caretY;
    const CObDataChunkVector chunks = pageChunks();
    const PasteTarget target = pasteTarget(chunks);
    // ObPasteOrder ranks the object formats, so when the source offers several of them the
    // earliest in that list is used.
    const auto objectFormat = std::find_if(ObPasteOrder().begin(), ObPasteOrder().end(),
                                           [&](ObFormat format) { return source.available(ObFormatId(format)); });
    if (objectFormat != ObPasteOrder().end()) {
        PasteObjectArchive(target, source.bytes(ObFormatId(*objectFormat)), point);
    } else if (source.available(CF_TEXT) || source.available(CF_OEMTEXT)) {
        // CF_TEXT wins when both are there and is used as it stands; only text offered solely as
        // CF_OEMTEXT is converted.
        const bool ansi = source.available(CF_TEXT);
        const std::vector<BYTE> bytes = source.bytes(ansi ? CF_TEXT : CF_OEMTEXT);
        // The text ends at the first zero byte. A block of 8 bytes that holds "AB", a zero and 5
        // more bytes gives "AB"; a block without a zero is used whole.
        const std::string given(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE{0}));
        const std::string text = ansi ? given : AnsiFromOem(given);
        // Over the object editing in place (and the cell right of it, where
        // its caret may stand) the text goes into the edit.
        if (CPavOb* editing = GetInPlaceEditor()) {
            model::Rect area = editing->GetRect().Normalized();
            // With an object from 100 to 180 and cells 8 wide, points are tested against an area
            // that reaches to 188.
            area.right += GetCellSize().cx;
            if (area.Contains(point)) {
                editing->PasteTextIntoEdit(text);
                panel.caretX = savedX;
                panel.caretY = savedY;
                return;
            }
            // The paste falls outside the object being edited, so its edit is completed before
            // another object is made from the text.
            CommitInPlaceEdit(editing);
        }
        // Empty text makes no object, since there would be nothing to show in it.
        if (!text.empty()) PasteTextAsObject(target, text, point, panel.languageCount, panel.editLanguage);
    } else if (CurrentPanelCapabilities().bitmaps && (source.available(CF_DIB) || source.available(CF_BITMAP))) {
        pasteDib(source, target, point);
    } else if (source.available(kRawTouchCellFormat)) {
        CWaitCursor wait;
        PasteRawTouchCells(target, source.bytes(kRawTouchCellFormat), point, panel.languageCount);
    }
    panel.caretX = savedX;
    panel.caretY = savedY;
}

// Reads the picture, checks it, and only then allocates the block that the import needs. Each
// early return leaves the page unchanged, and the wait cursor goes when the method ends.
void CPageView::pasteDib(const PasteSource& source, const PasteTarget& target, model::Point point) {
    CWaitCursor wait;
    std::string name;
    // The name is optional. It stays empty when the source has no name information, and the import
    // still goes ahead.
    if (source.available(DibInfoFormatId())) name = DibInfoShortName(source.bytes(DibInfoFormatId()));
    // CF_DIB is read even if only CF_BITMAP was found, because Windows makes the one from the
    // other on the clipboard.
    const std::vector<BYTE> dib = source.bytes(CF_DIB);
    // Only a picture that reads as one becomes a bitmap object.
    if (dib.empty() || imaging::fromPackedDib(dib.data(), dib.size()).isNull()) return;
    // The import takes a global memory handle, not a vector, so the checked bytes are copied into
    // a new block.
    const HGLOBAL block = win32::globalCopy(dib);
    if (!block) return;
    PageEditHost* host = GetEditHost();
    ImportBitmap(target, block, name, point, host ? host->GetServices() : nullptr);
}

// The answer depends on the formats offered and on what the panel can do, not on the keys held or
// the position, so it is the same all over the view.
DROPEFFECT CPageView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
    if (!data) return DROPEFFECT_NONE;
    return PageDropEffect([data](UINT format) { return data->IsDataAvailable(format) != FALSE; },
                          CurrentPanelCapabilities(), PanelWindow().display.capabilities);
}

BOOL CPageView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint client) {
    if (!data) return FALSE;
    // The drop point replaces the caret as the place to paste, converted from client to panel
    // coordinates as PasteFromSource expects.
    PasteFromSource(PasteSourceOf(*data), m_mapping.ClientToPanel(model::Point{client.x, client.y}));
    return TRUE;
}

void CPageView::OnUpdateEditPaste(CCmdUI* ui) {
    const bool special = (PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0;
    // Asking which formats are available does not need the clipboard to be open, so this can run
    // on each menu update without holding it.
    ui->Enable(IsPasteEnabled([](UINT format) { return IsClipboardFormatAvailable(format) != FALSE; },
                              CurrentPanelCapabilities(), special));
}

void CPageView::OnEditSelectAll() {
    const auto& selectable = m_pObjects->GetSelectable();
    // MK_SHIFT stands for a held Shift key, so the selection grows from object to object. The list
    // is held by reference, so SelectOb must not change it while the loop runs.
    for (CPavOb* object : selectable) SelectOb(object, MK_SHIFT);
    if (!selectable.empty()) {
        // The caret goes to the top left corner of the first selectable object; on a page with
        // none it stays where it is.
        const model::Rect first = selectable.front()->GetRect().Normalized();
        SetCaret(first.left, first.top);
    }
}

// Hands over two lists: the selected chunks, which are to be moved or sized, and the chunks of all
// the page's objects, which describe the surroundings of the new places together with the page
// rectangle.
void CPageView::OnArrange(UINT id) {
    PageEditHost* host = GetEditHost();
    if (!host || m_pObjects->GetSelection().GetCount() < 2) return;
    CObDataChunkVector all, selected = m_pObjects->GetSelection().GetChunks();
    for (CPavOb* object : m_pObjects->GetObjects()) all.push_back(object->GetChunk());
    model::PavimoDocServices* services = host->GetServices();
    // The project comes through the host's services and is null when the host has none.
    const PlacementPage placement{all, GetPageRectPanel(), IsGraphicPanel(), services ? services->GetProject() : nullptr};
    std::unique_ptr<CMoveObListCmd> command = ArrangeSelection(host, GetPageShown(), selected, ArrangeKindOf(id), placement);
    all.clear();
    selected.clear();
    // run takes over ownership, so the unique_ptr has to give the command up here; otherwise it
    // would be deleted twice.
    run(command.release());
}

void CPageView::OnChangeOrder(UINT id) {
    CObDataChunkVector chunks = m_pObjects->GetSelection().GetChunks();
    // The command is built even without a host, and run then deletes it. ID_MOVE_TO_FRONT, for
    // example, arrives here as mode 2.
    if (!chunks.empty()) run(new CChangeObZOrderCmd(GetEditHost(), GetPageShown(), chunks, OrderModeOf(id)));
    chunks.clear();
}

void CPageView::OnGroup() {
    // The same limit as in OnUpdateNeedsTwo, tested again for calls that do not come from an
    // enabled menu item.
    if (m_pObjects->GetSelection().GetCount() < 2) return;
    CObDataChunkVector chunks = m_pObjects->GetSelection().GetChunks();
    run(new CGroupObCmd(GetEditHost(), GetPageShown(), chunks));
    chunks.clear();
}

void CPageView::OnUngroup() {
    // The whole selection goes to the command, not just its groups; OnUpdateUngroup needs only one
    // group among the objects.
    CObDataChunkVector chunks = m_pObjects->GetSelection().GetChunks();
    if (!chunks.empty()) run(new CUnGroupObCmd(GetEditHost(), GetPageShown(), chunks));
    chunks.clear();
}

// The pending edit is committed before the scale changes, and the next step is worked out from the
// zoom that holds after that.
void CPageView::OnZoomIn() {
    CommitPendingEdit();
    changeZoom(ZoomInStep(m_mapping.zoom));
}

void CPageView::OnZoomOut() {
    CommitPendingEdit();
    changeZoom(ZoomOutStep(m_mapping.zoom));
}

// The command is the handler's own: its Execute answers 0, so the document
// neither keeps nor deletes it.
void CPageView::changeZoom(int zoom) {
    auto* document = dynamic_cast<PageCmdHost*>(GetEditHost());
    if (!document) return;
    // A local object, so it must not go through run, which would hand it over or delete it.
    // DoCommand has finished with it before it leaves scope.
    CZoomChangeCmd command(document, zoom);
    document->DoCommand(&command);
}

// Flips this one bit and leaves the other edit options alone. The same bit gives the menu item its
// check mark.
void CPageView::OnSnapToGrid() { PanelWindow().editOptions ^= EDIT_SNAP_TO_GRID; }

// The tool is remembered as its command id, so the update handler can compare it directly with the
// id of the item it is asked about.
void CPageView::OnSelectionTool(UINT id) { m_nTool = id; }

void CPageView::OnUpdateNeedsSelection(CCmdUI* ui) { ui->Enable(!m_pObjects->GetSelection().IsEmpty()); }

void CPageView::OnUpdateNeedsTwo(CCmdUI* ui) { ui->Enable(m_pObjects->GetSelection().GetCount() >= 2); }

// Gives the selectable objects that overlap the given one, itself included, from the lowest
// z-order to the highest. Orders 3, 1 and 2 come back as 1, 2 and 3. The sort is stable, so
// objects of equal order keep their order in the selectable list.
std::vector<CPavOb*> CPageView::overlapSet(const CPavOb* object) const {
    std::vector<CPavOb*> set;
    const model::Rect area = AtLeastOneUnit(object->GetRect());
    for (CPavOb* other : m_pObjects->GetSelectable())
        if (other == object || AtLeastOneUnit(other->GetRect()).Intersects(area)) set.push_back(other);
    std::stable_sort(set.begin(), set.end(), [](const CPavOb* a, const CPavOb* b) {
        return a->GetChunk()->GetZOrder() < b->GetChunk()->GetZOrder();
    });
    return set;
}

// Graphic panels only. Back: some selected object has one before it in its
// overlap set. Forward: the first selected object with another in its set
// has one after it. Change Order: some set holds two.
void CPageView::OnUpdateChangeOrder(CCmdUI* ui) {
    // These stay false on a panel that is not graphic, which disables all of the order items
    // there.
    bool back = false, forward = false, examined = false, anyPair = false;
    if (IsGraphicPanel()) {
        for (CPavOb* object : m_pObjects->GetSelection().GetObjects()) {
            const std::vector<CPavOb*> set = overlapSet(object);
            const auto at = std::find(set.begin(), set.end(), object);
            // A selected object that is not selectable is missing from its own set; find then
            // gives end(), and it counts as having nothing before or after it.
            const bool before = at != set.begin() && at != set.end();
            const bool after = at != set.end() && at + 1 != set.end();
            back = back || before;
            anyPair = anyPair || set.size() >= 2;
            // Only the first selected object with a neighbour decides forward. If it is the last
            // of its set, forward stays false, whatever the objects after it could do; back, in
            // contrast, gathers over the whole selection.
            if (!examined && (before || after)) {
                forward = after;
                examined = true;
            }
        }
    }
    switch (ui->m_nID) {
        case ID_CHANGE_ORDER: ui->Enable(anyPair); break;
        case ID_MOVE_BACK:
        case ID_MOVE_TO_BACK: ui->Enable(back); break;
        // Serves ID_MOVE_FORWARD and ID_MOVE_TO_FRONT, the two ids left of those mapped to this
        // handler.
        default: ui->Enable(forward); break;
    }
}

void CPageView::OnUpdateUngroup(CCmdUI* ui) {
    bool group = false;
    for (CPavOb* object : m_pObjects->GetSelection().GetObjects())
        group = group || object->GetChunk()->GetKindCode() == kGroupKind;
    ui->Enable(group);
}

// The tool bar's zoom-in stops where the menu's does.
void CPageView::OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(IsZoomInEnabled(m_mapping.zoom)); }
void CPageView::OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(IsZoomOutEnabled(m_mapping.zoom)); }

void CPageView::OnUpdateSnapToGrid(CCmdUI* ui) {
    // On a panel that is not graphic the item is disabled, but its check mark still shows the
    // stored option.
    ui->Enable(IsGraphicPanel());
    ui->SetCheck((PanelWindow().editOptions & EDIT_SNAP_TO_GRID) != 0);
}

void CPageView::OnUpdateSelectionTool(CCmdUI* ui) { ui->SetCheck(m_nTool == ui->m_nID); }

// Sees each command and each menu update before the message map does. The order matters: layer
// items are taken first, then an object being edited may claim the command, and the view's own
// handlers come last. Hence Copy or Delete can act on the text being edited instead of on the
// selected objects.
BOOL CPageView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    m_nLastCommandId = nID;
    // A non-null pHandlerInfo means that the framework is only looking for a handler, and an
    // update has another code; neither of them may end the sticky tool.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr && EndsStickyTool(nID))
        CurrentPageViewFrameLink().ClearStickyTool();
    PageEditHost* host = GetEditHost();
    // The ids in use depend on the number of layers: with 3 layers the first id and the two after
    // it are taken, and higher ones pass on. Update requests have a code other than 0 and are
    // passed on as well.
    if (host && pHandlerInfo == nullptr && nCode == 0 && nID >= ID_FIRST_LAYER_ITEM &&
        nID < ID_FIRST_LAYER_ITEM + host->GetLayerList().size()) {
        MoveSelectionToLayer(nID);
        return TRUE;
    }
    // An object editing in place takes the commands its edit handles.
    if (CPavOb* editing = GetInPlaceEditor(); editing && editing->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CPageViewBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPageView::MoveSelectionToLayer(UINT id) {
    PageEditHost* host = GetEditHost();
    // An id below the first would wrap round to a huge index in the unsigned subtraction that
    // follows.
    if (!host || id < ID_FIRST_LAYER_ITEM) return;
    const CLayerList& layers = host->GetLayerList();
    const std::size_t index = id - ID_FIRST_LAYER_ITEM;
    if (index >= layers.size()) return;
    const CLayerData& layer = layers[index];
    const LayerEditorState& state = EditorLayerState();
    // The target counts as seen if all layers are shown, if it is the current layer, or if it is
    // switched on while the editor is not limited to the active layer. A layer that is switched on
    // but not current is thus unseen once onlyActive is set.
    const bool seen = PanelWindow().showAllLayers != 0 || layer.HasId(state.currentLayer) ||
                      (!state.onlyActive && layer.IsShown());
    if (!seen) {
        CString question;
        question.LoadString(IDS_HIDDEN_LAYER_QUESTION);
        // Moving to an unseen layer needs a clear Yes; otherwise the objects keep their layer.
        if (MessageBox(question, nullptr, MB_YESNO) != IDYES) return;
    }
    CObDataChunkVector chunks = m_pObjects->GetSelection().GetChunks();
    // The last argument is TRUE just when the target layer is unseen and the user has agreed to
    // the move.
    if (!chunks.empty()) run(new CChangeObLayerCmd(host, GetPageShown(), chunks, layer.id, seen ? FALSE : TRUE));
    chunks.clear();
}
