// "MATRIX_ED": the recipe matrix edited on working copies of the elements'
// folders, which OK moves over the originals and Cancel deletes.
#include "MatrixEditor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CustomControls.h"
#include "DialogWindowPlacement.h"
#include "LibraryInstance.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "pavutil1/resource.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/clipboard.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace {

using pavutil1::cellLimit;
using pavutil1::isTextElement;
using pavutil1::workingFolder;

constexpr int kAboutCaption = 101;
// Size of every text buffer handed to the caller's formatter and name callbacks. They receive no
// size, so they must stay within 256 bytes; the last byte is set to zero after each call.
constexpr int kTextSize = 256;
// Indexes into the record's selection array. Both ends are inclusive, and rows and sets count from
// 0 over the whole matrix, not over the visible part.
enum Selection { kFirstRow, kLastRow, kFirstSet, kLastSet };

// State of one dialog run, living on the stack of StartMatrixEd and reached through DWLP_USER. The
// record belongs to the caller.
struct Session {
    sMATRIXED* record = nullptr;
    HMODULE about = nullptr;
    // Set once OK or Cancel has dealt with the working folders: what the
    // controls report while the dialog closes (a cell losing the focus) must
    // not touch them any more.
    bool finished = false;
};

Session* sessionOf(HWND dialog) { return reinterpret_cast<Session*>(GetWindowLongPtr(dialog, DWLP_USER)); }

// Tens count the column and units the row: row 3 in column 2 is IDC_MX_CELL0 + 23, and cellOf gets
// 3 and 2 back from it. The scheme holds for at most ten visible rows, and the resource ids must
// follow it.
int cellId(int row, int column) { return IDC_MX_CELL0 + 10 * column + row; }
bool isCell(int id) { return id >= IDC_MX_CELL0 && id < IDC_MX_CELL0 + 10 * kMatrixVisibleSets; }

// The element and the set a cell shows, as the refresh lays them out.
struct Cell {
    int element;
    int set;
};
// Adds the scroll position to the place in the window, so the same control stands for another
// element after scrolling. The result can lie outside the matrix; check it with inMatrix before
// using it as an index.
Cell cellOf(const sMATRIXED& m, int id) {
    return {(id - IDC_MX_CELL0) % 10 + m.topRow, (id - IDC_MX_CELL0) / 10 + m.leftSet};
}
bool inMatrix(const sMATRIXED& m, Cell cell) {
    return cell.element >= 0 && cell.element < m.rowCount && cell.set >= 0 && cell.set < m.setCount;
}
// The cell id that shows the element and set, 0 when it is scrolled away.
int visibleCell(const sMATRIXED& m, int element, int set) {
    // Signed arithmetic matters here: an element above the window gives a negative row, which the
    // next test turns into 0.
    const int row = element - m.topRow;
    const int column = set - m.leftSet;
    if (row < 0 || row >= kMatrixVisibleRows || column < 0 || column >= kMatrixVisibleSets) return 0;
    return cellId(row, column);
}

