// The list control in which programs show the installed controller plug-ins
// and let the user pick one. Each row carries the address of its description
// (the list does not own it).
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CPlcInfo.h"

class CPlcInfoList;

class MEC_EXPORT CPlcListCtl : public CListCtrl {
public:
    CPlcListCtl() = default;

    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    void HideInternalControllers(bool hide) { m_bHideInternal = hide; }
    void HideClients(bool hide) { m_bHideClients = hide; }
    void ShowDProtocolControllers(bool only) { m_bDProtoOnly = only; }
    void HideNoTagControllers(bool hide) { m_bHideNoTags = hide; }

    void UpdateDriverList(CPlcInfoList* list);
    // Only the plug-ins that support the older tag import, sorted by name.
    void UpdateUtgDriverList(CPlcInfoList* list);
    void InsertDriverItem(int index, CPlcInfo* info);
    void DeleteDriverItem(CPlcInfo* info);
    CPlcInfo* GetSelectedDriver();
    CString GetSelectedDriverDll();
    bool SetSelectedDriver(CPlcInfo* info);
    // By driver name, case-sensitive.
    bool SetSelectedDriver(CString name);
    // By file name, whatever the case.
    bool SetSelectedDriverDll(CString dll);
    void ClearSelections();

    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bAscending; }

protected:
    void Init();
    void OnColumnclick(NMHDR* header, LRESULT* result);
    void sortList();
    void fitColumns();
    bool isShown(const CPlcInfo& info, int featureMask) const;
    bool selectRowWhere(int column, const CString& text, bool ignoreCase);
    static int CALLBACK compareRows(LPARAM first, LPARAM second, LPARAM list);

    int m_nSortColumn = 0;
    BOOL m_bAscending = TRUE;
    bool m_bHideInternal = false;
    bool m_bHideClients = false;
    bool m_bDProtoOnly = false;
    bool m_bHideNoTags = false;

    DECLARE_MESSAGE_MAP()
};
