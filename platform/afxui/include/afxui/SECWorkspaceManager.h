// The docking frame's workspace manager: a command target that the frame
// asks for every command, with the registry key under which workspace
// layouts belong.
#pragma once

#include "afxui/CCmdTarget.h"
#include "afx/CString.h"

class SECWorkspaceManager : public CCmdTarget {
public:
    explicit SECWorkspaceManager(LPCSTR registryKey) : m_strRegistryKey(registryKey) {}
    const CString& GetRegistryKey() const { return m_strRegistryKey; }

private:
    CString m_strRegistryKey;
};
