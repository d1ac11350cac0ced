// The panel setup: model and memory, setup switches as yes and no symbols,
// formats, time-outs and the network settings of the project's panel.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTablePanelSetup : public CRpTable {
    DECLARE_SERIAL(CTablePanelSetup)

public:
    static constexpr int kKind = 8;
    static constexpr BYTE kDefaultYesStyle = 0;
    static constexpr BYTE kDefaultNoStyle = 2;
    // Templates before this version keep no symbol styles.
    static constexpr int kStylesVersion = 50;

    CTablePanelSetup();
    void Serialize(CArchive& ar) override;
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    UINT GetSymbolBitmap(bool value) const;

    BYTE m_nYesSymbolStyle = kDefaultYesStyle;
    BYTE m_nNoSymbolStyle = kDefaultNoStyle;

private:
    void writeRows(CProject& project);
    int takeRow();
    void header(const char* text);
    void header(UINT label);
    int valueRow(UINT label);
    void textRow(UINT label, const CString& value);
    void symbolRow(UINT label, bool value);
    // A setting whose text is exactly "Disabled" shows the no symbol.
    void settingRow(UINT label, const CString& value);

    bool m_bRowOneTaken = false;
};

// A setting printed as the no symbol: exactly the reader's "Disabled".
REPORTTABLES_EXPORT bool IsDisabledSetting(const CString& text);

// "B/W", "16", "256" or the high colour text for the panel's colour code.
CString PanelColoursText(int code);
