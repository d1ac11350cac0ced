// The little of a file-system helper class that the report editor asks of a
// path: its file-name part and the time of the file.
#pragma once
#include <ctime>
#include "reportshell_export.h"
#include "afx/CString.h"

class REPORTSHELL_EXPORT SECFileSystem {
public:
    virtual ~SECFileSystem() = default;
    // The part after the last separator (either kind), extension kept.
    static CString GetFileName(const CString& path);
    // The file's birth time where the file system records one, else the
    // time it was last written; false when the file cannot be read.
    static bool GetFileTime(const CString& path, std::time_t& time);
};
