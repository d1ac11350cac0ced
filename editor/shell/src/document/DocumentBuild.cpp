// The project document's side of building its chunks from the project image
// and committing them back.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "controllers/KeptProtocolModule.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImageRelease.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TouchKinds.h"
#include "model/pages/BitmapData.h"
#include "model/fields/FieldRec.h"
#include "mec/MECPlcDriver.h"
#include "shell/document/CommitChecks.h"
#include "shell/project/TrueTypeImages.h"
#include "shell/document/DocumentLoad.h"
#include "shell/project/ImageBitmaps.h"
#include "shell/project/KeyMacroLists.h"
#include "shell/panel/PanelDisplaySync.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectSideFiles.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/DocumentMacroHosts.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/SpecialPageTable.h"
#include "win32/messagebox.h"
#include "model/panel/PanelMap.h"
#include "model/panel/PanelFile.h"
#include "win32/path.h"
#include "pageview/commands/SetupCmds.h"
#include "pageview/views/TextPages.h"
#include "pageview/views/MirakWindow.h"
#include "modelservices/EditorState.h"
#include "kernel/objects/PanelWindow.h"
#include "projecttext/PanelFontBlock.h"
#include "shell/resource.h"

namespace {

constexpr std::size_t kTextPanelFontNameAt = 494;
constexpr std::size_t kBitmapFontNameAt = 734;
constexpr std::size_t kFontNameBytes = 8;

// The image keeps its panel font's name in one of two places: the bitmap
// font's on panels that show one, the download characters' on the others.
// Which one is its display type's: while an opened project is built, the
// editor's display state may still be another project's.
bool ShowsBitmapFont(const sPROJECT& project) {
    CPanelDisplayData display;
    display.ReadDisplayType(project.targetSetup.displayType);
    return (display.GetRecord()->displayFlags & SETUP_BITMAP_FONT_DISPLAY) != 0;
}

// Copied: a rebuild of the panel characters writes the name again.
std::string ProjectFontName(const sPROJECT& project, bool bitmapFont) {
    const auto* at = reinterpret_cast<const char*>(&project) + (bitmapFont ? kBitmapFontNameAt : kTextPanelFontNameAt);
    return std::string(at, strnlen(at, kFontNameBytes));
}

// The panel font of this name, when its file is here, with the project's
// characters rebuilt from it. The display model rebuilds the characters of
// the current document's project only; this one becomes it after its
// chunks are built.
bool LoadNamedPanelFont(CMirakWindow& display, sPROJECT& project, const std::string& name, bool bitmapFont) {
    if (!display.FindsPanelFont(name.c_str())) return false;
    display.LoadPanelFont(name.c_str());
    text::RebuildPanelCharacters(project, bitmapFont);
    return true;
}

// Once the panel model is settled: the font the project names, or, when it
// names none or its file is not here, the display type's default font, so
// that character shapes and texts are drawn in the panel's own glyphs, not
// a desktop face's.
void LoadSettledPanelFont(CMirakWindow& display, sPROJECT& project, const std::string& name, const sDISPLAYREC& model) {
    const bool bitmapFont = (model.displayFlags & SETUP_BITMAP_FONT_DISPLAY) != 0;
    if (LoadNamedPanelFont(display, project, name, bitmapFont)) return;
    display.SelectDefaultFont(true);
    LoadNamedPanelFont(display, project, display.GetFontName().GetString(), bitmapFont);
}

// Panel model block: model number, firmware major and minor, and the count
// that is 0 until the block was filled.
constexpr std::size_t kModelNumberAt = 4;
constexpr std::size_t kFirmwareMajorAt = 6;
constexpr std::size_t kFirmwareMinorAt = 7;
constexpr std::size_t kFilledCountAt = 102;
// Macros of opcode 173 take the firmware's form above this version.
constexpr int kMacroAdaptionVersion = 530;

WORD ReadWord(const BYTE* bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

std::string ProgramFolder() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return std::filesystem::path(ini.GetString()).parent_path().string();
}

// The panel model file that describes the project's panel, or none.
std::string ModelFileOf(const sPROJECT& project) {
    const BYTE* block = model::GetPanelModelBlock(project);
    const bool filled = block != nullptr && ReadWord(block, kFilledCountAt) > 0;
    const int modelNumber = filled ? ReadWord(block, kModelNumberAt) : 0;
    return panelfiles::FindModelFileByCode(modelNumber, win32::joinPath(ProgramFolder(), "Panels"));
}

// The panel model file found for the project, and the project's firmware
// version against the versions that file lists; the version stays as it is
// when no file describes the panel.
struct ModelFileReconciliation {
    std::string file;
    FirmwareReconciliation firmware;
};

ModelFileReconciliation ReconcileWithModelFile(const sPROJECT& project, bool quiet) {
    const BYTE* block = model::GetPanelModelBlock(project);
    const bool filled = block != nullptr && ReadWord(block, kFilledCountAt) > 0;
    const int version = filled ? block[kFirmwareMajorAt] * 100 + block[kFirmwareMinorAt] : 0;
    std::string file = ModelFileOf(project);
    if (file.empty()) return {std::move(file), {version, 0, {}}};
    // The version list always starts with 0, which stands for "Attributes".
    const std::vector<WORD> versions = model::CPanelFile(file).Versions();
    FirmwareReconciliation firmware =
        ReconcileFirmwareVersion(version, std::vector<int>(versions.begin() + 1, versions.end()), quiet);
    return {std::move(file), std::move(firmware)};
}

void StoreFirmwareVersion(sPROJECT& project, int version) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    display.firmwareMajor = static_cast<BYTE>(version / 100);
    display.firmwareMinor = static_cast<BYTE>(version % 100);
    if (BYTE* block = model::GetPanelModelBlock(project)) {
        block[kFirmwareMajorAt] = display.firmwareMajor;
        block[kFirmwareMinorAt] = display.firmwareMinor;
    }
}

