// "TagSelDlg": the project's tags as a tree in an owner-drawn list; the tag
// chosen is applied to the caller's field.
#include <cstring>
#include <string>
#include <vector>

#include "DialogWindowPlacement.h"
#include "HierDraw.h"
#include "LibraryInstance.h"
#include "TagFolder.h"
#include "pavutil1/resource.h"
#include "sPROJECT.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace {

// Buffers for a name hold one char more than this for the terminator, so a 99-character name is
// the longest that tagsOf can read and TagListDrawItem can draw.
constexpr int kNameLength = 99;
// Width of the icon strip handed to HierDraw_DrawInit. The three indices below count its columns
// from 0, so a fourth icon needs this raised too.
constexpr int kIconColumns = 3;
constexpr int kClosedFolderIcon = 0;
constexpr int kOpenFolderIcon = 1;
constexpr int kTagIcon = 2;

// The drawing record of the running dialog: the list's measure messages come
// before the dialog's initialisation. One tag dialog runs at a time.
sHIERDRAW* runningDraw = nullptr;

// One entry of the project's tag tree in flat form. A parent of 0 puts it at the top level;
// otherwise parent is the id of the folder that holds it.
struct Tag {
    WORD id = 0;
    WORD parent = 0;
    bool isFolder = false;
    uPLCADR address{};
    std::string name;
};

// Reads the tags by rising position until an id of 0 marks the end, and gives an empty list when
// the record has no folder. The callers read afresh instead of keeping a copy, so a Tag pointer
// holds only as long as the vector it came from.
std::vector<Tag> tagsOf(const sTAGSELECT& record) {
    std::vector<Tag> tags;
    if (!record.folder) return tags;
    for (WORD position = 0;; ++position) {
        Tag tag;
        DWORD isFolder = 0;
        char name[kNameLength + 1] = {};
        tag.id = GetBasedTagElement(record.folder, record.host, position, &tag.address, &tag.parent, &isFolder, name,
                                    sizeof name, nullptr);
        if (tag.id == 0) break;
        tag.isFolder = isFolder != 0;
        tag.name = name;
        tags.push_back(tag);
    }
    return tags;
}

// The result points into the caller's vector and is null when no tag has the id.
const Tag* tagWithId(const std::vector<Tag>& tags, WORD id) {
    for (const Tag& tag : tags)
        if (tag.id == id) return &tag;
    return nullptr;
}

// The node check in offered applies only when this holds; a record without a host counts as having
// no nodes.
bool networkNodesInUse(const sTAGSELECT& record) { return record.host && record.host->targetSetup.networkKind != 0; }

// Without a filter every tag is offered; with one, a tag the filter accepts
// (on the field's node when the project uses nodes) and a folder holding at
// least one such tag below it.
bool offered(const sTAGSELECT& record, const std::vector<Tag>& tags, const Tag& tag, int depth = 0) {
    if (!record.filter) return true;
    // A path through distinct tags can't be longer than their number, so a greater depth means
    // some folder has come round again.
    if (depth > static_cast<int>(tags.size())) return false;  // a damaged tree that loops
    if (tag.isFolder) {
        // One accepted tag at any depth is enough, so the search stops at the first. A folder
        // named as its own parent is skipped here. A folder with nothing accepted below it is left
        // out of the list.
        for (const Tag& member : tags)
            if (member.parent == tag.id && member.id != tag.id && offered(record, tags, member, depth + 1)) return true;
        return false;
    }
    if (networkNodesInUse(record) && record.node && tag.address.record.protocolCode != record.node->nodeId) return false;
    return record.filter(&record, &tag.address) != 0;
}

// Packs a list line into its item data: the id in the low word, the level in four bits and the
// folder flag. levelOf, idOf and isFolderLine undo this, so the layout must change in all of them
// together.
DWORD itemDataOf(const Tag& tag, int level) {
    return tag.id | (DWORD(level & 0x0F) << kTagLineLevelShift) | (tag.isFolder ? kTagLineFolder : 0);
}

