// The library joins the resource chain while it is loaded, so its dialog
// templates are found through the host.
#include "TrendsModule.h"

#include <cstdio>

#include "afxui/ResourceChain.h"
#include "afxui/afxwin.h"
#include "objbase/ModuleStrings.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace trends {

CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

std::string ControlText(const CWnd* parent, int id) {
    CString text;
    if (parent) parent->GetDlgItemText(id, text);
    return text.GetString();
}

int ShowOwnMessage(CWnd* owner, const std::string& text, UINT type) {
    return ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), nullptr, type);
}

}  // namespace trends
