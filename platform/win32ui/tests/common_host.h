// The dialog the common-control tests put their controls in: it records what
// its controls tell it and answers what they ask.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common_control_ids.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace commontest {

struct Heard {
    UINT message = 0;
    UINT code = 0;    // WM_NOTIFY code or WM_COMMAND notification code
    int item = 0;     // the line, the command id, or the field
    UINT oldState = 0;
    UINT newState = 0;
    LPARAM data = 0;  // the line's item data; WM_CONTEXTMENU: its lParam
};

struct Host {
    std::vector<Heard> heard;
    LRESULT rightClickAnswer = 0;  // NM_RCLICK: non-zero keeps the context menu back
    BOOL deleteAllAnswer = FALSE;  // LVN_DELETEALLITEMS: TRUE spares the per-line notices
    std::string tip;               // TTN_GETDISPINFO: the tip the parent gives
    BOOL refuseLabelEdit = FALSE;  // LVN_BEGINLABELEDIT: TRUE refuses the edit
    BOOL keepLabel = TRUE;         // LVN_ENDLABELEDIT: TRUE keeps the typed text
    std::vector<std::string> labels;  // the texts of the label notices ("(none)" for null)
    // NM_CUSTOMDRAW: the parent asks for every cell and gives this cell this
    // background; the cells offered are recorded.
    bool colourCells = false;
    int colouredLine = 0, colouredColumn = 0;
    COLORREF cellBackground = RGB(255, 0, 0);
    UINT lineHeight = 0;  // WM_MEASUREITEM: the line height given (0: none)

    std::vector<Heard> of(UINT message, UINT code) const {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.message == message && h.code == code) found.push_back(h);
        return found;
    }
};

inline Host host;

inline void copyInto(char* buffer, const std::string& text, int size) {
    if (!buffer || size <= 0) return;
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, copied);
    buffer[copied] = '\0';
}

inline void answer(HWND dialog, LRESULT result) { SetWindowLongPtr(dialog, DWLP_MSGRESULT, result); }

inline void hearNotify(HWND dialog, NMHDR& header) {
    Heard h{WM_NOTIFY, header.code};
    switch (header.code) {
    case LVN_GETDISPINFO: {
        auto& info = reinterpret_cast<NMLVDISPINFO&>(header);
        const std::string text = "r" + std::to_string(info.item.iItem) + "c" + std::to_string(info.item.iSubItem);
        if (info.item.mask & LVIF_TEXT) copyInto(info.item.pszText, text, info.item.cchTextMax);
        if (info.item.mask & LVIF_IMAGE) info.item.iImage = info.item.iItem;
        return;  // asked for at every paint: not recorded
    }
    case LVN_ITEMCHANGED:
    case LVN_DELETEITEM:
    case LVN_INSERTITEM:
    case LVN_DELETEALLITEMS: {
        const auto& notice = reinterpret_cast<NMLISTVIEW&>(header);
        h = Heard{WM_NOTIFY, header.code, notice.iItem, notice.uOldState, notice.uNewState, notice.lParam};
        if (header.code == LVN_DELETEALLITEMS) answer(dialog, host.deleteAllAnswer);
        break;
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK: {
        const auto& notice = reinterpret_cast<NMITEMACTIVATE&>(header);
        h.item = notice.iItem;
        h.data = notice.lParam;
        if (header.code == NM_RCLICK) answer(dialog, host.rightClickAnswer);
        break;
    }
    case LVN_BEGINLABELEDIT:
    case LVN_ENDLABELEDIT: {
        const auto& notice = reinterpret_cast<NMLVDISPINFO&>(header);
        h = Heard{WM_NOTIFY, header.code, notice.item.iItem, 0, 0, notice.item.lParam};
        host.labels.emplace_back(notice.item.pszText ? notice.item.pszText : "(none)");
        answer(dialog, header.code == LVN_BEGINLABELEDIT ? host.refuseLabelEdit : host.keepLabel);
        break;
    }
    case NM_CUSTOMDRAW: {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        if (!host.colourCells) return;
        const DWORD stage = draw.nmcd.dwDrawStage;
        if (stage == CDDS_PREPAINT) answer(dialog, CDRF_NOTIFYITEMDRAW);
        if (stage == CDDS_ITEMPREPAINT) answer(dialog, CDRF_NOTIFYSUBITEMDRAW);
        if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return;  // only the cells are recorded
        h.item = static_cast<int>(draw.nmcd.dwItemSpec);
        h.newState = static_cast<UINT>(draw.iSubItem);
        h.data = draw.nmcd.lItemlParam;
        if (h.item == host.colouredLine && draw.iSubItem == host.colouredColumn) draw.clrTextBk = host.cellBackground;
        answer(dialog, CDRF_DODEFAULT);
        break;
    }
    case TTN_GETDISPINFO: {
        auto& info = reinterpret_cast<NMTTDISPINFO&>(header);
        copyInto(info.szText, host.tip, sizeof info.szText);
        h.item = static_cast<int>(header.idFrom);
        break;
    }
    case IPN_FIELDCHANGED: {
        const auto& notice = reinterpret_cast<NMIPADDRESS&>(header);
        h.item = notice.iField;
        h.data = notice.iValue;
        break;
    }
    case DTN_DATETIMECHANGE: {
        const auto& notice = reinterpret_cast<NMDATETIMECHANGE&>(header);
        h.item = static_cast<int>(header.idFrom);
        h.oldState = notice.dwFlags;
        // The picked moment as YYYYMMDDhhmmss.
        const SYSTEMTIME& t = notice.st;
        h.data = ((((LPARAM(t.wYear) * 100 + t.wMonth) * 100 + t.wDay) * 100 + t.wHour) * 100 + t.wMinute) * 100 +
                 t.wSecond;
        break;
    }
    default: break;
    }
    host.heard.push_back(h);
}

inline INT_PTR CALLBACK hostProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_NOTIFY: hearNotify(dialog, *reinterpret_cast<NMHDR*>(lParam)); return TRUE;
    case WM_COMMAND:
        host.heard.push_back(Heard{WM_COMMAND, HIWORD(wParam), LOWORD(wParam), 0, 0, lParam});
        return TRUE;
    case WM_CONTEXTMENU:
        host.heard.push_back(Heard{WM_CONTEXTMENU, 0, 0, 0, 0, lParam});
        return TRUE;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        host.heard.push_back(Heard{WM_MEASUREITEM, measure->CtlType, static_cast<int>(measure->CtlID), 0, 0, 0});
        if (host.lineHeight) measure->itemHeight = host.lineHeight;
        return TRUE;
    }
    case WM_INITMENUPOPUP:
        host.heard.push_back(Heard{WM_INITMENUPOPUP, 0, 0, 0, 0, static_cast<LPARAM>(wParam)});
        return TRUE;
    default: return FALSE;
    }
}

// A modeless host dialog, shown, with its list view's columns when asked.
inline HWND openHost() {
    win32::ensureGuiApplication();
    host = Host{};
    const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_COMMON_HOST), nullptr, hostProcedure, 0);
    ShowWindow(dialog, SW_SHOW);
    win32::DialogPilot::settle();
    return dialog;
}

}  // namespace commontest