int levelOf(DWORD itemData) { return (itemData >> kTagLineLevelShift) & 0x0F; }
WORD idOf(DWORD itemData) { return LOWORD(itemData); }
bool isFolderLine(DWORD itemData) { return (itemData & kTagLineFolder) != 0; }

DWORD lineData(HWND list, int line) { return static_cast<DWORD>(SendMessage(list, LB_GETITEMDATA, line, 0)); }
int lineCount(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

// LB_INSERTSTRING doesn't sort, so the lines keep the order given here; an `at` of -1 appends. A
// failed insert returns a negative value, and then there is no line to give item data to.
void insertLine(HWND list, int at, const Tag& tag, int level) {
    const int line = static_cast<int>(SendMessage(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(tag.name.c_str())));
    if (line >= 0) SendMessage(list, LB_SETITEMDATA, line, itemDataOf(tag, level));
}

// Finds only what is listed now: a tag inside a closed folder gives -1, as does an id of 0.
int findLine(HWND list, WORD id) {
    for (int line = 0; line < lineCount(list); ++line)
        if (idOf(lineData(list, line)) == id) return line;
    return -1;
}

// Inserts the offered members of the folder line below it; their count.
int openFolder(HWND list, int line, const sTAGSELECT& record, sHIERDRAW& draw) {
    // Read before the inserts, since both the members' level and the open mark derive from it.
    const DWORD data = lineData(list, line);
    const std::vector<Tag> tags = tagsOf(record);
    int inserted = 0;
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (const Tag& member : tags) {
        if (member.parent != idOf(data) || member.id == idOf(data) || !offered(record, tags, member)) continue;
        insertLine(list, line + 1 + inserted, member, levelOf(data) + 1);
        ++inserted;
    }
    HierDraw_OpenItem(&draw, data);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    return inserted;
}

// Removes the lines below the folder line that lie deeper, closing the open
// folders among them.
void closeFolder(HWND list, int line, sHIERDRAW& draw) {
    const DWORD data = lineData(list, line);
    // The next line is always the one examined, because each deletion moves the rest up. With
    // levels 0, 1, 2, 1, 0, closing the first line removes the three after it and stops at the
    // second 0.
    while (line + 1 < lineCount(list) && levelOf(lineData(list, line + 1)) > levelOf(data)) {
        // Must come before the deletion, which takes the item data with it. A mark left behind
        // would make the folder count as open when it is listed again.
        HierDraw_CloseItem(&draw, lineData(list, line + 1));
        SendMessage(list, LB_DELETESTRING, line + 1, 0);
    }
    HierDraw_CloseItem(&draw, data);
}

// A folder or an unknown tag leaves the text as it was, so the edit goes on showing the last tag
// chosen.
void showCurrent(HWND edit, const Tag* tag) {
    if (edit && tag && !tag->isFolder) SetWindowText(edit, tag->name.c_str());
}

// Opens the folders from the top down to the one that holds the tag.
void openPathTo(HWND list, const sTAGSELECT& record, sHIERDRAW& draw, const std::vector<Tag>& tags, WORD id) {
    std::vector<WORD> path;
    // Climbs from the tag to the top level, putting each parent in front: tag 9 in folder 5 in
    // folder 2 gives 2, 5. The size limit ends the climb when the parents form a loop.
    for (const Tag* tag = tagWithId(tags, id); tag && tag->parent != 0 && path.size() <= tags.size();
         tag = tagWithId(tags, tag->parent))
        path.insert(path.begin(), tag->parent);
    for (WORD folder : path) {
        // An inner folder has a line only after the one around it was opened, which is why the
        // path runs from the top. A folder the filter left out ends the walk.
        const int line = findLine(list, folder);
        if (line < 0) return;
        // Opening a folder that is already open would list its members twice.
        if (!HierDraw_IsOpened(&draw, lineData(list, line))) openFolder(list, line, record, draw);
    }
}

void applyTag(HWND dialog, sTAGSELECT& record) {
    uPLCADR address{};
    DWORD isFolder = 0;
    // Without a chosen tag, without a target field, or when the id can't be looked up or belongs
    // to a folder, OK ends like Cancel and the field stays untouched.
    if (record.currentTag == 0 || !record.target ||
        !GetTagElement(record.folder, record.host, record.currentTag, &address, nullptr, &isFolder, nullptr, 0,
                       nullptr) ||
        isFolder) {
        EndDialog(dialog, kTagCancelled);
        return;
    }
    // The tag flag and id lie inside the field's address (its bytes 25 and
    // 28), and a tag's own address has them cleared: they are set after the
    // callback has copied the address, so a whole-record copy keeps them.
    if (record.apply) record.apply(record.target + kFieldAddressOffset, &address, record.node);
    std::memcpy(record.target + kFieldTagIdOffset, &record.currentTag, sizeof record.currentTag);
    // Set with OR so that the other flags in this byte survive.
    record.target[kFieldFlagsOffset] |= kFieldHasTag;
    EndDialog(dialog, kTagApplied);
}

// Null until WM_INITDIALOG has stored the record, so earlier messages must cope without it.
sTAGSELECT* recordOf(HWND dialog) { return reinterpret_cast<sTAGSELECT*>(GetWindowLongPtr(dialog, DWLP_USER)); }

}  // namespace