std::string dialogText(HWND dialog, int id) {
    char text[kTextSize] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The text a cell shows: a text element's text, a number through the
// caller's formatter; empty for no value.
std::string cellText(sMATRIXED& m, int element, int set) {
    sMATRIXROW& row = m.rows[element];
    DWORD value = 0;
    // Without a formatter even text elements come out empty, as does a set for which the folder
    // yields no value.
    if (!m.valueToText || !ExpGetValueFromFolder(workingFolder(row), static_cast<SHORT>(set), &value, 0)) return {};
    char text[kTextSize] = {};
    if (isTextElement(row)) {
        // For a text element the folder holds a key into the host's string folder, not the text.
        // Key 0 means no text, and a key that cannot be looked up shows as empty.
        if (value != 0 && !RemoveString(static_cast<WORD>(value), m.host, text, sizeof text, FALSE)) text[0] = '\0';
    } else {
        m.valueToText(&row, value, text);
        text[kTextSize - 1] = '\0';
    }
    return text;
}

// Stores a cell's text in the working folder: cut to the element's limit, a
// text through the string folder, a number through the caller's parser and
// formatted again. The cell shows what was stored when it is visible.
void storeCell(HWND dialog, sMATRIXED& m, int element, int set, std::string text) {
    // Cut and paste rely on this check, since their selection may reach past the matrix.
    if (element < 0 || element >= m.rowCount || set < 0 || set >= m.setCount) return;
    sMATRIXROW& row = m.rows[element];
    // The edit control's own limit holds for typing, while pasted blocks arrive here directly, so
    // the text is cut again.
    if (text.size() > static_cast<std::size_t>(cellLimit(row))) text.resize(cellLimit(row));
    DWORD value = 0;
    if (isTextElement(row)) {
        value = CheckStringIn(text.c_str(), m.host);
    } else {
        // Both callbacks are needed: one parses the text, the other shows what the parser made of
        // it. Without either, the folder keeps its old value.
        if (!m.textToValue || !m.valueToText) return;
        m.textToValue(&row, &value, text.c_str());
        char shown[kTextSize] = {};
        m.valueToText(&row, value, shown);
        shown[kTextSize - 1] = '\0';
        text = shown;
    }
    ExpPlaceValueInFolder(workingFolder(row), static_cast<SHORT>(set), value, m.host);
    // Cells scrolled out of view are stored without touching a control; the next refresh reads
    // them from the folder.
    if (const int id = visibleCell(m, element, set)) SetDlgItemText(dialog, id, text.c_str());
}

// Writes only when the text differs, so an unchanged control is not repainted at each refresh.
void showNumber(HWND dialog, int id, int number) {
    const std::string text = std::to_string(number);
    if (dialogText(dialog, id) != text) SetDlgItemText(dialog, id, text.c_str());
}

// The range is set before the position because a position is limited to the range in force. A
// matrix that fits the window gives a negative maximum, which becomes 0 and leaves nothing to
// scroll.
void setScroll(HWND dialog, int id, int maximum, int position) {
    SendDlgItemMessage(dialog, id, SBM_SETRANGE, 0, std::max(0, maximum));
    SendDlgItemMessage(dialog, id, SBM_SETPOS, position, TRUE);
}

// Rebuilds the visible part from the record and the working folders. It must run after a change to
// the scroll position, the set count or the recipe name mark, since the controls keep no link to
// the data.
void refresh(HWND dialog, sMATRIXED& m) {
    CheckDlgButton(dialog, IDC_MX_MULTIPAGE,
                   pavutil1::inMultiPageList(m.host, m.recipeNumber) ? BST_CHECKED : BST_UNCHECKED);
    setScroll(dialog, IDC_MX_ROW_SCROLL, m.rowCount - kMatrixVisibleRows, m.topRow);
    setScroll(dialog, IDC_MX_SET_SCROLL, m.setCount - kMatrixVisibleSets, m.leftSet);
    showNumber(dialog, IDC_MX_SET_COUNT, m.setCount);
    for (int c = 0; c < kMatrixVisibleSets; ++c) {
        // Captions count from 1 and include the base: with setBase 0 and leftSet 5, the third
        // button shows 8.
        showNumber(dialog, IDC_MX_SET_BUTTON0 + c, m.setBase + m.leftSet + c + 1);
        EnableWindow(GetDlgItem(dialog, IDC_MX_SET_BUTTON0 + c), m.leftSet + c < m.setCount);
    }
    for (int r = 0; r < kMatrixVisibleRows; ++r) {
        const int element = m.topRow + r;
        const bool exists = element < m.rowCount;
        showNumber(dialog, IDC_MX_ROW_BUTTON0 + r, element + m.rowBase + 1);
        EnableWindow(GetDlgItem(dialog, IDC_MX_ROW_BUTTON0 + r), exists);
        EnableWindow(GetDlgItem(dialog, IDC_MX_ROW_NAME0 + r), exists);
        std::string name;
        if (exists && m.rowName) {
            char text[kTextSize] = {};
            m.rowName(&m.rows[element], text);
            text[kTextSize - 1] = '\0';
            name = text;
            if (pavutil1::isRecipeNameField(m.rows[element])) name += " *";
        }
        SetDlgItemText(dialog, IDC_MX_ROW_NAME0 + r, name.c_str());
        for (int c = 0; c < kMatrixVisibleSets; ++c) {
            const bool enabled = exists && m.leftSet + c < m.setCount;
            const int id = cellId(r, c);
            EnableWindow(GetDlgItem(dialog, id), enabled);
            // A cell outside the matrix is disabled but keeps its former text.
            if (!enabled) continue;
            SendDlgItemMessage(dialog, id, EM_LIMITTEXT, cellLimit(m.rows[element]), 0);
            if (m.valueToText) SetDlgItemText(dialog, id, cellText(m, element, m.leftSet + c).c_str());
        }
    }
}

// The highlight is applied when a cell asks for its colours in WM_CTLCOLOREDIT, so a changed
// selection becomes visible only after the cells are invalidated.
void repaintCells(HWND dialog) {
    for (int r = 0; r < kMatrixVisibleRows; ++r)
        for (int c = 0; c < kMatrixVisibleSets; ++c) InvalidateRect(GetDlgItem(dialog, cellId(r, c)), nullptr, TRUE);
}

// The count lets a half-finished makeWorkingFolders release just the rows it has reached.
void deleteWorkingFolders(sMATRIXED& m, int count) {
    for (int r = 0; r < count; ++r) ExpDeleteFolder(workingFolder(m.rows[r]), m.host);
}

// Gives every row its own copy to edit, or none at all: the first failure deletes the copies made
// so far and returns false.
bool makeWorkingFolders(sMATRIXED& m) {
    for (int r = 0; r < m.rowCount; ++r) {
        sMATRIXROW& row = m.rows[r];
        std::memset(row.working, 0, sizeof row.working);
        auto* original = win32::resolveAs<BYTE>(row.folder);
        // The original must offer all FOLDER_DUPLICATED_BYTES, because that many bytes are copied
        // back over it on OK.
        if (!original || win32::resolve(row.folder).size() < FOLDER_DUPLICATED_BYTES ||
            !ExpDuplicateFolder(workingFolder(row), reinterpret_cast<sFOLDER*>(original), m.host)) {
            // r + 1 includes the failing row, whose working block was cleared above. Later rows
            // have not been cleared yet and must not be passed on.
            deleteWorkingFolders(m, r + 1);
            return false;
        }
    }
    return true;
}

// Runs once from WM_INITDIALOG. The working folders come first because the refresh at the end
// reads its values from them.
void initialise(HWND dialog, Session& session) {
    sMATRIXED& m = *session.record;
    CenterDialogBox(dialog);
    // A missing or zero count opens with one set, and a larger one is capped at kMatrixMaxSets.
    m.setCount = static_cast<SHORT>(m.setCountOut && *m.setCountOut ? std::min<int>(*m.setCountOut, kMatrixMaxSets) : 1);
    if (m.rowCount < 0 || (m.rowCount > 0 && !m.rows) || !makeWorkingFolders(m)) {
        // With no working folders left, marking the session finished keeps later notifications
        // away from them. The result 0 makes StartMatrixEd return FALSE.
        session.finished = true;
        EndDialog(dialog, 0);
        return;
    }
    ValidateParSets(&m);
    m.topRow = 0;
    m.leftSet = 0;
    // The label fields hold 30 bytes and may be full without a terminator, so the length is
    // bounded by the field.
    const auto text = [](const char (&field)[30]) { return std::string(field, strnlen(field, sizeof field)); };
    SetWindowText(dialog, text(m.caption).c_str());
    SetDlgItemText(dialog, IDC_MX_FIRST_LABEL, text(m.firstLabel).c_str());
    SetDlgItemText(dialog, IDC_MX_SECOND_LABEL, text(m.secondLabel).c_str());
    m.highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The brush is kept because WM_CTLCOLOREDIT returns it for each selected cell; WM_DESTROY
    // deletes it.
    m.highlightBrush = CreateSolidBrush(m.highlight);
    // The returned window is the next one in the viewer chain. It must be kept, since clipboard
    // messages are passed on to it and leaving the chain needs it.
    m.nextViewer = SetClipboardViewer(dialog);
    m.selectionActive = 0;
    std::fill(std::begin(m.selection), std::end(m.selection), 0);
    refresh(dialog, m);
}

// Starts from the text in the field, so a number just typed counts even before it was applied. The
// spin steps wrap round: up from kMatrixMaxSets gives 1, down from 1 gives kMatrixMaxSets. Any
// other direction only clamps, so an entry without digits reads as 0 and becomes 1.
void changeSetCount(HWND dialog, sMATRIXED& m, LPARAM direction) {
    int count = std::atoi(dialogText(dialog, IDC_MX_SET_COUNT).c_str());
    if (direction == kSpinUp) {
        count = count + 1 > kMatrixMaxSets ? 1 : count + 1;
    } else if (direction == kSpinDown) {
        count = count - 1 < 1 ? kMatrixMaxSets : count - 1;
    } else {
        count = std::clamp(count, 1, kMatrixMaxSets);
    }
    m.setCount = static_cast<SHORT>(count);
    ValidateParSets(&m);
    // Pulls the view back when the count shrinks, so the last set stays at the right edge instead
    // of leaving empty columns. If five sets were visible, a count of 8 would limit leftSet to 3.
    if (count <= kMatrixVisibleSets) m.leftSet = 0;
    else if (m.leftSet > count - kMatrixVisibleSets) m.leftSet = static_cast<WORD>(count - kMatrixVisibleSets);
    refresh(dialog, m);
}

// Gives the new position for a scroll code; unknown codes keep the old one. The result stays
// within 0 and last: a page of 5 up from position 2 gives -3 and ends at 0. A negative last, from
// a matrix smaller than the window, counts as 0.
int scrolled(int position, int code, int thumb, int step, int page, int last) {
    switch (code) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: break;
    }
    return std::clamp(position, 0, std::max(0, last));
}

