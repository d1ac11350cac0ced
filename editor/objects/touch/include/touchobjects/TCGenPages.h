// The General pages of the seven button-like touch cells: the style and
// what the cell does (the key or character it sends, the push action, the
// controller references, the states and their colours, or for the generic
// button a key, a character or a macro of its own).
#pragma once

#include <memory>

#include "pavimotouchobjects_export.h"
#include "mdutil/CCoolControls.h"
#include "objbase/PagePickers.h"
#include "touchobjects/TCPps.h"

class CAsciiTouchCellData;
class CFuncTouchCellData;
class CIllumTouchCellData;
class CLightTouchCellData;
class CMacroKeyData;
class CMacroKeyDataVector;
class COldTouchCellData;
class CPushTouchCellData;
class CRefField;
class CSwitchTouchCellData;

// Usage bits of the field dialog's field-kind flags that the reference
// pages set or clear: a written reference (21) and a push button's (28).
inline constexpr DWORD kFieldUsageWritten = 0x00200000;
inline constexpr DWORD kFieldUsagePushButton = 0x10000000;
// The key selection remembers the last key editor-wide; an ASCII key's
// character is remembered with this marker.
inline constexpr WORD kCharacterKeyMarker = 0x100;

namespace touch {

// The address text a reference edit shows.
PAVIMOTOUCHOBJECTS_EXPORT std::string ReferenceText(CRefField& reference);
// Runs the controller's address dialog on the reference with the usage
// bits set (the others cleared of kFieldUsageWritten); true when confirmed.
PAVIMOTOUCHOBJECTS_EXPORT bool BrowseReference(CWnd* page, CRefField& reference, DWORD usageBits);
// The key last chosen in a key selection or typed as an ASCII key.
PAVIMOTOUCHOBJECTS_EXPORT WORD& LastSelectedKey();
// Runs the panel key selection from the code (33 for 0); the chosen key
// on OK, -1 otherwise. The key the dialog showed last is remembered.
int SelectPanelKey(CWnd* page, WORD code);
// Replaces the label by one plain text.
void SetLabel(CTouchCellData& data, const std::string& text);

}  // namespace touch

class CTCPanelKeyGenPpg : public CTCGenPpg {
public:
    explicit CTCPanelKeyGenPpg(CFuncTouchCellData* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnSelectKey();
    DECLARE_MESSAGE_MAP()

private:
    CFuncTouchCellData* m_pKey;
};

class CTCAsciiKeyGenPpg : public CTCGenPpg {
public:
    explicit CTCAsciiKeyGenPpg(CAsciiTouchCellData* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnCharacterChanged();
    DECLARE_MESSAGE_MAP()

private:
    CAsciiTouchCellData* m_pKey;
    bool m_bInitialised = false;
};

// The push button's page; the illuminated button's adds a light.
class CTCPushBtnGenPpg : public CTCGenPpg {
public:
    explicit CTCPushBtnGenPpg(CPushTouchCellData* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnAction(UINT id);
    void OnCyclicRefresh();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

protected:
    CTCPushBtnGenPpg(CTouchCellData* data, UINT templateId, CRefField* reference, DWORD usage);
    // The push action lives at an odd offset of the packed record: it is
    // read and written by value.
    virtual WORD Action() const;
    virtual void StoreAction(WORD action);
    // Shows the references' texts.
    virtual void ShowReferences();
    void ShowAction();

    CRefField* m_pReference;
    DWORD m_dwUsage;
};

class CTCIllumBtnGenPpg : public CTCPushBtnGenPpg {
public:
    explicit CTCIllumBtnGenPpg(CIllumTouchCellData* data);
    ~CTCIllumBtnGenPpg() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnBrowseLight();
    WORD Action() const override;
    void StoreAction(WORD action) override;
    void ShowReferences() override;
    void OnLightOn(NMHDR* header, LRESULT* result);
    void OnLightOff(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CIllumTouchCellData* m_pIllum;
    CColourPicker m_on, m_off;
    PickerColours m_colours;
};

// The indicator light's and the selector switch's page: 2 to 4 states,
// a tab and a colour per state.
class CTCStatesGenPpg : public CTCGenPpg {
public:
    BOOL OnInitDialog() override;
    void OnStateTab(NMHDR* header, LRESULT* result);
    void OnStateColour(NMHDR* header, LRESULT* result);
    void OnStatesChanged();
    int SelectedState() const { return m_nState; }
    DECLARE_MESSAGE_MAP()

protected:
    CTCStatesGenPpg(CTouchCellData* data, UINT templateId, UINT bitmap);
    virtual WORD StateColour(int state) const = 0;
    virtual void StoreStateColour(int state, WORD colour) = 0;
    virtual int StateCount() const = 0;
    virtual void StoreStateCount(int count) = 0;
    // The count typed, as the kind takes it (the edit then shows it).
    virtual int TakeTypedCount(int typed) = 0;
    virtual void ShowState(int state);
    void SetStates(int count);

