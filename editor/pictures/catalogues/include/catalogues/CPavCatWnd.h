// The editor's catalogue window: the base of the graphics-library and the
// stock-object windows. It knows the folder of its manager's catalogues,
// names the file of a catalogue that has none yet, and answers the paste
// and rename commands of the catalogue library.
#pragma once

#include "pavimocatalogues_export.h"
#include "mcat/CCatWnd.h"

class CGraphLibCatMgr;

class PAVIMOCATALOGUES_EXPORT CPavCatWnd : public CCatWnd {
public:
    void SetFolder(const CString& folder) { m_strFolder = folder; }
    const CString& GetFolder() const { return m_strFolder; }

    // Asks for the file of a new catalogue; its data folder is made and its
    // title set. 0 when named, -1 when cancelled.
    int AskNewCatalogueFile(CCatalogue* catalogue);

    // The paste update (normal, or the library's query), the rename update.
    void UpdateUI(UINT id, CCmdUI* cmdUI) override;

protected:
    // The first step of every paste and import: the open catalogue gets a
    // file when it has none. FALSE when the user cancels.
    BOOL EnsureCatalogueFile();
    // Inserts the object (taken over) at the index and stores the catalogue:
    // a failed store is undone and told (once until BeginCommand). With
    // undoPoint the state before is kept first.
    BOOL InsertAndSave(CCatalogueOb* object, int index, bool undoPoint);
    // A paste or an import starts: its first refused store will be told.
    void BeginCommand() { m_bSaveRefusalTold = false; }
    // Copies the selected object's data file to a path the user chooses,
    // never over an existing file.
    BOOL ExportSelected(LPCSTR defaultExtension, LPCSTR filter);
    CGraphLibCatMgr* GetPavManager() const;
    // The message of the editor's string table in a message box.
    static void ShowMessage(UINT id);

    CString m_strFolder;
    bool m_bSaveRefusalTold = false;
};