void scroll(HWND dialog, sMATRIXED& m, HWND bar, int code, int thumb) {
    if (bar == GetDlgItem(dialog, IDC_MX_ROW_SCROLL))
        m.topRow = static_cast<WORD>(scrolled(m.topRow, code, thumb, 1, kMatrixVisibleRows, m.rowCount - kMatrixVisibleRows));
    else
        m.leftSet = static_cast<WORD>(scrolled(m.leftSet, code, thumb, 1, kMatrixVisibleSets, m.setCount - kMatrixVisibleSets));
    SetFocus(bar);
    refresh(dialog, m);
}

void selectAll(sMATRIXED& m) {
    m.selection[kFirstRow] = m.rowBase;
    m.selection[kLastRow] = static_cast<SHORT>(m.rowCount - m.rowBase - 1);
    m.selection[kFirstSet] = m.setBase;
    m.selection[kLastSet] = static_cast<SHORT>(m.setCount - m.setBase - 1);
    m.selectionActive = 1;
}

// A plain click selects one set over the rows selectAll chooses. With Shift, an active selection
// is only widened: sets 2 to 4 become 2 to 6 after a click on 6, and a click on 3 changes nothing.
void selectColumn(sMATRIXED& m, int set) {
    if (set >= m.setCount) {
        m.selectionActive = 0;
        return;
    }
    if (m.selectionActive && (GetKeyState(VK_SHIFT) & 0x8000)) {
        m.selection[kFirstSet] = static_cast<SHORT>(std::min<int>(m.selection[kFirstSet], set));
        m.selection[kLastSet] = static_cast<SHORT>(std::max<int>(m.selection[kLastSet], set));
        return;
    }
    // Sets the row bounds and the active flag; the next line then narrows the sets to one.
    selectAll(m);
    m.selection[kFirstSet] = m.selection[kLastSet] = static_cast<SHORT>(set);
}

