// A drop-down list of file filters that tells its receiver of a change of
// selection (1001) with the chosen entry's item data.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CWndSocket.h"

struct NMFILTERCOMBO {
    NMHDR hdr;
    DWORD_PTR data;  // item data of the selected entry
};

class MEC_EXPORT CFileFilterCombo : public CComboBox, public CWndSocket {
    DECLARE_DYNAMIC(CFileFilterCombo)

public:
    CFileFilterCombo() { CWndSocket::Attach(this); }

protected:
    void OnSelChange();

    DECLARE_MESSAGE_MAP()
};
