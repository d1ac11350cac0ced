// One row of tag text as it comes from pasted text or a tag file, indexed by
// the column codes of the tag file formats.
#pragma once

#include <array>

#include "afx/CString.h"

enum TagColumn { kTagGroup = 0, kTagName = 1, kTagAddress = 2, kTagFormat = 3, kTagComment = 4, kTagSkip = 5 };

class CTagStrings {
public:
    CString& operator[](int column) { return m_fields.at(static_cast<size_t>(column)); }
    const CString& operator[](int column) const { return m_fields.at(static_cast<size_t>(column)); }
    void Clear() {
        for (CString& field : m_fields) field.Empty();
    }

private:
    std::array<CString, 5> m_fields;
};

// What a conversion changed that the user must hear about: addresses the
// driver refused and replaced with its own text.
struct TagConversionReport {
    int replaced = 0;
    CString firstReplacedTag;
};