// The counterpart of selectColumn: Shift widens the rows and leaves the sets as they are, a plain
// click narrows the rows to one.
void selectRow(sMATRIXED& m, int element) {
    if (element >= m.rowCount) {
        m.selectionActive = 0;
        return;
    }
    if (m.selectionActive && (GetKeyState(VK_SHIFT) & 0x8000)) {
        m.selection[kFirstRow] = static_cast<SHORT>(std::min<int>(m.selection[kFirstRow], element));
        m.selection[kLastRow] = static_cast<SHORT>(std::max<int>(m.selection[kLastRow], element));
        return;
    }
    selectAll(m);
    m.selection[kFirstRow] = m.selection[kLastRow] = static_cast<SHORT>(element);
}

// Decides the highlight only. Copy, cut and paste use the bounds without asking for
// selectionActive, which lets them work from the cell that last had the focus.
bool selected(const sMATRIXED& m, Cell cell) {
    return m.selectionActive && cell.element >= m.selection[kFirstRow] && cell.element <= m.selection[kLastRow] &&
           cell.set >= m.selection[kFirstSet] && cell.set <= m.selection[kLastSet];
}

// Tabs part the values and CR LF ends each line, the form pastedValues reads. Two rows of two sets
// give "1\t2\r\n3\t4\r\n". A place outside the matrix stays empty but keeps its tab, so the
// columns remain aligned.
std::string selectionText(sMATRIXED& m) {
    std::string text;
    for (int element = m.selection[kFirstRow]; element <= m.selection[kLastRow]; ++element) {
        for (int set = m.selection[kFirstSet]; set <= m.selection[kLastSet]; ++set) {
            if (set > m.selection[kFirstSet]) text += '\t';
            if (element >= 0 && element < m.rowCount && set >= 0 && set < m.setCount) text += cellText(m, element, set);
        }
        text += "\r\n";
    }
    return text;
}

