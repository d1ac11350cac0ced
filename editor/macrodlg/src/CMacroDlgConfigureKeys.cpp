#include "macrodlg/CMacroDlgConfigureKeys.h"

#include "macrodlg/MacroEditorIds.h"
#include "afxui/CPropertySheet.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "model/project/ModelStrings.h"
#include "model/macros/KeyConfiguration.h"
#include "model/macros/MacroKeyDataVector.h"
#include "win32/module.h"

namespace {

constexpr UINT kNumbersFolder = 59514;
constexpr UINT kSymbolsFolder = 59515;
constexpr UINT kConfiguredFolder = 59516;
constexpr UINT kHelpCommand = 15;
const int kModuleAnchor = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CMacroDlgConfigureKeys, CDialog)
    ON_MESSAGE(WM_OUTBAR_NOTIFY, OnBarNotify)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CMacroDlgConfigureKeys::CMacroDlgConfigureKeys(CMacroKeyDataVector* list, int context, CWnd* parent)
    : CDialog(IDD_CONFIGURE_KEYS, parent), m_pKeyList(list), m_nContext(context) {}

CMacroDlgConfigureKeys::~CMacroDlgConfigureKeys() {
    if (m_largeImages) ImageList_Destroy(m_largeImages);
    if (m_smallImages) ImageList_Destroy(m_smallImages);
}

BOOL CMacroDlgConfigureKeys::OnInitDialog() {
    CDialog::OnInitDialog();
    const HINSTANCE module = win32::moduleOfAddress(&kModuleAnchor);
    m_largeImages = ImageList_LoadBitmap(module, MAKEINTRESOURCE(IDB_KEY_IMAGES_LARGE), 30, 0, RGB(128, 128, 128));
    m_smallImages = ImageList_LoadBitmap(module, MAKEINTRESOURCE(IDB_KEY_IMAGES_SMALL), 16, 0, RGB(0, 128, 128));
    struct Bar {
        CGfxOutBarCtrl& bar;
        int id;
        int keyMode;
    };
    for (const Bar& b : {Bar{m_availableBar, IDC_AVAILABLE_KEYS, OUTBAR_KEYS_TO_ADD},
                         Bar{m_configuredBar, IDC_CONFIGURED_KEYS, OUTBAR_KEYS_TO_DELETE}}) {
        b.bar.Create(this, b.id);
        b.bar.SetOwner(this);
        b.bar.SetImageList(m_largeImages, 2);
        b.bar.SetImageList(m_smallImages, 1);
        b.bar.SetKeyMode(b.keyMode);
    }
    FillConfigured();
    FillAvailable();
    return TRUE;
}

void CMacroDlgConfigureKeys::FillAvailable() {
    m_availableBar.AddFolder("F1 - F36", 0);
    m_availableBar.AddFolder(model::LoadModelString(kNumbersFolder), 1);
    m_availableBar.AddFolder(model::LoadModelString(kSymbolsFolder), 2);
    const auto folders = model::AvailableKeyItems(m_pKeyList);
    for (int folder = 0; folder < model::kKeyFolderCount; ++folder) {
        int position = 0;
        for (const model::KeyBarItem& item : folders[static_cast<std::size_t>(folder)])
            m_availableBar.InsertItem(folder, position++, item.text, item.image, item.keyCode);
    }
    m_availableBar.SetSelFolder(0);
}

void CMacroDlgConfigureKeys::FillConfigured() {
    m_configuredBar.AddFolder(model::LoadModelString(kConfiguredFolder), 0);
    int position = 0;
    for (const model::KeyBarItem& item : model::ConfiguredKeyItems(m_pKeyList))
        m_configuredBar.InsertItem(0, position++, item.text, item.image, item.keyCode);
    m_configuredBar.SetSelFolder(0);
}

LRESULT CMacroDlgConfigureKeys::OnBarNotify(WPARAM request, LPARAM info) {
    const auto* item = reinterpret_cast<const OUTBAR_INFO*>(info);
    if (!item) return -1;
    if (item->cbID != IDC_AVAILABLE_KEYS && item->cbID != IDC_CONFIGURED_KEYS) return 0;
    const bool available = item->cbID == IDC_AVAILABLE_KEYS;
    switch (request) {
    // Keys may be dragged into another order; the order is the bar's only.
    case OUTBAR_ITEM_MOVED: return 1;
    case OUTBAR_ADD_KEY:
        if (available) AddKey(item->index);
        return 0;
    case OUTBAR_DELETE_KEY:
        if (!available) DeleteKey(item->index);
        return 0;
    default: return 0;
    }
}

void CMacroDlgConfigureKeys::AddKey(int index) {
    const WORD code = static_cast<WORD>(m_availableBar.GetItemData(index));
    if (m_pKeyList) model::AddConfiguredKey(*m_pKeyList, code);
    m_availableBar.RemoveItem(index);
    if (const model::KeyTableRow* row = model::FindKeyTableRow(code)) {
        m_configuredBar.InsertItem(0, m_configuredBar.GetItemCount(), row->text, model::KeyImage(code), code);
    }
}

void CMacroDlgConfigureKeys::DeleteKey(int index) {
    const WORD code = static_cast<WORD>(m_configuredBar.GetItemData(index));
    if (m_pKeyList) m_pKeyList->RemoveKey(code);
    m_configuredBar.RemoveItem(index);
    m_availableBar.RemoveAllFolders();
    FillAvailable();
    m_configuredBar.RemoveAllFolders();
    FillConfigured();
}

void CMacroDlgConfigureKeys::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(CONFIGURE_KEYS_HELP_CONTEXT, kHelpCommand);
}

LRESULT CMacroDlgConfigureKeys::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

namespace macrodlg {

BOOL ConfigureKeysOnCopy(const CMacroKeyDataVector& documentList, CWnd* parent,
                         const std::function<void(std::unique_ptr<CMacroKeyDataVector>)>& apply) {
    auto copy = std::make_unique<CMacroKeyDataVector>();
    copy->CopyFrom(documentList);
    CMacroDlgConfigureKeys dialog(copy.get(), 0, parent);
    if (dialog.DoModal() != IDOK) return FALSE;
    apply(std::move(copy));
    return TRUE;
}

}  // namespace macrodlg
