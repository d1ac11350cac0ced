// The dictionary manager: the open tag database with one group manager per
// dictionary, the database commands, new dictionaries, and the copies of
// dictionaries and groups within and between databases.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tagbench_export.h"
#include "afxui/CCmdTarget.h"
#include "afxui/CCmdUI.h"
#include "tagbench/DictionaryDragRecord.h"

class CGroupManager;
class CTagStrings;
class MDCDicItem;
class MDCTagItem;
struct TagConversionReport;

class TAGBENCH_EXPORT CDicMgr : public CCmdTarget {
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
    // Drops the manager and its tree item, leaving the database as it is.
    void CloseDictionary(CGroupManager* manager);
    void CloseDictionaries();
    void CopyDictionary(const DragTexts& record);
    void CopyGroup(const DragTexts& record, const CString& targetDictionary);
    void MakeUniqueDictionaryName(CString& name);
    const std::vector<CGroupManager*>& GetDictionaries() const { return m_dictionaries; }

    // One tag record of the dictionary from a row of texts (the caller owns
    // it); null for a row without a name or a dictionary that is not open.
    // A data format the driver does not know becomes its preferred one; an
    // address it refuses becomes its own text, counted in the report.
    MDCTagItem* MakeTagItem(const CString& dictionary, const CTagStrings* row, int columns,
                            TagConversionReport* report = nullptr);
    // The same for rows of one run into a dictionary already found, with its
    // model read once for the run (reading it costs a database query).
    MDCTagItem* MakeTagItem(CGroupManager& manager, int model, const CTagStrings& row,
                            TagConversionReport* report = nullptr);
    // Records of the rows; rows without a name are named after the Tag Name
    // Input dialog (asked once per call). FALSE when it was cancelled.
    BOOL CreateTagsFromRows(const CString& dictionary, const std::vector<CTagStrings>* rows,
                            std::vector<MDCTagItem*>* items, int columns, TagConversionReport* report = nullptr);
    // Rows of tab-separated text: name, address, format, comment; at most
    // `length` bytes are read, and a NUL ends the text earlier.
    BOOL ParseTagText(const CString& dictionary, std::vector<MDCTagItem*>& items, const char* text, std::size_t length,
                      int columns, TagConversionReport* report = nullptr);
    // The rows alone, without the conversion.
    static std::vector<CTagStrings> SplitTagText(const char* text, std::size_t length, int columns);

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