void copy(HWND dialog, sMATRIXED& m) {
    const std::string text = selectionText(m);
    // The clipboard needs a movable block, which GHND provides, and CF_TEXT needs the terminator,
    // hence the extra byte.
    const HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    auto bytes = win32::resolve(block, text.size() + 1);
    if (bytes.empty()) return;
    std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
    if (!OpenClipboard(dialog)) {
        GlobalFree(block);
        return;
    }
    // Emptying makes this dialog the clipboard owner and must come before the new data is set.
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; on failure it is still
    // ours.
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

void cut(HWND dialog, sMATRIXED& m) {
    copy(dialog, m);
    // Each cell is emptied through storeCell, so a number shows whatever the caller's parser and
    // formatter make of an empty text.
    for (int element = m.selection[kFirstRow]; element <= m.selection[kLastRow]; ++element)
        for (int set = m.selection[kFirstSet]; set <= m.selection[kLastSet]; ++set) storeCell(dialog, m, element, set, "");
}

// Lines end at CR LF or LF; values end at each tab, empty ones kept, so a
// copied block pastes back as it was.
std::vector<std::vector<std::string>> pastedValues(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Takes off the CR of a CR LF pair, which would otherwise stick to the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> values;
        // Runs at least once per line, so even a blank line yields one empty value and paste may
        // read index 0 of any line. "1\t\t3" yields "1", "" and "3".
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            values.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        lines.push_back(std::move(values));
        // Steps over the line feed. When that was the last character the loop ends, so a closing
        // line break adds no extra line.
        start = end + 1;
    }
    return lines;
}

std::string clipboardText(HWND dialog) {
    if (!OpenClipboard(dialog)) return {};
    std::string text;
    // The block belongs to the clipboard, so its text is copied out before the clipboard is
    // closed.
    if (const HGLOBAL block = GetClipboardData(CF_TEXT)) text = win32::textAt(block);
    CloseClipboard();
    return text;
}

// Places the values from the selection's first cell on. The selection also limits the paste:
// values beyond its last row or set are dropped, and storeCell drops those beyond the matrix.
void paste(HWND dialog, sMATRIXED& m) {
    const auto lines = pastedValues(clipboardText(dialog));
    if (lines.empty()) return;
    const int firstRow = m.selection[kFirstRow], lastRow = m.selection[kLastRow];
    const int firstSet = m.selection[kFirstSet], lastSet = m.selection[kLastSet];
    const bool oneValuePerLine =
        std::all_of(lines.begin(), lines.end(), [](const auto& values) { return values.size() == 1; });
    const auto place = [&](int element, int set, const std::string& value) {
        if (element <= lastRow && set <= lastSet) storeCell(dialog, m, element, set, value);
    };
    // The line is turned into a column here: "1\t2\t3" pasted into one set from row 2 on fills
    // rows 2, 3 and 4. A single value for a single cell also takes this branch.
    if (lines.size() == 1 && firstSet == lastSet) {  // one line into one column runs down the rows
        for (std::size_t j = 0; j < lines[0].size(); ++j) place(firstRow + static_cast<int>(j), firstSet, lines[0][j]);
    } else if (oneValuePerLine && firstRow == lastRow) {  // one column into one row runs along the sets
        for (std::size_t k = 0; k < lines.size(); ++k) place(firstRow, firstSet + static_cast<int>(k), lines[k][0]);
    } else {
        for (std::size_t k = 0; k < lines.size(); ++k)
            for (std::size_t j = 0; j < lines[k].size(); ++j)
                place(firstRow + static_cast<int>(k), firstSet + static_cast<int>(j), lines[k][j]);
    }
}

