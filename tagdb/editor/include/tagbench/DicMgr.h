// The dictionary manager: the open tag database with one group manager per
// dictionary, the database commands, new dictionaries, and the copies of
// dictionaries and groups within and between databases.
#pragma once

#include <array>
#include <vector>

#include "afxui/CCmdTarget.h"
#include "afxui/CCmdUI.h"
#include "tagbench/DictionaryDragRecord.h"

class CGroupManager;
class MDCDicItem;

class CDicMgr : public CCmdTarget {
public:
    CDicMgr();
    ~CDicMgr() override;

    void OnNewDatabase();
    void OnOpenDatabase();
    BOOL OpenTagDatabase(const CString& path);
    BOOL CanCloseDatabase(BOOL) { return TRUE; }
    void OnSaveDatabaseAs();
    // Save As onto the target; TRUE on success (the target is then open).
    BOOL SaveDatabaseAs(const CString& target);
    void OnNewDictionary();
    void OnUpdateDatabaseCommand(CCmdUI* ui);

    CGroupManager* FindGroupManager(const CString& dictionary) const;
    CGroupManager* AddDictionary(MDCDicItem* item);
    BOOL RemoveDictionary(CGroupManager* manager);
    void CloseDictionaries();
    void CopyDictionary(const DragTexts& record);
    void CopyGroup(const DragTexts& record, const CString& targetDictionary);
    void MakeUniqueDictionaryName(CString& name);
    const std::vector<CGroupManager*>& GetDictionaries() const { return m_dictionaries; }

    std::array<int, 15> m_exportColumns;
    std::array<int, 15> m_importColumns;
    CString m_strLastDriverFile;
    int m_nLastModel = 0;

private:
    // Opens a manager for the dictionary and shows it in the tree; null
    // (and nothing kept) when its driver or groups cannot be had.
    CGroupManager* openDictionary(const CString& dictionary, const CString& driverFile);
    void addToRecent(const CString& path);

    std::vector<CGroupManager*> m_dictionaries;
    DECLARE_MESSAGE_MAP()
};
