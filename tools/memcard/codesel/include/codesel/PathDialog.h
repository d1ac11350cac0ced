// CPathDialog: the folder browser with which the code-selection window
// chooses its code folder: a folder tree, an edit box in which a path can be
// typed and that follows the selected folder, a check of the typed path when
// OK is pressed and the offer to create a folder that does not exist yet,
// with every missing parent.
//
// Paths are absolute: "/" is the root; an empty path, a path ending in "/"
// (other than the root) and two "/" in a row are invalid.
#pragma once

#include "p32codesel_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class CWnd;

// 0 accepted, -1 the user declined to create it, 1 invalid, 2 cannot be created.
P32CODESEL_EXPORT int ValidateFolder(const char* path);
// 0 good, 1 invalid, 2 missing (check only: never) or not creatable.
P32CODESEL_EXPORT int CheckFolderPath(const char* path, bool checkOnly);
P32CODESEL_EXPORT bool IsValidFolderName(const char* name);

class P32CODESEL_EXPORT CPathDialog {
public:
    CPathDialog(const char* caption, const char* instruction, const char* initialFolder, CWnd* owner);
    virtual ~CPathDialog() = default;
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    // IDOK when a path was accepted, -1 otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_chosen; }

private:
    friend class CPathDialogSub;
    const char* m_caption;
    const char* m_instruction;
    const char* m_initial;
    CWnd* m_owner;
    CString m_chosen;
    bool m_accepted = false;
};