    CTabCtrl m_tabs;
    CColourPicker m_colour;
    PickerColours m_colours;
    int m_nState = 0;
    bool m_bInitialised = false;
    bool m_bBusy = false;
};

class CTCLightGenPpg : public CTCStatesGenPpg {
public:
    explicit CTCLightGenPpg(CLightTouchCellData* data);
    ~CTCLightGenPpg() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

protected:
    int StateCount() const override;
    void StoreStateCount(int count) override;
    int TakeTypedCount(int typed) override;
    WORD StateColour(int state) const override;
    void StoreStateColour(int state, WORD colour) override;

private:
    bool ReferenceIsBit();
    CLightTouchCellData* m_pLight;
};

class CTCSwitchGenPpg : public CTCStatesGenPpg {
public:
    explicit CTCSwitchGenPpg(CSwitchTouchCellData* data);
    ~CTCSwitchGenPpg() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnBrowse();
    void OnCyclicRefresh();
    DECLARE_MESSAGE_MAP()

protected:
    int StateCount() const override;
    void StoreStateCount(int count) override;
    int TakeTypedCount(int typed) override;
    WORD StateColour(int state) const override;
    void StoreStateColour(int state, WORD colour) override;
    void ShowState(int state) override;
    void AfterStyleChange() override;

private:
    void EnablePicker();
    CSwitchTouchCellData* m_pSwitch;
};

class CTCGenericBtnGenPpg : public CTCGenPpg {
public:
    explicit CTCGenericBtnGenPpg(COldTouchCellData* data);
    ~CTCGenericBtnGenPpg() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnCancel() override {}
    void OnPanelKey();
    void OnAsciiKey();
    void OnMacroKind();
    void OnCharacterChanged();
    void OnSelectKey();
    void OnEditMacro();
    void OnEnableIndicator();
    void OnBrowseIndicator();
    // The macro key code of the macro not yet handed to the page's list
    // (bit 0x200 set), 0 for none.
    WORD PrivateKeyCode() const { return m_wPrivateCode; }
    // Styles whose looks show the indicator lamp.
    static bool StyleHasIndicator(int style);
    DECLARE_MESSAGE_MAP()

protected:
    void BeforeStyleChange(int style) override;
    void AfterStyleChange() override;
    int ShownStyle(int style) const override;
    // The indicator's tooltip is empty while the indicator is off.
    CString TooltipOf(UINT control) override;

private:
    void ShowKindControls(int kind);
    void ShowIndicatorControls();
    // A new user key code of the page's list for the private macro; false
    // (with the message) when the page has no key left.
    bool AllocatePrivateKey();
    void HandPrivateMacroToPage();
    CMacroKeyDataVector* PageKeyList() const;

    COldTouchCellData* m_pButton;
    std::vector<std::unique_ptr<CMacroKeyData>> m_privateMacros;
    WORD m_wPrivateCode = 0;
    bool m_bInitialised = false;
};
