#pragma once

#include <functional>
#include <memory>

#include "pavimomacrodlg_export.h"
#include "afxui/CDialog.h"
#include "controls/CGfxOutBarCtrl.h"

class CMacroKeyDataVector;

// Help context of "Configure Keys": 0x10000 + 33271.
#define CONFIGURE_KEYS_HELP_CONTEXT 98807

// Dialog template 628 "Configure Macro Keys": the panel keys without a key
// macro in the list ("Available Keys", in three folders) and those with
// one ("Configured Keys"). A double click adds a key (an empty key macro),
// Delete removes one with its macros. The list changes while the dialog
// runs; the caller gives it a copy.
class PAVIMOMACRODLG_EXPORT CMacroDlgConfigureKeys : public CDialog {
public:
    CMacroDlgConfigureKeys(CMacroKeyDataVector* list, int context, CWnd* parent);

    CGfxOutBarCtrl m_availableBar;
    CGfxOutBarCtrl m_configuredBar;
    HIMAGELIST m_largeImages = nullptr;
    HIMAGELIST m_smallImages = nullptr;
    CMacroKeyDataVector* m_pKeyList = nullptr;
    int m_nContext = 0;

    ~CMacroDlgConfigureKeys() override;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnBarNotify(WPARAM request, LPARAM info);
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);

private:
    void FillAvailable();
    void FillConfigured();
    void AddKey(int index);
    void DeleteKey(int index);

    DECLARE_MESSAGE_MAP()
};

namespace macrodlg {

// The project tree's "Configure Keys": runs the dialog on a copy of the
// document's list (context 0) and, on OK, hands the copy to `apply` (the
// document's undoable replacement of its list). Cancel leaves the list as
// it was. TRUE on OK.
PAVIMOMACRODLG_EXPORT BOOL ConfigureKeysOnCopy(const CMacroKeyDataVector& documentList, CWnd* parent,
                                               const std::function<void(std::unique_ptr<CMacroKeyDataVector>)>& apply);

}  // namespace macrodlg
