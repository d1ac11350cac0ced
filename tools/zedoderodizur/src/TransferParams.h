// The transfer parameters of a command for a firmware family, and the
// program-wide table of them keyed by (command, family).
#pragma once

#include <map>

#include "win32/types.h"

struct TransferParams {
    BYTE fileKind = 0;
    BYTE headerFlag = 0;
    BYTE bankType = 0;
    BYTE bankSubtype = 0;
    BYTE variant = 0;
    BYTE variantArg = 0;
    DWORD windowSize = 0;
    DWORD blockSize = 0;
};

class CAddressKey {
public:
    CAddressKey(int command, int family) : m_command(command), m_family(family) {}
    virtual ~CAddressKey() = default;
    int command() const { return m_command; }
    int family() const { return m_family; }
    bool operator<(const CAddressKey& other) const {
        return m_command != other.m_command ? m_command < other.m_command : m_family < other.m_family;
    }

private:
    int m_command;
    int m_family;
};

// Fills the table from the built-in rows (again: the rows replace what it held).
void FillTransferParamsTable();
const std::map<CAddressKey, TransferParams>& TransferParamsTable();
// Copies the row of the key and returns 1; 0 when the table has no such key.
int LookupTransferParams(const CAddressKey& key, TransferParams& params);
