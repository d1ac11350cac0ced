// CStringExpImp: the project's translatable texts to and from one CSV file
// with a column per project language, for translators. One engine serves
// one "Export" or "Import" command. A record is identified by its kind and
// numbers ("ST-a-1a": static text object 0x1a of page 10), so the import
// finds its object again however the file was sorted or edited.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "afx/CString.h"
#include "afx/TypedArrays.h"

class CCsvFile;
class CMLImp;
class CPageData;
class CPrimitiveDisplayText;
class CStringImportProgressDlg;
class PageCmdHost;

// One record the import could not apply, for the error list.
struct CImportError {
    int line = 0;
    CString kind;
    int page = 0;
    int object = 0;
    CString detail;
};

class PAVIMOTEXT_EXPORT CStringExpImp {
public:
    // Message ids and the file's version.
    static constexpr int kVersionMajor = 2;
    static constexpr int kVersionMinor = 1;
    // What one display-text macro text holds per language.
    static constexpr int kMacroTextChars = 181;

    CStringExpImp(PageCmdHost* document, CMLImp* languages, BOOL keyboardTranslation);
    virtual ~CStringExpImp() = default;

    // The commands with their dialogs.
    void Export();
    int Import();

    // The export into the file (no dialog): FALSE, after "Can not open file",
    // when the file cannot be created. `created` is the time the comment
    // names (UTC).
    BOOL ExportToFile(const CString& path, BOOL unicode, std::time_t created);
    // The import of the file after its dialogs: nonzero when it ran to the
    // end without a failed record.
    int ImportFromFile(const CString& path);
    int CountExportRecords();

    CString ToExportText(const CString& text) const;
    CString FromImportText(const CString& text) const;

    // The records that failed in the last import.
    const std::vector<CImportError>& GetImportErrors() const { return m_errors; }

    // Exporters: each writes its records into the file (none when only
    // counting) and answers its count.
    void WriteHeaderRow(CCsvFile& file);
    int ExportPageName(CCsvFile* file, CPageData& page, int number);
    int ExportStaticTexts(CCsvFile* file, CPageData& page, int number);
    int ExportFieldTexts(CCsvFile* file, CPageData& page, int number);
    int ExportTouchCellTexts(CCsvFile* file, CPageData& page, int number);
    int ExportAlarmTexts(CCsvFile* file);
    int ExportMacroTexts(CCsvFile* file);

protected:
    // The user's part, replaced by tests: the column and language of the
    // import dialog (-1, -1 for all languages), FALSE for Cancel; a message
    // box; the error list.
    virtual BOOL ChooseImportColumns(const CStringArray& header, int& column, int& language);
    virtual void ShowMessage(const CString& text, UINT type);
    virtual void ShowImportErrors(const std::vector<CImportError>& errors);
    // Called once per record read, for the progress bar.
    virtual void StepProgress();

private:
    // A display-text command of the key-macro tables, named by its table, its
    // key in the table, the event slot of its macro and its position there.
    struct MacroText {
        int entry;
        int macro;
        int list;
        int command;
        CPrimitiveDisplayText* text;
    };
    std::vector<MacroText> displayTextCommands() const;

    int languageCount() const;
    void writeRecord(CCsvFile* file, const std::string& id, const std::string& hint,
                     const std::function<std::string(int)>& narrow, const std::function<std::u16string(int)>& wide);
    std::string pageName(int number, int language) const;
    std::vector<CPageData*> specialPages() const;
    CPageData* findAnyPage(int number) const;

    BOOL importRecord(const std::vector<std::string>& narrow, const std::vector<std::u16string>& wide, int column,
                      int language);
    BOOL importField(const std::vector<std::string>& narrow, const std::vector<std::u16string>& wide, int column,
                     int language);
    BOOL checkDuplicate(int object, int language);

    PageCmdHost* m_pDoc;
    CMLImp* m_pLanguages;
    std::vector<int> m_imported;
    CString m_strErrorDetail;
    BOOL m_bUnicode = FALSE;
    int m_nMajor = 0;
    int m_nMinor = 0;
    CString m_strErrorKind;
    int m_nErrorPage = 0;
    int m_nErrorObject = 0;
    BOOL m_bKeyboardTranslation;
    BOOL m_bAllLanguages = FALSE;
    BOOL m_bOldFile = FALSE;
    std::vector<CImportError> m_errors;
    // The display-text commands of the document, listed once per import at
    // its first MC record (the import changes their texts, never the list).
    std::optional<std::vector<MacroText>> m_importMacroTexts;
    CStringImportProgressDlg* m_pProgress = nullptr;
    int m_nProgress = 0;
};
