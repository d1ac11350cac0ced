// One row of tag text as it comes from pasted text or a tag file, indexed by
// the column codes of the tag file formats.
#pragma once

#include <array>
#include <vector>

#include "tagbench_export.h"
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

// What a conversion left out that the user must hear about: the rows whose
// address the controller driver refused. Such a row is not made a tag, since
// any address put in its place would bind the tag to another part of the
// controller than the one its source names.
struct TagConversionReport {
    struct Refused {
        CString tag;
        CString address;
    };
    std::vector<Refused> refused;
};

// The message naming the refused rows (tag and address each, the first few
// of a long list); empty when none was refused.
TAGBENCH_EXPORT CString RefusedAddressMessage(const TagConversionReport& report);
