// The version of a panel code file, read from its file name
// ("firm05-310a00-07.bin": firmware type 5, version 3, subversion 10, mark
// 'a', build 0, compatibility 7) and printed as "05/310a-07".
#pragma once

#include "p32ssfdcapp_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32/types.h"

class P32SSFDCAPP_EXPORT CCodeFileDesc : public CObject {
public:
    CCodeFileDesc();
    CCodeFileDesc(const CCodeFileDesc& other);
    explicit CCodeFileDesc(const char* text);
    CCodeFileDesc& operator=(const CCodeFileDesc& other);
    ~CCodeFileDesc() override;

    void SetFrom(int build, int compatibility, signed char mark, int version, int subversion, int firmwareType);
    // The five numbers and the mark.
    bool operator==(const CCodeFileDesc& other) const;
    // Version, subversion, mark, then build; type and compatibility take no part.
    bool operator>(const CCodeFileDesc& other) const;

    CString m_versionText;
    int m_build = 0;          // 0 = none
    int m_compatibility = 0;
    signed char m_mark = ' ';
    int m_subversion = 0;
    int m_version = 0;
    int m_firmwareType = 0;
    CString m_source;

private:
    void buildVersionText();
};