// Keeps the pointer without owning it. It must be set before the dialog is created, and
// ExecTagSelDlg clears it when the dialog has ended.
extern "C" BOOL PreInitTagList(HINSTANCE, sHIERDRAW* draw) {
    runningDraw = draw;
    return TRUE;
}

// Fills the list with the top level, then opens the way to the current tag and selects it. FALSE
// means there is nothing to choose from, which TagSelProc turns into kTagListEmpty.
extern "C" BOOL InitTagListBox(HWND dialog, HWND list, HWND edit, sTAGSELECT* record) {
    if (!record || !list) return FALSE;
    // Open marks from an earlier filling must go first: openPathTo skips a folder that is marked
    // open, and its members would then be missing.
    HierDraw_DrawCloseAll(&record->draw);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const std::vector<Tag> tags = tagsOf(*record);
    for (const Tag& tag : tags)
        if (tag.parent == 0 && offered(*record, tags, tag)) insertLine(list, -1, tag, 0);
    openPathTo(list, *record, record->draw, tags, record->currentTag);
    const int line = findLine(list, record->currentTag);
    if (line >= 0) {
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the edit is filled directly.
        SendMessage(list, LB_SETCURSEL, line, 0);
        showCurrent(edit, tagWithId(tags, record->currentTag));
    }
    return lineCount(list) > 0 ? TRUE : FALSE;
}

extern "C" void TagActionItem(HWND dialog, HWND list, HWND edit, DWORD itemData, int line, int command,
                              sHIERDRAW* draw, sTAGSELECT* record, BOOL expand) {
    if (!record || !draw || line < 0) return;
    if (command == LBN_SELCHANGE) {
        if (isFolderLine(itemData)) {
            // Selecting a folder leaves currentTag alone, so OK still applies the tag chosen
            // before it.
            record->highlightedTag = idOf(itemData);
            return;
        }
        record->currentTag = idOf(itemData);
        record->highlightedTag = idOf(itemData);
        // The temporary vector lives until the end of this statement, long enough for the pointer
        // that tagWithId returns into it.
        showCurrent(edit, tagWithId(tagsOf(*record), record->currentTag));
        return;
    }
    if (command != LBN_DBLCLK) return;
    if (!isFolderLine(itemData)) {
        // A double click on a tag acts as OK; the tag applied is the one that LBN_SELCHANGE
        // stored.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return;
    }
    if (!expand) return;
    if (HierDraw_IsOpened(draw, itemData)) {
        closeFolder(list, line, *draw);
    } else {
        const int children = openFolder(list, line, *record, *draw);
        HierDraw_ShowKids(draw, list, line, children);
    }
    // The folder's own line changes its icon too, so the whole list is redrawn.
    InvalidateRect(list, nullptr, TRUE);
}

