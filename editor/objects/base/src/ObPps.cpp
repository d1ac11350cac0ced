#include "objbase/ObPps.h"

#include "afxui/ResourceChain.h"
#include "controls/CProjLangSelectedMsg.h"
#include "fieldsheet/PavMsg.h"
#include "objbase/ModuleStrings.h"
#include "modelservices/LanguageHost.h"
#include "pageview/commands/LayerCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "kernel/objects/PavOb.h"
#include "objbase/resource.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

// Help topics of the kinds are numbered from here by their tool command.
constexpr DWORD kKindHelpBase = 0x10000;
constexpr UINT kHelpContextCommand = 15;

CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

// Message-text fields show long texts: their preview may go above the
// sheet or move the sheet aside when it does not fit on its left.
bool IsMessageTextField(const CObDataChunk* data) {
    return IsChunkOfClass(data, "CMsgTextField") || IsChunkOfClass(data, "CTTFMsgTextField");
}

}  // namespace

static_assert(kObFieldChanged == fieldsheet::kFieldChanged, "pages and sheets share one change notice");

IMPLEMENT_DYNAMIC(CObPps, CPropertySheetExt)

BEGIN_MESSAGE_MAP(CObPps, CPropertySheetExt)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
END_MESSAGE_MAP()

CObPps::CObPps(CPavOb* object, CObDataChunk* data, CWnd* parent)
    : CPropertySheetExt(OwnString(IDS_OB_PROPERTIES).GetString(), parent), m_pData(data), m_pObject(object) {}

CObPps::~CObPps() {
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->DestroyWindow();
}

INT_PTR CObPps::DoModal() {
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    return CPropertySheetExt::DoModal();
}

BOOL CObPps::OnInitDialog() {
    m_nLanguage = model::CurrentLanguageGlobals().current;
    const BOOL result = CPropertySheetExt::OnInitDialog();
    if (m_pObject) {
        m_pPreview = std::make_unique<CObPreviewWnd>(m_pObject);
        if (m_pPreview->Create(this)) {
            CRect sheet;
            GetWindowRect(&sheet);
            if (IsMessageTextField(m_pData)) m_pPreview->PlaceBesideSheet(sheet);
            else m_pPreview->PlaceLeftOnScreen(sheet);
            m_pObject->AttachPreview(m_pPreview.get());
        }
    }
    OnDataChanged();
    CString caption;
    GetCaption(&caption);
    SetWindowText(caption.GetString());
    return result;
}

UINT CObPps::GetHelpId() const {
    if (m_pObject && m_pObject->GetKind()) return m_pObject->GetKind();
    const ObjectKind* kind = m_pData ? FindKindOfChunk(*m_pData) : nullptr;
    return kind ? kind->tool : 0;
}

void CObPps::GetCaption(CString* out) const {
    if (!out) return;
    out->Empty();
    const UINT id = GetHelpId();
    char buffer[256] = {};
    if (id >= 1 && AfxLoadString(id, buffer, sizeof buffer)) {
        *out = buffer;
        const int newline = out->Find('\n');
        if (newline >= 0) *out = out->Mid(newline + 1);
    }
    *out += OwnString(IDS_OB_PROPERTIES_SUFFIX);
}

void CObPps::OnHelp() {
    const UINT id = GetHelpId();
    if (id < 1) return;
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kKindHelpBase + id, kHelpContextCommand);
}

LRESULT CObPps::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

void CObPps::OnChangeNotice(NMHDR*, LRESULT* result) {
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->RefreshFromObject();
    OnDataChanged();
    if (result) *result = 0;
}

void CObPps::OnClose() {
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->DestroyWindow();
    m_pPreview.reset();
    Default();
}

LRESULT CObPps::OnLanguageSelected(WPARAM, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected) return 0;
    m_nLanguage = selected->m_nLanguage;
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->SetLanguage(m_nLanguage);
    return 0;
}

BOOL CObPps::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == kObFieldChanged) {
        OnChangeNotice(header, result);
        return TRUE;
    }
    return CPropertySheetExt::OnNotify(wParam, lParam, result);
}

void NotifyObSheet(CWnd* page) {
    CWnd* sheet = page ? page->GetParent() : nullptr;
    if (!sheet) return;
    CFieldChangedMsg notice(0);
    notice.SendNotify(page->GetSafeHwnd(), sheet->GetSafeHwnd());
}
