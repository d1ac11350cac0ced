// One network node row of the node page; the editor creates and owns them.
#pragma once

#include <vector>

#include "afx/CString.h"
#include "win32/types.h"

class MDCNetNodeItem {
public:
    MDCNetNodeItem() = default;
    MDCNetNodeItem(const MDCNetNodeItem& other) = default;
    MDCNetNodeItem& operator=(const MDCNetNodeItem& other) = default;
    virtual ~MDCNetNodeItem() = default;

    BOOL IsRDAPermitted() const { return m_bRDAPermitted; }
    BOOL IsMirNETNode() const { return m_nNodeKind == 1 || m_nNodeKind == 3; }
    BOOL IsPLCNode() const { return m_nNodeKind == 2 || m_nNodeKind == 3; }

    CString m_strDictionary;
    CString m_strBrand;
    CString m_strModel;
    // Low byte: panel-network number; 0x1000 first protocol, 0x2000 second;
    // 0xFFFF neither.
    WORD m_wNetIdAndProtocol = 0;
    WORD m_wPlcNumber = 0;
    BYTE m_bNoPlcNumber = 0;
    BYTE m_bSpare = 0;
    BYTE m_bDictionarySet = 0;
    BYTE m_bRDAPermitted = 1;
    int m_nSpare = 0;
    // 1 panel-network node, 2 controller node, 3 both.
    int m_nNodeKind = 0;
    CString m_strAddress;
};

using MDCNetNodeVector = std::vector<MDCNetNodeItem*>;
