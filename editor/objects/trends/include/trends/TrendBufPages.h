// The child sheet of the trend buffer dialog and its two pages: "General"
// (page binding, size, sampled value, scaling) and "Sampling" (when samples
// are taken, when sampling stops, when the buffer is cleared). Both write
// every change straight into the buffer shown; names of panel variables
// chosen here are counted in the dialog's own variable list.
#pragma once

#include <cstddef>
#include <string>

#include "afxui/afxwin.h"
#include "mec/CPropertySheetExt.h"

class CInternalVarList;
class CPageVector;
class CTrendBufferData;
class CTrendBufferVector;

// The WM_NOTIFY code with which a page tells the dialog of a change of the
// page binding (control 1330) or of the sampled value (control 1344).
inline constexpr UINT kTrendBufferChanged = 32969;

// What the pages share with their dialog.
struct TrendBufferPageContext {
    CTrendBufferVector* buffers = nullptr;  // the working list
    CInternalVarList* documentVariables = nullptr;
    CInternalVarList* dialogVariables = nullptr;
    const CPageVector* pages = nullptr;
    int currentPage = 1;
};

class CTrendBufPpgGen : public CPropertyPage {
    DECLARE_DYNAMIC(CTrendBufPpgGen)

public:
    explicit CTrendBufPpgGen(const TrendBufferPageContext& context);

    void SetTrendBuffer(CTrendBufferData* buffer);
    void EnablePage(BOOL enable);
    // 1 unless a variable use cannot be counted.
    BOOL ApplyPage();
    BOOL OnInitDialog() override;

private:
    void FillPage();
    void ShowPageBinding();
    void ShowReferenceChoice(bool controller);
    void ShowBytesPerSample();
    void EnableConfigOk(BOOL empty);
    bool MayBindTo(int pageNumber) const;
    void BindTo(int pageNumber);
    void NotifyTrendBufferChange(UINT control);
    std::string AddressText();
    bool Exists() const { return m_bCreated; }

    void OnAllPages();
    void OnCurrentPage();
    void OnOnPage();
    void OnPageChosen();
    void OnSamplesChanged();
    void OnScalingChanged();
    void OnPlc();
    void OnVariable();
    void OnBrowse();
    void OnVariableSelected();
    void OnVariableEdited();
    void OnVariableLeft();
    void OnToolTipText(NMHDR* header, LRESULT* result);

    TrendBufferPageContext m_context;
    CTrendBufferData* m_pBuffer = nullptr;
    bool m_bBusy = false;
    bool m_bCreated = false;

    DECLARE_MESSAGE_MAP()
};

class CTrendBufPpgSmpl : public CPropertyPage {
    DECLARE_DYNAMIC(CTrendBufPpgSmpl)

public:
    explicit CTrendBufPpgSmpl(const TrendBufferPageContext& context);

    void SetTrendBuffer(CTrendBufferData* buffer);
    void EnablePage(BOOL enable);
    BOOL ApplyPage();
    BOOL OnInitDialog() override;

private:
    // One of the three references of the page: trigger, enable, clear.
    struct Reference {
        UINT plcButton, variableButton, edit, browse, combo;
        WORD plcFlag;
        std::size_t nameSlot;
        int refSlot;
    };
    void FillPage();
    void FillReference(const Reference& reference, bool active);
    void ShowReference(const Reference& reference, bool controller);
    void EnableReference(const Reference& reference, bool enable);
    void ClearReference(const Reference& reference);
    void OnReferenceKind(const Reference& reference, bool controller);
    void OnBrowseReference(const Reference& reference);
    BOOL ApplyReference(const Reference& reference, bool used);
    bool Exists() const { return m_bCreated; }

    void OnOnPlc();
    void OnCyclic();
    void OnOnEvent();
    void OnPeriodChanged();
    void OnEventPlc() { OnReferenceKind(kEvent, true); }
    void OnEventVariable() { OnReferenceKind(kEvent, false); }
    void OnGatePlc() { OnReferenceKind(kGate, true); }
    void OnGateVariable() { OnReferenceKind(kGate, false); }
    void OnClearPlc() { OnReferenceKind(kClear, true); }
    void OnClearVariable() { OnReferenceKind(kClear, false); }
    void OnEventBrowse() { OnBrowseReference(kEvent); }
    void OnGateBrowse() { OnBrowseReference(kGate); }
    void OnClearBrowse() { OnBrowseReference(kClear); }
    void OnGated();
    void OnStopWhenFull();
    void OnClearMode(int mode);
    void OnNoClear() { OnClearMode(0x00); }
    void OnClearAtStartup() { OnClearMode(0x10); }
    void OnClearWhenFull() { OnClearMode(0x20); }
    void OnClearOnVariable() { OnClearMode(0x30); }
    void ToolTipOf(const Reference& reference, NMHDR* header, LRESULT* result);
    void OnEventTip(NMHDR* header, LRESULT* result) { ToolTipOf(kEvent, header, result); }
    void OnGateTip(NMHDR* header, LRESULT* result) { ToolTipOf(kGate, header, result); }
    void OnClearTip(NMHDR* header, LRESULT* result) { ToolTipOf(kClear, header, result); }

    static const Reference kEvent, kGate, kClear;

    TrendBufferPageContext m_context;
    bool m_bCreated = false;
    CTrendBufferData* m_pBuffer = nullptr;
    bool m_bBusy = false;

    DECLARE_MESSAGE_MAP()
};

class CTrendBufPps : public CPropertySheetExt {
    DECLARE_DYNAMIC(CTrendBufPps)

public:
    CTrendBufPps(CTrendBufPpgGen* general, CTrendBufPpgSmpl* sampling);

    void SetTrendBuffer(CTrendBufferData* buffer);
    void EnablePages(BOOL enable);
    // 1 when the General page and then the Sampling page applied their edits.
    BOOL ApplyPages();

private:
    CTrendBufPpgSmpl* m_pSampling;
    CTrendBufPpgGen* m_pGeneral;
};

// Fills a variable combo: the document's names, then the dialog's own; the
// entry of `name` selected or, without one, the name in the edit part.
void FillInternalVarCombo(CWnd* combo, const std::string& name, const CInternalVarList* documentVariables,
                          const CInternalVarList* dialogVariables);
