// The card types the programmer library knows, as the card library hands
// them out and prints them.
#pragma once

#include <cstdio>

#include "p32ssfdcapp_export.h"
#include "ssfdc/P32SSFDCLib10.h"

class P32SSFDCAPP_EXPORT CSupportedTypesList : public CSSFDCTypes {
public:
    explicit CSupportedTypesList(const char* text = "");
    ~CSupportedTypesList() override;
    CSupportedTypesList(const CSupportedTypesList&) = default;
    CSupportedTypesList& operator=(const CSupportedTypesList&) = default;

    // "Supported SSFDC types:", a rule, then one line per type.
    void Dump(FILE* file) const;
};