extern "C" void TagListDrawItem(HWND dialog, sHIERDRAW* draw, sTAGSELECT* record, const DRAWITEMSTRUCT* item) {
    // An empty list box asks for its focus to be drawn with an item number of -1.
    if (!draw || !item || item->itemID == UINT(-1)) return;
    const DWORD data = lineData(item->hwndItem, static_cast<int>(item->itemID));
    char name[kNameLength + 1] = {};
    // LB_GETTEXT takes no buffer size, so the length is checked first; a longer text is drawn as
    // an empty name.
    const int length = static_cast<int>(SendMessage(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0));
    if (length >= 0 && length <= kNameLength)
        SendMessage(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(name));
    const int level = levelOf(data);
    const int icon = !isFolderLine(data) ? kTagIcon : HierDraw_IsOpened(draw, data) ? kOpenFolderIcon : kClosedFolderIcon;
    HierDraw_OnDrawItem(dialog, item, level, static_cast<DWORD>(level), name, 0, icon, draw);
}

extern "C" INT_PTR TagSelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    sTAGSELECT* record = recordOf(dialog);
    switch (message) {
    case WM_MEASUREITEM:
        HierDraw_OnMeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam),
                               record ? &record->draw : runningDraw);
        return TRUE;
    case WM_INITDIALOG: {
        record = reinterpret_cast<sTAGSELECT*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        if (!record) return TRUE;
        const HWND list = GetDlgItem(dialog, IDC_TAG_LIST);
        HierDraw_DrawSetTextHeight(list, reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), &record->draw);
        // The field's present tag becomes the starting selection. Without a target, the currentTag
        // set by the caller stands.
        if (record->target) std::memcpy(&record->currentTag, record->target + kFieldTagIdOffset, sizeof(WORD));
        if (!InitTagListBox(dialog, list, GetDlgItem(dialog, IDC_TAG_SELECTED), record)) {
            // Ending the dialog during its initialisation means that it is never shown.
            EndDialog(dialog, kTagListEmpty);
            return TRUE;
        }
        CenterDialogBox(dialog);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (record) TagListDrawItem(dialog, &record->draw, record, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        if (!record) return TRUE;
        const int id = LOWORD(wParam);
        if (id == IDOK) applyTag(dialog, *record);
        if (id == IDCANCEL) EndDialog(dialog, kTagCancelled);
        if (id == IDC_TAG_LIST && (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK)) {
            const HWND list = GetDlgItem(dialog, IDC_TAG_LIST);
            // Gives -1 when no line is selected, and the notification is then ignored.
            const int line = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
            if (line >= 0)
                TagActionItem(dialog, list, GetDlgItem(dialog, IDC_TAG_SELECTED), lineData(list, line), line,
                              HIWORD(wParam), &record->draw, record, TRUE);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

extern "C" int ExecTagSelDlg(HWND parent, sTAGSELECT* record) {
    if (!record) return kTagCancelled;
    // The record's drawing part must be ready before the dialog exists, because measuring already
    // uses it. It is torn down below, once the dialog has gone.
    HierDraw_DrawInit(pavutil1::libraryInstance(), IDB_TAG_ICONS, 1, kIconColumns, TRUE, &record->draw, TRUE);
    PreInitTagList(nullptr, &record->draw);
    const INT_PTR result = DialogBoxParam(pavutil1::libraryInstance(), "TagSelDlg", parent, TagSelProc,
                                          reinterpret_cast<LPARAM>(record));
    runningDraw = nullptr;
    HierDraw_DrawCloseAll(&record->draw);
    HierDraw_DrawTerm(&record->draw);
    // DialogBoxParam returns -1 or 0 when the dialog can't be created; both come out as cancelled
    // unless they equal one of the two results named here.
    return result == kTagApplied || result == kTagListEmpty ? static_cast<int>(result) : kTagCancelled;
}