// Pictures of an old project on a panel with 256-colour objects of the
// 8-colour display kind are fitted to the panel firmware.
constexpr WORD kDisplay256Colours = 0x0200;
constexpr WORD kConvertedDisplayKind = 8;

bool ImportedPicturesNeedConversion() {
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    return (display.displayFlags & kDisplay256Colours) != 0 && display.colourCode == kConvertedDisplayKind;
}

void ConvertImportedPictures(CDocumentChunks& chunks, int version) {
    for (CPageVector* list : {&chunks.chunks.pages, static_cast<CPageVector*>(&chunks.chunks.specialPages)})
        for (CPageData* page : *list)
            for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps)) {
                auto* bitmap = static_cast<CBitmapData*>(object);
                const HGLOBAL converted = ConvertImageBitmap(bitmap->GetDibHandle(), version);
                if (converted != bitmap->GetDibHandle()) bitmap->SetDibHandle(converted);
            }
}

void ApplyNetworkDefaults(sPROJECT& project) {
    BYTE* bytes = reinterpret_cast<BYTE*>(&project) + kTcpIpBlockAt;
    TcpIpBlock block;
    std::copy_n(bytes, block.size(), block.begin());
    ApplyTcpIpDefaults(block, model::CurrentDisplayRecord());
    std::copy(block.begin(), block.end(), bytes);
}

// The controller area's LEDs (in eights): 32 unless the plug-in drives 64.
constexpr BYTE kLedEightsWithout64 = 4;

void ApplyControllerLimits(sPROJECT& project, const CPanelDisplayData& panel) {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (kept == nullptr) return;
    MECPlcDriver driver(kept);
    if (!driver.Is64LEDUsed() && project.targetSetup.controllerAreaLeds > kLedEightsWithout64)
        project.targetSetup.controllerAreaLeds = kLedEightsWithout64;
    sMPIFEATURESET features{};
    panel.GetMPIFeatureSet(features);
    driver.SetMPIFeatureSet(features);
}

}  // namespace

