// A predefined field of the report editor: its name and whether the project
// information table lists it.
#pragma once

#include <memory>
#include <vector>

#include "afx/CString.h"

class CFieldDesc {
public:
    CFieldDesc() = default;
    CFieldDesc(const CString& name, bool included) : m_strName(name), m_bIncluded(included) {}

    CString m_strName;
    bool m_bIncluded = true;
};

// The field container's fields in order; the array owns them.
using CFieldDescArray = std::vector<std::unique_ptr<CFieldDesc>>;
