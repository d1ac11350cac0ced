// The base of every page of the panel setup sheet: one life cycle (fill when
// next shown after a change, store at OK, react to the sheet's notices) and
// the routines that set a control from a capability key of the current
// panel model file. A key is absent, a plain number, a single item
// ("text;number") or a list of items separated by '|' with an optional
// ":default" at its end; the same four forms decide everywhere whether a
// control is enabled, shown, fixed or offered as a choice.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimopanelsetup_export.h"
#include "afxui/afxwin.h"
#include "mec/CPropertySheetExt.h"

namespace setup {

class CPanelSetupDlg;

// One item of a model-file list: its text (at most 255 bytes) and number.
struct StringDword {
    std::string text;
    LONG number = 0;
};

// The items of a list value; an item without ';' is its text with number 0.
class PAVIMOPANELSETUP_EXPORT CStringDwordArray {
public:
    // Parses the value and returns its default index (0 without ":").
    int Parse(const std::string& value);
    const std::vector<StringDword>& Items() const { return items_; }
    int GetSize() const { return static_cast<int>(items_.size()); }

private:
    std::vector<StringDword> items_;
};

// Blanks and then double quotes trimmed at both ends; "\n" and "\t" written
// as backslash sequences become a line break and a tab.
PAVIMOPANELSETUP_EXPORT std::string NormalizeModelText(const std::string& text);

// The items "text;number" of a combo of a dialog template become "text"
// with the number as item data, in their order.
void ConvertComboItems(HWND combo);

// A combo box that shows a fixed value as plain text: while it is disabled
// a static companion over its rectangle shows its text instead.
class CStaticComboBox : public CComboBox {
public:
    CStaticComboBox() = default;
    ~CStaticComboBox() override;
    virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND Companion() const { return companion_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateCompanion(HWND parent);
    void FollowEnabledState(BOOL enabled);

    HWND companion_ = nullptr;
};

class PAVIMOPANELSETUP_EXPORT CPanelSetupPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CPanelSetupPpg)

public:
    explicit CPanelSetupPpg(UINT templateId);

    virtual void LoadPage() = 0;
    virtual BOOL StorePage() = 0;
    virtual void OnSetupChanged(int code) {}

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void MarkForReload() { m_bReload = TRUE; }
    BOOL NeedsReload() const { return m_bReload; }
    void SetPendingNotice(int code) { m_nPendingCode = code; }
    void SetSetupSheet(CPanelSetupDlg* sheet) { m_pSetupSheet = sheet; }
    CPanelSetupDlg* SetupSheet() const { return m_pSetupSheet; }

    // The control routines; `version` is the firmware version of the lookup
    // or one of the fixed sections of the model file.
    void EnableByKey(int version, UINT id, const char* key);
    void ShowByKey(int version, UINT id, const char* key);
    void EnableOrUncheckByKey(int version, UINT id, const char* key);
    void CheckBoxFromKey(int version, UINT id, const char* key, int state);
    // Returns the list's default index (0 without one).
    int FillComboFromList(int version, UINT id, const char* key);
    void SetupComboFromKey(int version, UINT id, const char* key, int data);

protected:
    BOOL m_bReload = TRUE;
    int m_nPendingCode = 0;
    CPanelSetupDlg* m_pSetupSheet = nullptr;

    // The raw value of a key of the current model file; none when no file is
    // current or the key is absent.
    static std::optional<std::string> KeyValue(int version, const char* key);
    static bool OnGenericModel();
    static LONG IntegerValue(const std::string& value);
    // The model's trend buffer memory ("MemoryForTrends") in KB, 0 without
    // a model file; and the memory the trend buffers take for a chosen
    // size, where 0 chooses that default.
    static LONG TrendDefaultKb();
    static LONG TrendKbInUse(LONG chosenKb) { return chosenKb != 0 ? chosenKb : TrendDefaultKb(); }
    void SelectByData(HWND combo, LONG data, bool firstWhenNone);
};

}  // namespace setup
