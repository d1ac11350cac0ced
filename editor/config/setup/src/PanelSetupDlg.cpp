/*
 * Runs the panel setup property sheet and keeps the caller's records in step with the chosen panel
 * model. The constructor copies the display, target and pass-through records; DoModal builds the
 * pages, and OnInitDialog opens the model file that matches the display record. Changes of model,
 * firmware version or display code then reread the records from that file. Pages share the open
 * file, its name and the version through CurrentPanelSetup(), whose file pointer is borrowed from
 * file_ and must be renewed whenever file_ is replaced. Memory figures are worked out from the
 * same file and announced to the pages as pending notices.
 */
#include "setup/PanelSetupDlg.h"

#include <cstring>

#include "model/panel/PanelFile.h"
#include "model/panel/PanelMap.h"
#include "setup/PanelDisplayPpg.h"
#include "setup/PanelExtDevicesPpg.h"
#include "setup/PanelMiscPpg.h"
#include "setup/PanelModelPpg.h"
#include "setup/PanelRPTPpg.h"
#include "setup/PanelSetupContext.h"
#include "setup/PanelSetupPpg.h"
#include "setup/PanelSetupStrings.h"

namespace setup {

namespace {

// "InternalProjectMemory" above this leaves the driver outside the project
// memory.
constexpr LONG kLargestDriverSharingMemory = 31;

// Sets or clears the mask's bits and leaves the others alone.
void setBit(WORD& word, WORD mask, bool on) { word = static_cast<WORD>(on ? word | mask : word & ~mask); }

// A missing list entry counts as 0, which the memory sums turn into one unit because they add 1.
LONG listItem(const model::CPanelFile& file, const char* key, int index, int version) {
    return file.GetList(key, version).At(index).value_or(0);
}

// How many halvings bring the value to 0.
LONG bitsNeeded(LONG value) {
    // For example 4 goes to 2, 1 and 0, giving 3; 0 gives 0.
    LONG bits = 0;
    for (unsigned long v = static_cast<unsigned long>(value); v != 0; v >>= 1) ++bits;
    return bits;
}

}  // namespace

// The records stay the caller's and are edited in place, so they must outlive the sheet. The
// snapshots hold their state at construction, and ChangePanelModel starts again from them.
CPanelSetupDlg::CPanelSetupDlg(CTargetSetupData* targetSetup, CPanelDisplayData* panelModel,
                               CPanelRPTData* passthrough, EthernetBlock* ethernet,
                               std::vector<std::array<BYTE, 134>>* nodeDrivers, WORD* projectWord,
                               std::string* uploadPassword, BOOL hasBitmaps, CWnd* parent)
    : CPropertySheetExt(kSheetCaption, parent),
      targetSetup_(targetSetup),
      targetSnapshot_(*targetSetup),
      panelModel_(panelModel),
      panelSnapshot_(*panelModel),
      passthrough_(passthrough),
      passthroughSnapshot_(*passthrough),
      ethernet_(ethernet),
      nodeDrivers_(nodeDrivers),
      projectWord_(projectWord),
      uploadPassword_(uploadPassword),
      hasBitmaps_(hasBitmaps) {}

CPanelSetupDlg::~CPanelSetupDlg() {
    for (int i = 0; i < pageCount_; ++i) delete pages_[i];
    // The pages' readers of the model file end with the sheet.
    PanelSetupContext& context = CurrentPanelSetup();
    if (context.panelFile == file_.get()) context.panelFile = nullptr;
}

// "C:/Editor" and "C:/Editor/" both give "C:/Editor/Panels". It has to be called before the first
// ModelList(), which loads from this folder once and keeps the result.
void CPanelSetupDlg::SetPanelsFolder(const std::string& programFolder) {
    panelsFolder_ = programFolder;
    if (!panelsFolder_.empty() && panelsFolder_.back() != '/') panelsFolder_ += '/';
    panelsFolder_ += "Panels";
}

panelfiles::CPanelMap& CPanelSetupDlg::ModelList() {
    if (!modelList_) {
        modelList_ = std::make_unique<panelfiles::CPanelMap>();
        modelList_->Load(panelsFolder_);
    }
    return *modelList_;
}

// Takes ownership of the page, which the destructor deletes. The table keeps a null entry after
// its last page, so it needs room for one more than the pages added.
void CPanelSetupDlg::AddTablePage(CPanelSetupPpg* page) {
    page->SetSetupSheet(this);
    pages_[pageCount_++] = page;
    pages_[pageCount_] = nullptr;
    AddPage(page);
}

void CPanelSetupDlg::CreatePages() {
    // A second DoModal reuses the existing pages. The feature mask and display option are read
    // below, so setting them after this has no effect on the pages.
    if (pageCount_ != 0) return;
    AddTablePage(new CPanelModelPpg(targetSetup_, panelModel_, hasBitmaps_));
    auto* display = new CPanelDisplayPpg(panelModel_, targetSetup_);
    display->SetForthItemOption(displayPageOption_);
    AddTablePage(display);
    if (featureMask_ & kFeatureExternalDevices) AddTablePage(new CPanelExtDevicesPpg(targetSetup_, ethernet_, panelModel_));
    AddTablePage(new CPanelRPTPpg(passthrough_));
    AddTablePage(new CPanelMiscPpg(targetSetup_, uploadPassword_));
}

INT_PTR CPanelSetupDlg::DoModal() {
    // The flags must be in the header before the base class creates the window from it; they drop
    // the Apply button and show Help.
    m_psh.dwFlags = (m_psh.dwFlags | PSH_NOAPPLYNOW | PSH_HASHELP);
    CreatePages();
    return CPropertySheetExt::DoModal();
}

BOOL CPanelSetupDlg::OnInitDialog() {
    // The model is opened before any page is activated below, so the pages find the shared context
    // filled.
    OpenCurrentModel();
    const BOOL result = CPropertySheetExt::OnInitDialog();
    ModifyStyle(0, WS_SYSMENU);
    // The sheet is left where the window layer centred it over the editor,
    // so that every opening finds it at the same place.

    // The second page is made first, so that the pages that ask it find it.
    if (GetPageCount() > 1) SetActivePage(1);
    SetActivePage(0);
    return result;
}

void CPanelSetupDlg::OpenCurrentModel() {
    const sDISPLAYREC& record = *panelModel_->GetRecord();
    // Major 2 and minor 5 give 205, the form in which versions are passed to the model file
    // readers.
    firmwareVersion_ = record.firmwareMajor * 100 + record.firmwareMinor;
    CurrentPanelSetup().firmwareVersion = firmwareVersion_;
    // From here the context may point at a deleted file until it is set again below. If no file
    // matches the codes, the context ends with an empty name and a null file.
    file_.reset();
    std::string name;
    const auto path = ModelList().FindFileByCode(static_cast<SHORT>(record.mfgCode), panelModel_->brandCode);
    if (path) {
        file_ = std::make_unique<model::CPanelFile>(*path, record.displayType);
        name = ModelList().FindNameByCode(static_cast<SHORT>(record.mfgCode), panelModel_->brandCode, false)
                   .value_or("")
                   .substr(0, 259);
    }
    CurrentPanelSetup().modelName = name;
    CurrentPanelSetup().panelFile = file_.get();
    MarkPagesForReload();
}

// Returns null when the list has no such name; the caller owns the opened file.
std::unique_ptr<model::CPanelFile> CPanelSetupDlg::OpenModelByName(const std::string& name) {
    const auto path = ModelList().FindFileByName(name);
    if (!path) return nullptr;
    // The generic model takes the project's display type.
    return std::make_unique<model::CPanelFile>(*path, panelSnapshot_.GetRecord()->displayType);
}

BOOL CPanelSetupDlg::ChangePanelModel(const std::string& modelName) {
    // Both checks come before any record is touched, so a FALSE return leaves the current model in
    // place.
    std::unique_ptr<model::CPanelFile> next = OpenModelByName(modelName);
    if (!next) {
        ::MessageBox(m_hWnd, kNoModelFileMessage, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const bool generic = next->IsGeneric();
    if (!next->Displays().GetInt("Rows") && !generic) {
        char text[512];
        std::snprintf(text, sizeof text, kInvalidDisplayMessage,
                      static_cast<int>(next->Displays().GetInt("NCode").value_or(0)));
        ::MessageBox(m_hWnd, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    *panelModel_ = panelSnapshot_;
    // The live record was just reset, so switching from model A to B and then C gives C applied to
    // the opening state, with nothing left over from B.
    const sDISPLAYREC& snapshot = *panelSnapshot_.GetRecord();
    sDISPLAYREC& record = *panelModel_->GetRecord();
    panelModel_->ReadModelDescription(*next, firmwareVersion_, !generic);
    // An option that was on at opening is carried over only if the new file gives its value as a
    // list.
    if ((snapshot.capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL) &&
        CPanelDisplayData::ModelFileValueIsList(*next, firmwareVersion_, "DProtoSupport"))
        record.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    if ((snapshot.capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS) &&
        CPanelDisplayData::ModelFileValueIsList(*next, firmwareVersion_, "Object256ColorSupport"))
        record.capabilities |= DISPLAY_CAP_256_COLOUR_OBJECTS;
    if (generic) setBit(record.capabilities, DISPLAY_CAP_PIXEL_ZORDER, snapshot.capabilities & DISPLAY_CAP_PIXEL_ZORDER);
    if (next->GetString("Colors", model::CPanelFile::kDisplay)) {
        // When the file states colours, the opening colour code is put back over what was read;
        // code 1 also rules out the four-colour flag.
        record.colourCode = snapshot.colourCode;
        if (snapshot.colourCode == 1) setBit(record.displayFlags, DISPLAY_FLAG_FOUR_COLOURS, false);
    }
    MarkPanelModelModified();
    *targetSetup_ = targetSnapshot_;
    modelChanged_ = true;
    targetSetup_->ReadModelDescription(*next, firmwareVersion_, FALSE);
    // Syncing needs both records already read from the new file.
    panelModel_->SyncWithTargetSetup(*targetSetup_);
    MarkTargetSetupModified();
    *passthrough_ = passthroughSnapshot_;
    // This deletes the previous file, to which the context still points until PublishCurrent
    // below. The gateway byte is worked out from the new capabilities, so it follows the read.
    file_ = std::move(next);
    UpdateGatewayByte();
    // The version goes back to the one found at opening, even if ChangeFirmwareVersion had
    // published another since.
    CurrentPanelSetup().firmwareVersion = firmwareVersion_;
    PublishCurrent(modelName);
    MarkPagesForReload();
    return TRUE;
}

void CPanelSetupDlg::PublishCurrent(const std::string& name) {
    CurrentPanelSetup().modelName = name;
    CurrentPanelSetup().panelFile = file_.get();
}

// The byte is 1 only when Ethernet is in use and the panel has the gateway capability, so it must
// be called again after either changes. A null block is ignored.
void CPanelSetupDlg::UpdateGatewayByte() {
    if (ethernet_ == nullptr) return;
    const bool gateway = (panelModel_->GetRecord()->capabilities & DISPLAY_CAP_GATEWAY) != 0;
    (*ethernet_)[kEthernetUseGateway] = (*ethernet_)[kEthernetInUse] != 0 && gateway ? 1 : 0;
}

// Rereads the open model for another version, starting from the live records and not the
// snapshots, so earlier edits are not rolled back wholesale. The user's choices are saved before
// the read and put back after it.
void CPanelSetupDlg::ChangeFirmwareVersion(int version) {
    CurrentPanelSetup().firmwareVersion = version;
    sDISPLAYREC& record = *panelModel_->GetRecord();
    const WORD keptColours = record.colourCode;
    const WORD keptCapabilities = record.capabilities;
    // The trend buffers are the user's choice, as the colours are: another
    // version of the same model keeps them while it keeps trends.
    const LONG keptTrendKb = panelModel_->trendMemoryKb;
    if (file_) panelModel_->ReadModelDescription(*file_, version, TRUE);
    record.colourCode = keptColours;
    if (keptColours == 1) setBit(record.displayFlags, DISPLAY_FLAG_FOUR_COLOURS, false);
    if ((keptCapabilities & DISPLAY_CAP_DOUBLE_PROTOCOL) && file_ &&
        CPanelDisplayData::ModelFileValueIsList(*file_, version, "DProtoSupport"))
        record.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    setBit(record.capabilities, DISPLAY_CAP_256_COLOUR_OBJECTS,
           (keptCapabilities & DISPLAY_CAP_256_COLOUR_OBJECTS) && file_ &&
               CPanelDisplayData::ModelFileValueIsList(*file_, version, "Object256ColorSupport"));
    MarkPanelModelModified();
    if (file_) targetSetup_->ReadModelDescription(*file_, version, FALSE);
    // The target record decides whether trends are kept, so this has to follow its reread.
    panelModel_->trendMemoryKb = PanelKeepsTrends(*targetSetup_->GetRecord()) ? keptTrendKb : 0;
    modelChanged_ = true;
    panelModel_->SyncWithTargetSetup(*targetSetup_);
    MarkTargetSetupModified();
    UpdateGatewayByte();
    MarkPagesForReload();
}

void CPanelSetupDlg::ChangeDisplayCode(int displayCode) {
    if (!file_) return;
    // The path is taken from the old file before the assignment destroys it; the context pointer
    // is renewed straight after.
    file_ = std::make_unique<model::CPanelFile>(file_->Path(), displayCode);
    CurrentPanelSetup().panelFile = file_.get();
    const int version = CurrentPanelSetup().firmwareVersion;
    panelModel_->ReadModelDescription(*file_, version, FALSE);
    MarkPanelModelModified();
    targetSetup_->ReadModelDescription(*file_, version, FALSE);
    modelChanged_ = true;
    MarkTargetSetupModified();
}

// Works on a copy of the current figures and changes nothing in the sheet, so a caller can try out
// a memory choice. Without a model file the current figures come back as they are.
PanelMemoryFigures CPanelSetupDlg::MemoryFiguresOf(int memoryIndex, LONG backupBytes) const {
    PanelMemoryFigures figures = memory_;
    if (!file_) return figures;
    figures.memoryIndex = memoryIndex;
    figures.backupMemory = backupBytes;
    const int version = CurrentPanelSetup().firmwareVersion;
    const LONG panel = listItem(*file_, "PanelMemory", memoryIndex, version);
    const LONG block = listItem(*file_, "BlockSize", memoryIndex, version);
    const LONG internal = listItem(*file_, "InternalProjectMemory", memoryIndex, version);
    figures.panelMemory = (panel + 1) * kMemoryUnit;
    figures.blockSize = (block + 1) * kMemoryUnit;
    // Rounds the driver size up to whole blocks: exactly one block gives 1, one byte more gives 2,
    // and a size of 0 still takes 1. With an internal entry of 15, one-unit blocks and a driver of
    // two blocks, 16 - 2 = 14 units remain, less the backup bytes.
    const LONG driverBlocks =
        internal > kLargestDriverSharingMemory ? 0 : std::labs(figures.driverSize - 1) / figures.blockSize + 1;
    figures.availableProjectMemory = (internal + 1) * kMemoryUnit - figures.blockSize * driverBlocks - backupBytes;
    if (file_->GetString("MemoryType", model::CPanelFile::kAttributes).value_or("") == "SSFDC;1")
        figures.cardSizeCode = bitsNeeded((panel + 1) * 32 / 2000);
    return figures;
}

void CPanelSetupDlg::UpdateMemoryFigures(int memoryIndex, LONG backupBytes) {
    if (!file_) return;
    memory_ = MemoryFiguresOf(memoryIndex, backupBytes);
    // The first figures computed become the baseline for MemoryFiguresChanged and are not replaced
    // later.
    if (!firstMemory_) firstMemory_ = memory_;
}

bool CPanelSetupDlg::MemoryFiguresChanged() const {
    // Any change of model, version or display code counts as a change, even if the figures come
    // out equal.
    return modelChanged_ || (firstMemory_ && (firstMemory_->availableProjectMemory != memory_.availableProjectMemory ||
                            firstMemory_->cardSizeCode != memory_.cardSizeCode));
}

// Keeps the backup size, as SetBackupMemory keeps the index; both go through the same computation
// before the pages are notified.
void CPanelSetupDlg::SetMemoryIndex(int index) {
    UpdateMemoryFigures(index, memory_.backupMemory);
    NotifyPages(kMemoryChanged);
}

void CPanelSetupDlg::SetBackupMemory(LONG bytes) {
    UpdateMemoryFigures(memory_.memoryIndex, bytes);
    NotifyPages(kMemoryChanged);
}

void CPanelSetupDlg::MarkPagesForReload() {
    for (int i = 0; i < pageCount_; ++i) pages_[i]->MarkForReload();
}

void CPanelSetupDlg::NotifyPages(int code) {
    for (int i = 0; i < pageCount_; ++i) pages_[i]->SetPendingNotice(code);
}

// Returns null when the sheet has no page of that class, as with the external devices page when
// its feature bit is off.
CPanelSetupPpg* CPanelSetupDlg::FindPage(const CRuntimeClass* pageClass) const {
    for (int i = 0; i < pageCount_; ++i)
        if (pages_[i]->IsKindOf(pageClass)) return pages_[i];
    return nullptr;
}

BOOL CPanelSetupDlg::SerialInterfaceOffered() const {
    auto* display = static_cast<CPanelDisplayPpg*>(FindPage(RUNTIME_CLASS(CPanelDisplayPpg)));
    // Without a display page to ask, the interface counts as offered; otherwise either of its two
    // settings is enough.
    return display == nullptr || display->IsTca11On(TRUE) || display->IsProgrammableInterfaceOn(TRUE);
}

}  // namespace setup
