// Splits a Windows-style file path held in a string into its parts.
// Either separator ('\' or '/') is accepted; the attached string is never
// changed and each part is a new string.
#pragma once

#include "mec_export.h"
#include "afx/CString.h"

class MEC_EXPORT CPathStrPart {
public:
    CPathStrPart() = default;
    explicit CPathStrPart(CString* path) : path_(path) {}

    void Attach(CString* path) { path_ = path; }

    // "C:" for a drive letter, "\\server\share" for a network path, else "".
    CString GetDrive() const;
    // The folders after the drive, ending with a separator ("" without any).
    CString GetDirectory() const;
    // Drive and folders, ending with a separator.
    CString GetPath() const;
    // The file name with its extension.
    CString GetName() const;
    // The file name without its extension.
    CString GetTitle() const;
    // The extension with its dot (".dll"), "" when there is none.
    CString GetExt() const;

private:
    const CString& text() const;

    CString* path_ = nullptr;
};