void showInformation(HWND dialog, const Session& session, int stringId) {
    char text[kTextSize] = {};
    char caption[128] = {};
    LoadString(pavutil1::libraryInstance(), stringId, text, sizeof text);
    // The caption comes from the about module when that is loaded and has the string, otherwise
    // from this library.
    if (!session.about || !LoadString(session.about, kAboutCaption, caption, sizeof caption))
        LoadString(pavutil1::libraryInstance(), IDS_LIBRARY_NAME, caption, sizeof caption);
    MessageBox(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Works on exactly one selected row and does nothing for several. A second use on the marked row
// removes the mark.
void setAsRecipeName(HWND dialog, Session& session) {
    sMATRIXED& m = *session.record;
    const int element = m.selection[kFirstRow];
    if (element != m.selection[kLastRow] || element < 0 || element >= m.rowCount) return;
    sMATRIXROW& row = m.rows[element];
    if (pavutil1::isRecipeNameField(row)) {
        pavutil1::setRecipeNameField(row, false);
    } else if (!isTextElement(row)) {
        showInformation(dialog, session, IDS_RECIPE_NAME_ASCII);
    } else {
        // All marks are cleared before the new one is set, so no more than one element carries it.
        for (int r = 0; r < m.rowCount; ++r) pavutil1::setRecipeNameField(m.rows[r], false);
        pavutil1::setRecipeNameField(row, true);
    }
    refresh(dialog, m);
}

// Hands the edited copies to the elements. The caller sets finished beforehand, because the
// working blocks are given away here while the dialog is still closing.
void accept(HWND dialog, sMATRIXED& m) {
    if (m.setCountOut) *m.setCountOut = static_cast<WORD>(m.setCount);
    for (int r = 0; r < m.rowCount; ++r) {
        sMATRIXROW& row = m.rows[r];
        auto original = win32::resolve(row.folder, FOLDER_DUPLICATED_BYTES);
        // An original that can no longer be resolved cannot take the result, so its working copy
        // is deleted rather than left behind.
        if (original.size() < FOLDER_DUPLICATED_BYTES) {
            ExpDeleteFolder(workingFolder(row), m.host);
            continue;
        }
        // The old contents must be deleted before the copy: the memcpy overwrites the folder data
        // through which they are reached.
        ExpDeleteFolder(reinterpret_cast<sFOLDER*>(original.data()), m.host);
        std::memcpy(original.data(), row.working, FOLDER_DUPLICATED_BYTES);
        std::memset(row.working, 0, sizeof row.working);  // the block now belongs to the element
    }
    pavutil1::setInMultiPageList(m.host, m.recipeNumber, IsDlgButtonChecked(dialog, IDC_MX_MULTIPAGE) == BST_CHECKED);
    EndDialog(dialog, 1);
}

// Drops the highlight but keeps the bounds, so a further clipboard command still has a range to
// work on.
void endSelection(HWND dialog, sMATRIXED& m) {
    m.selectionActive = 0;
    repaintCells(dialog);
}

void onCommand(HWND dialog, Session& session, int id, int code) {
    sMATRIXED& m = *session.record;
    if (session.finished) return;
    if (id == IDOK) {
        // Set before the work starts, since closing the dialog can send more notifications through
        // this function.
        session.finished = true;
        return accept(dialog, m);
    }
    if (id == IDCANCEL) {
        session.finished = true;
        deleteWorkingFolders(m, m.rowCount);
        EndDialog(dialog, 0);
        return;
    }
    if (id == IDC_MX_SET_COUNT && code == EN_KILLFOCUS) {
        // Leaving the count field takes the same path as the spin control, with a direction that
        // only clamps and applies the typed number.
        SendMessage(dialog, kSpinStepMessage, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_MX_SET_SPIN)), kSpinRefresh);
        return;
    }
    if (isCell(id)) {
        const Cell cell = cellOf(m, id);
        // The cell ids also cover places with no element or set behind them; those must not reach
        // the folders.
        if (!inMatrix(m, cell)) return;
        // A typed value reaches its working folder when the cell loses the focus, not at each key.
        if (code == EN_KILLFOCUS) storeCell(dialog, m, cell.element, cell.set, dialogText(dialog, id));
        // Without an active selection, the focused cell becomes the start of a range that runs to
        // the end of the matrix, so a paste begins there and has room. An active selection is left
        // alone.
        if (code == EN_SETFOCUS && !m.selectionActive) {
            m.selection[kFirstRow] = static_cast<SHORT>(cell.element);
            m.selection[kLastRow] = static_cast<SHORT>(m.rowCount - 1);
            m.selection[kFirstSet] = static_cast<SHORT>(cell.set);
            m.selection[kLastSet] = static_cast<SHORT>(m.setCount - 1);
        }
        return;
    }
    if (code != BN_CLICKED) return;
    if (id == IDC_MX_CORNER) selectAll(m);
    else if (id >= IDC_MX_SET_BUTTON0 && id < IDC_MX_SET_BUTTON0 + kMatrixVisibleSets)
        selectColumn(m, m.leftSet + id - IDC_MX_SET_BUTTON0);
    else if (id >= IDC_MX_ROW_BUTTON0 && id < IDC_MX_ROW_BUTTON0 + kMatrixVisibleRows)
        selectRow(m, m.topRow + id - IDC_MX_ROW_BUTTON0);
    else if (id == IDC_MX_COPY) copy(dialog, m);
    else if (id == IDC_MX_CUT) cut(dialog, m);
    else if (id == IDC_MX_PASTE) paste(dialog, m);
    else if (id == IDC_MX_RECIPE_NAME) return setAsRecipeName(dialog, session);
    else return;
    // Clipboard commands end the selection, while the selecting buttons only need the cells
    // repainted with it.
    if (id == IDC_MX_COPY || id == IDC_MX_CUT || id == IDC_MX_PASTE) return endSelection(dialog, m);
    repaintCells(dialog);
}

}  // namespace

