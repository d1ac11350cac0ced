// A sequence of pointers to multi-language strings (null entries allowed).
// Copies share the strings: the vector owns none of them until deleteAll is
// called by whoever does own them.
#pragma once

#include <vector>

#include "pavutil2mfc_export.h"

class CLightMLStringBasic;

class PAVUTIL2MFC_EXPORT CMLStringVector : public std::vector<CLightMLStringBasic*> {
public:
    CMLStringVector();
    CMLStringVector(const CMLStringVector& other);
    ~CMLStringVector();
    CMLStringVector& operator=(const CMLStringVector& other);

    // Forgets the current pointers and fills the vector with new deep copies
    // of other's strings (null entries stay null).
    void copy(const CMLStringVector* other);
    // Deletes every string pointed to, then empties the vector.
    void deleteAll();
};
