// "Connect/Create Tag Database": shown when the project's tag database is
// not found, when the tags of an older project move into a new database, or
// when compatible tags are imported. The user locates an existing file or
// has a new one made from the template and filled with the project's tags.
#pragma once

#include <functional>
#include <string>

#include "pavimotext_export.h"
#include "afxui/afxwin.h"

class PAVIMOTEXT_EXPORT CTagDbConnectDlg : public CDialog {
public:
    enum Choice { kLocate = 0, kCreate = 1 };
    // Which of the project's tags fill a new database.
    enum class ExportKind { MissingDatabase, CompatibleTags, OlderProject };

    // What the dialog asks of the project manager.
    struct Services {
        std::string projectFolder;   // where a name without folder goes
        std::string templatePath;    // the empty tag database to copy
        // Fills the new database with the project's tags; false on failure.
        std::function<bool(const std::string& path, ExportKind kind)> exportTags;
        // Asks the name of a new database; empty when cancelled.
        std::function<std::string()> askNewName;
    };

    CTagDbConnectDlg(const std::string& fileName, bool databaseMissing, Services services, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    bool m_bCompatibleTags = false;  // set by the caller before DoModal
    std::string m_strFileName;       // the chosen file after OK
    int m_nChoice = kCreate;

protected:
    void OnBrowse();

private:
    // The typed name with ".mdb" (unless it ends so in any case), in the
    // project's folder when it names none.
    std::string targetName() const;
    bool createDatabase(const std::string& path);
    void updateOk();
    void showMessage(const std::string& text);

    bool databaseMissing_;
    Services services_;
    DECLARE_MESSAGE_MAP()
};