extern "C" INT_PTR MatrixEdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find no session yet, so the cases below test m
    // first.
    Session* session = sessionOf(dialog);
    sMATRIXED* m = session ? session->record : nullptr;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        session = reinterpret_cast<Session*>(lParam);
        if (session && session->record) initialise(dialog, *session);
        return TRUE;
    case WM_COMMAND:
        if (m) onCommand(dialog, *session, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case kSpinStepMessage:
        if (m && !session->finished) changeSetCount(dialog, *m, lParam);
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (m && !session->finished) scroll(dialog, *m, reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return TRUE;
    case WM_CTLCOLOREDIT: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // FALSE leaves the cell its default colours. For a selected cell the text colours are set
        // on the device context and the brush fills the rest.
        if (!m || !isCell(id) || !selected(*m, cellOf(*m, id))) return FALSE;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, m->highlight);
        return reinterpret_cast<INT_PTR>(m->highlightBrush);
    }
    case WM_DRAWCLIPBOARD:
        EnableWindow(GetDlgItem(dialog, IDC_MX_PASTE), IsClipboardFormatAvailable(CF_TEXT));
        // Each viewer must pass the message on, or the windows behind it in the chain hear of no
        // further changes.
        if (m && m->nextViewer) SendMessage(m->nextViewer, message, wParam, lParam);
        return TRUE;
    case WM_CHANGECBCHAIN:
        // If the window that leaves is our neighbour, link to the one behind it; any other removal
        // is passed along the chain.
        if (m && reinterpret_cast<HWND>(wParam) == m->nextViewer) m->nextViewer = reinterpret_cast<HWND>(lParam);
        else if (m && m->nextViewer) SendMessage(m->nextViewer, message, wParam, lParam);
        return TRUE;
    case WM_CLOSE:
        // Closing the window takes the Cancel path, so the working folders are deleted in one
        // place.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_DESTROY:
        if (m) {
            // The dialog must leave the viewer chain before its window is gone, or the chain would
            // lead to a dead handle.
            ChangeClipboardChain(dialog, m->nextViewer);
            if (m->highlightBrush) DeleteObject(reinterpret_cast<HGDIOBJ>(m->highlightBrush));
            // The record outlives the dialog, so it must not keep a deleted brush.
            m->highlightBrush = nullptr;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Blocks until the dialog is closed, which is why the session can live on this stack. TRUE means
// OK was chosen; Cancel, a failed start and a dialog that could not be created give FALSE.
extern "C" BOOL StartMatrixEd(HWND parent, sMATRIXED* record) {
    if (!record) return FALSE;
    // The module is optional: it supplies only a message caption, and a null handle selects the
    // library's own name instead.
    Session session{record, LoadLibrary("PavAbout.dll")};
    const INT_PTR result = DialogBoxParam(pavutil1::libraryInstance(), "MATRIX_ED", parent, MatrixEdProc,
                                          reinterpret_cast<LPARAM>(&session));
    if (session.about) FreeLibrary(session.about);
    return result == 1 ? TRUE : FALSE;
}