BOOL CPavimoDoc::BuildFromImage(sPROJECT* project, BOOL quiet) {
    if (project == nullptr) return TRUE;
    if (!m_pChunks) {
        m_pChunks = std::make_unique<CDocumentChunks>();
        m_pHosts = std::make_unique<CDocumentHosts>(*m_pChunks, [this] { SetDataChanged(TRUE); },
                                                    [this] { return m_nCurrentPage; });
        m_pMacroHosts = std::make_unique<CDocumentMacroHosts>(*this);
        m_pHosts->SetLanguageCommands(this, [this](CPavCmd* command) { return DoCommand(command); });
    }
    const ModelFileReconciliation reconciled = ReconcileWithModelFile(*project, quiet != FALSE);
    const FirmwareReconciliation& firmware = reconciled.firmware;
    // What the panel can do at that version (TrueType texts, enhanced
    // alarms, video, the Ethernet board among it) is no part of the
    // project's model block: the model file gives it before the pages are
    // built, whose TrueType texts are read by it, as it gave it to the new
    // project. The chunks lay the stored block over it again, so what the
    // project stored (colours, touch screen, model, firmware) stays as saved.
    // The project's panel setup takes the same file's feature switches
    // (trends, instruments, touch objects, multi-language, ...): the ones the
    // model fixes are set as the file says, the ones it offers as a choice
    // keep what the project chose. A new project thus starts with what its
    // model offers, as it would after choosing the model in Panel Setup, and
    // an opened one has what its model fixes; the chunks then give the
    // display data the switches of the setup. An image the panel ran keeps
    // the features the panel reported for itself.
    if (!reconciled.file.empty() && m_pMirakWindow) {
        const model::CPanelFile file(reconciled.file);
        m_pMirakWindow->GetPanelDisplayData()->ReadModelDescription(file, firmware.version, FALSE);
        if (!m_bBuildingPanelImage) {
            CTargetSetupData& setup = m_pChunks->chunks.targetSetup;
            setup.SetRecordPointer(&project->targetSetup);
            setup.ReadModelDescription(file, firmware.version, FALSE);
        }
    }
    // The key macros are read by the chunks: their table is cleaned and
    // fitted to the firmware first.
    CleanKeyMacroTable(*project);
    if (firmware.version > kMacroAdaptionVersion) AdaptMacrosToFirmware(*project, firmware.version);
    convertCompatAlarms(*project);
    const bool bitmapFont = ShowsBitmapFont(*project);
    const std::string fontName = ProjectFontName(*project, bitmapFont);
    // An opened project that names no panel font is drawn in the font last
    // chosen for its display type (or the type's own): the user is told so,
    // since its texts may look otherwise than on the panel it was made for.
    if (fontName.empty() && !quiet) {
        CString text;
        text.LoadString(IDS_NO_FONT_INFORMATION);
        MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
    }
    // The display takes the colours and drawing objects of the project's
    // display type (the user's panel set over the shipped one) before the
    // pages are built: new objects take their default colours from them and
    // a saved character box its text colour, so a project saves the same
    // whether or not Panel Setup ran before in this session.
    if (m_pMirakWindow) m_pMirakWindow->ApplyDisplaySetup(true);
    // The large texts in a character panel's cells are blocks of its font's
    // glyphs, recognised only with its glyphs: that font is loaded before
    // the pages are built.
    const bool fontLoaded = !bitmapFont && m_pMirakWindow && LoadNamedPanelFont(*m_pMirakWindow, *project, fontName, false);
    m_pChunks->BuildChunks(*project, m_bImporting != FALSE);
    // The chunk takes the model from the project's block, which keeps no file
    // name: it is given the file the model was read from, where the save's
    // memory recount and the model's limits are read (none when no file
    // describes the panel: both are skipped then).
    m_pChunks->chunks.panelModel.SetModelFileName(reconciled.file);
    // The trend buffer memory is kept in the project's model block beside the
    // shared record: the window's chunk, which Panel Setup edits, takes it
    // from the chunk that read the block.
    if (m_pMirakWindow)
        m_pMirakWindow->GetPanelDisplayData()->trendMemoryKb = m_pChunks->chunks.panelModel.trendMemoryKb;
    // An image made for a panel may bring the marks of its large texts and
    // touch areas; the edited pages keep none.
    m_bTextMarks = TRUE;
    UpdateTextModeCells(FALSE);
    // The tags of an older project's tag folder move into the tag list.
    importLegacyTags(*project);
    // The project loads without the controllers whose plug-ins are missing;
    // the user learns which they are.
    if (m_pChunks->netNodes->HasNetworkNodes()) {
        const std::string missing = m_pChunks->netNodes->GetMissingDriversMessage();
        if (!missing.empty()) MessageBox(nullptr, missing.c_str(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
    }
    // The pictures are converted where the chunks hold them; the next commit
    // writes them into the bitmap table.
    if (m_bImporting && ImportedPicturesNeedConversion()) ConvertImportedPictures(*m_pChunks, firmware.version);
    if (firmware.version != 0) StoreFirmwareVersion(*project, firmware.version);
    ApplyNetworkDefaults(*project);
    ApplyControllerLimits(*project, m_pChunks->chunks.panelModel);
    // The panel model of the project is settled: the program-wide display
    // properties follow it.
    SyncPanelDisplayProperties();
    // The page the editor shows first has the rows of every page of the
    // model, as it has after a page change or Panel Setup.
    if (m_pMirakWindow) CurrentPageRowCount() = m_pMirakWindow->GetCurrentPageRowCount();
    if (!fontLoaded && m_pMirakWindow && GetPanelModelChunk() != nullptr)
        LoadSettledPanelFont(*m_pMirakWindow, *project, fontName, *GetPanelModelChunk()->GetRecord());
    if (!firmware.message.empty()) MessageBox(nullptr, firmware.message.c_str(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

int CPavimoDoc::GetCommitTarget() const {
    return model::CurrentPanelDescription().IsPixelAddressed() ? kCommitGraphicPanel : kCommitTextPanel;
}

namespace {

PageFieldRecords FieldRecordsOf(const CPageVector& pages) {
    PageFieldRecords records;
    for (const CPageData* page : pages) {
        std::vector<const tagFIELDREC*>& fields = records.emplace_back();
        if (!page) continue;
        for (const CObDataChunk* object : page->GetList(model::PageList::Fields))
            if (const auto* field = dynamic_cast<const CFieldRec*>(object); field && field->GetFieldRecord())
                fields.push_back(field->GetFieldRecord());
    }
    return records;
}

std::vector<TransferJobAddresses> TransferAddressesOf(const CTransferPlcData& transfers) {
    const auto address = [](const CPlc2PlcDest& end) {
        TransferAddress bytes{};
        std::copy_n(end.address.begin(), std::min(bytes.size(), end.address.size()), bytes.begin());
        return bytes;
    };
    std::vector<TransferJobAddresses> jobs;
    for (int position = 1; position <= transfers.GetJobCount(); ++position) {
        const CPlc2PlcJob* job = transfers.GetJob(position);
        if (!job) continue;
        TransferJobAddresses& entry = jobs.emplace_back();
        entry.address = address(job->source);
        for (const CPlc2PlcDest& destination : job->destinations) entry.items.push_back(address(destination));
    }
    return jobs;
}

// A panel that draws TrueType texts from pictures shows its alarm texts as
// pictures too: they follow the TrueType texts' images in the image's
// picture table (a table an earlier export left behind is replaced).
void PrepareAlarmPictures(sPROJECT& project, CAlarmData& alarms, bool afterTrueTypeImages) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.IsPixelAddressed() || !panel.HasTrueTypeText()) return;
    const VADDR existing = afterTrueTypeImages ? model::PanelPictureTable(project) : 0;
    const VADDR table = existing != 0 ? existing : model::NewPanelPictureTable(project);
    if (table) alarms.PrepareAlarmImages(project.languageCount, table, CAlarmData::FindExtension(project));
}

}  // namespace

BOOL CPavimoDoc::CommitToImage(int target) {
    if (!m_pChunks || m_pProject == nullptr) return FALSE;
    // A project the panel cannot run (a recipe without its name, a transfer
    // without an address) leaves the editor as no image; the message says
    // what to fix. The project file still takes such a project: a recipe
    // or transfer under construction must not cost the user the save.
    if (m_bImageExport && (!CheckRecipeNames(FieldRecordsOf(m_pChunks->chunks.pages)) ||
                           !CheckTransferAddresses(TransferAddressesOf(m_pChunks->transferJobs))))
        return FALSE;
    // An image that leaves the editor for the panel carries the tag folder
    // the panel-side drivers read and the internal controller's protocol
    // number; the project file keeps the project as it was edited.
    if (m_bImageExport && !PrepareControllerTags()) return FALSE;
    AssignBitmapNames();
    prepareSvgPages(target);
    // The numbers of the TrueType images go into the text records the
    // commit stores.
    const bool trueTypeImages = m_bImageExport && PrepareTrueTypeImages(*m_pProject, *m_pChunks) > 0;
    // A second commit of one export starts from planes without marks.
    UpdateTextModeCells(FALSE);
    const bool stored = m_pChunks->CommitToImage(*m_pProject, target, m_bImageExport != FALSE);
    // The panel reads its large texts and touch areas from marks in the cells.
    if (m_bImageExport && stored) UpdateTextModeCells(TRUE);
    settleCompatAlarms(*m_pProject);
    if (m_bImageExport) StoreObjectLinks(target);
    if (m_bImageExport && stored) PrepareAlarmPictures(*m_pProject, m_pChunks->alarms, trueTypeImages);
    return stored ? TRUE : FALSE;
}

// The panel draws the shapes of a graphic page from the page's SVG file: an
// image that leaves the editor takes the files beside it (the old ones of
// the project go first, and a list names the new ones unless the export
// wants none). A project save writes no SVG file.
void CPavimoDoc::prepareSvgPages(int target) {
    model::ProjectChunks& chunks = m_pChunks->chunks;
    if (target != kCommitGraphicPanel || !m_bImageExport) {
        chunks.AssignSvgPaths({});
        return;
    }
    std::vector<SvgPage> pages;
    for (const CPageVector* list : {static_cast<const CPageVector*>(&chunks.pages),
                                    static_cast<const CPageVector*>(&chunks.specialPages)})
        for (const CPageData* page : *list)
            if (page) pages.push_back({page->GetPageNumber(), page->HasSvgShapes()});
    const std::string document = GetPathName().GetString();
    const std::string folder = FolderOfPath(m_strExportPath.IsEmpty() ? document : m_strExportPath.GetString());
    WriteSvgPageList(folder, document, pages, {true, m_bNoSvgList != FALSE});
    chunks.AssignSvgPaths(folder + BaseNameOfPath(document));
}

BOOL CPavimoDoc::AreAllPagesValid() {
    if (m_bPagesValid || !m_pChunks) return TRUE;
    for (const CPageVector* list : {static_cast<const CPageVector*>(&m_pChunks->chunks.pages),
                                    static_cast<const CPageVector*>(&m_pChunks->chunks.specialPages)})
        for (const CPageData* page : *list)
            if (page && !page->IsValid()) return FALSE;
    m_bPagesValid = TRUE;
    return TRUE;
}

void CPavimoDoc::RemoveCommitTouchCells() {
    if (!m_pChunks) return;
    for (CPageVector* list : {static_cast<CPageVector*>(&m_pChunks->chunks.pages),
                              static_cast<CPageVector*>(&m_pChunks->chunks.specialPages)}) {
        if (GetCommitTarget() != kCommitGraphicPanel) list->RemoveTouchObjectsOfKind(model::kTouchTextBox);
        list->RemoveTouchObjectsOfKind(model::kTouchBitmap);
    }
}

void CPavimoDoc::UpdateTextModeCells(BOOL flag) {
    if (!m_pChunks || m_pProject == nullptr || (flag != FALSE) == (m_bTextMarks != FALSE)) return;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    TextPanelShape shape;
    shape.columns = panel.TextColumns();
    shape.rows = panel.TextRows();
    shape.pageRows = model::PageGridRows(shape.rows);
    shape.keepsAttributes = panel.HasCharAttributes();
    shape.colour = panel.HasColour();
    ::UpdateTextModeCells(flag != FALSE, *m_pProject, panel.IsPixelAddressed(), shape, m_pChunks->chunks.pages,
                          &m_pChunks->chunks.specialPages);
    m_bTextMarks = flag;
}

void CPavimoDoc::SetImageExport(BOOL on, LPCSTR exportPath, BOOL noList) {
    // The end of an export: the planes go back to the editor's form, and
    // the image's tag folder and the TrueType pictures its commit drew go.
    if (m_bImageExport && !on) {
        UpdateTextModeCells(FALSE);
        ReleaseControllerTags();
        if (m_pProject != nullptr && m_pChunks) FreeTrueTypeImages(*m_pProject, *m_pChunks);
    }
    m_bImageExport = on;
    m_bNoSvgList = on && noList;
    m_strExportPath = on && exportPath != nullptr ? exportPath : "";
}

BOOL CPavimoDoc::BuildFromRomImage() {
    if (m_pProject == nullptr) m_pProject = g_pProject;
    m_bBuildingPanelImage = TRUE;
    BuildFromImage(g_pProject, FALSE);
    m_bBuildingPanelImage = FALSE;
    LoadObjectLinks();
    if (m_pChunks && g_pProject != nullptr) m_pChunks->LoadMessageFieldTable(*g_pProject);
    return TRUE;
}

BOOL CPavimoDoc::PrepareControllerTags() {
    if (!importControllerOldTags()) return FALSE;
    if (m_pProject != nullptr) SwapInternalControllerProtocol(*m_pProject);
    return TRUE;
}

void CPavimoDoc::LinkAttributeFields() {
    if (!m_pChunks) return;
    m_pChunks->chunks.pages.UpdateAllAttributeCoverage();
    m_pChunks->chunks.specialPages.UpdateAllAttributeCoverage();
}

// The chunks go before the image they were built from.
void CPavimoDoc::releaseChunks() {
    m_pMacroHosts.reset();
    m_pHosts.reset();
    m_pChunks.reset();
}

int CPavimoDoc::GetFitZoom() const {
    constexpr int kLeastZoom = 50;
    const std::vector<CView*>& views = GetViews();
    CFrameWnd* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
    if (frame == nullptr) return kLeastZoom;
    CRect client;
    frame->GetClientRect(&client);
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    const int columns = m_pMirakWindow ? m_pMirakWindow->GetPageColumnCount() : display.columns;
    const int rows = m_pMirakWindow ? m_pMirakWindow->GetPageRowCount() : display.rows;
    return FitZoom(client.Width(), client.Height(), columns * display.charWidth, rows * display.charHeight);
}
