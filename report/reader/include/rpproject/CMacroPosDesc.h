// The controller variables of a project with the places that use them, as the
// report's cross-reference table lists them.
#pragma once

#include "rpproject_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/TypedArrays.h"

// Position codes from here on name the global users of a variable; smaller
// values are page numbers.
enum eCROSSREFERENCEPOSITION : unsigned {
    XREF_ALARMS = 0x10000,
    XREF_RDA = 0x10001,
    XREF_TRANSFER_JOBS = 0x10002,
    XREF_TREND_BUFFERS = 0x10003,
    XREF_KEY_MACROS = 0x10004,
};

// One variable and its positions, each at most once, in order of arrival.
class CMacroPosDesc : public CObject {
public:
    CString name;
    CStringArray positions;
};

// The variables in order of first arrival. The descriptors belong to the
// array's user, who deletes them after the report run.
class RPPROJECT_EXPORT CMacroPosDescArray : public CObArray {
public:
    CMacroPosDescArray() = default;
    void AddMacroDesc(CString name, CString position);
    void AddMacroDesc(CString name, unsigned int position);
    // Fills `lines` with a page line and a global line per variable (each only
    // when it has items); the lines held before are deleted. Answers the
    // number of variables.
    int CompactData(CObArray* lines, CString label);
};

// One line of the cross-reference list: a variable and its text.
class CVarPagesList : public CObject {
public:
    CString name;
    CString text;
    CUIntArray pages;
};
