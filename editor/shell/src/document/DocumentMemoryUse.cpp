// The "Memory Use" command: the project committed into its image as it
// would leave for the panel, encoded, and its sizes shown against what the
// panel offers.
#include <cstring>
#include <filesystem>

#include "ProjectRecordOffsets.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "controllers/KeptProtocolModule.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/ProtocolHost.h"
#include "model/panel/ModelCapabilities.h"
#include "model/panel/PanelMap.h"
#include "model/panel/ProjectPanelModel.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "projecttext/NiceFont.h"
#include "sSPROTINFO.h"
#include "shell/document/DocumentChunks.h"
#include "shell/project/GraphicsCoderCall.h"
#include "shell/document/MemoryUseCommand.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/transfer/RomFileDecoder.h"
#include "shell/project/TrueTypeImages.h"
#include "transfer/CodecCalls.h"
#include "transfer/FirmwareCheck.h"
#include "transfer/MemoryUse.h"
#include "transferdialogs/FirmwareCheckWorker.h"
#include "transferdialogs/TransferCommands.h"
#include "transferdialogs/MemoryUseDialogs.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/htmlhelp.h"

namespace {

// Display flag bits the encoding reads.
constexpr WORD kColourGraphicsPanel = 0x0200;
constexpr BYTE kMipsFilesBit = 0x40;
// The version an encoding without a panel asks the capabilities of.
constexpr transfer::FirmwareVersion kAnyFirmware{0xFF, 0xFF, static_cast<char>(0xFF)};

BYTE RootByte(const sPROJECT& project, std::size_t at) { return reinterpret_cast<const BYTE*>(&project)[at]; }

// The size of the panel-side driver of the project's first protocol.
DWORD DriverResourceSize() {
    std::unique_ptr<model::ProtocolDriver> driver = model::CurrentProtocolHost().LoadFirstProtocolDriver();
    if (!driver) return 0;
    sSPROTINFO info{};
    return static_cast<DWORD>(driver->GetPanelDriverImage(info).size());
}

// The firmware folder's code files of all four kinds that the panel model's
// firmware types would take on the panel's memory.
DWORD ModelFirmwareFilesSize(const CPanelMgr* panels) {
    CPavimoApp* app = PavGetApp();
    const std::string modelFile = panels != nullptr ? panels->GetModelFilePath() : std::string();
    if (app == nullptr || modelFile.empty()) return 0;
    CString ini;
    app->GetIniFileName(ini);
    const std::string iniFile = ini.GetString();
    const std::string folder =
        transferdialogs::RescueFirmwareFolder(std::filesystem::path(iniFile).parent_path().string(), iniFile);
    const model::CPanelFile file(modelFile);
    return transfer::FirmwareFilesSize(folder, transferdialogs::FirmwareListFilePath(iniFile), file.FirmwareTypes(),
                                       [&file](int type) { return file.BootList(type); }, 0x0F);
}

transfer::MemoryPanel PanelOf(const sPROJECT& project, const CDocumentChunks& chunks) {
    transfer::MemoryPanel panel;
    panel.externalMemoryCode = RootByte(project, projectrecord::kExtendedMemoryCode);
    panel.romBanks = RootByte(project, projectrecord::kMemoryCode);
    panel.mipsFiles = (RootByte(project, projectrecord::kDisplayOptions) & kMipsFilesBit) != 0;
    const CPanelMgr* panels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPanelMgr() : nullptr;
    panel.mipsFilesSize = panel.mipsFiles ? ModelFirmwareFilesSize(panels) : transfer::GetMipsFilesSize();
    panel.support256ColorOnly = chunks.chunks.panelModel.only256Colours != 0;
    panel.largeRecipeSupport = chunks.chunks.panelModel.largeRecipes != 0;
    // The model's blocks of (BlockSize + 1) x 32 KB; none without the key.
    const int blockBytes = panels != nullptr ? panels->GetBlockSize() : 0;
    panel.blockSize = blockBytes > 0 ? blockBytes / 32768 - 1 : 0;
    panel.driverSize = DriverResourceSize();
    panel.maxNumBitmaps = model::CurrentApplicationLimits().maxBitmaps;
    panel.maxBitmapsIndexTable = model::CurrentApplicationLimits().maxBitmapsIndexTable;
    panel.staticBitmaps = transfer::CountStaticBitmaps(project);
    panel.languageCount = project.languageCount;
    return panel;
}

// The pictures of colour graphics and external-memory panels, and with
// external memory the TrueType and alarm icon files: their sizes count
// beside the image.
void AddGraphicsSizes(HGLOBAL project, sMEMORYUSE& record, const transfer::EncodeSettings& settings) {
    constexpr DWORD kExternalMemoryFlag = 0x01;
    const DWORD flags = record.externalMemory ? kExternalMemoryFlag : 0;
    // The sizes of the files the coder makes; only the pictures take the
    // panel palettes.
    const auto fileSize = [project](DWORD fileFlags, bool palettes, shell::GraphicsCoderProc call) {
        return static_cast<DWORD>(shell::RunGraphicsCoder({project, fileFlags, palettes, nullptr}, call).size());
    };
    if (settings.colourGraphics || record.externalMemory) {
        record.graphicsSize = fileSize(flags | shell::EightColourGraphicsFlag(), true, &transfer::XsgSaveProject);
        record.extraSize += record.graphicsSize;
    }
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (record.externalMemory && panel.IsPixelAddressed() && panel.HasTrueTypeText()) {
        record.trueTypeFileSize = fileSize(GFX_FLAG_PIXEL_FORMAT, false, &transfer::XsgSaveTTFBitmapFile);
        record.alarmIconsSize = fileSize(GFX_FLAG_PIXEL_FORMAT, false, &transfer::XsgSaveAlarmIconsFile);
        record.extraSize += record.trueTypeFileSize + record.alarmIconsSize;
    }
}

// The open project's model file and firmware version give the recipe
// memory of an encoding without a panel.
std::optional<LONG> ProjectModelRecipeMemory(const CPavimoDoc& document, bool network) {
    const CPanelMgr* panels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPanelMgr() : nullptr;
    const CPanelDisplayData* display = const_cast<CPavimoDoc&>(document).GetPanelModelChunk();
    if (panels == nullptr || display == nullptr) return std::nullopt;
    return ModelFileRecipeMemory(panels->GetModelFilePath(), display->GetFirmwareVersion(), network);
}

// The smooth fonts a download sends with the option "Download Fonts" on a
// panel with enhanced and smooth fonts: built to be measured, then freed.
void AddSmoothFontSizes(sMEMORYUSE& record) {
    if (g_pOptionsMgr == nullptr || !g_pOptionsMgr->bDownloadFonts) return;
    const bool enhanced = (model::CurrentPanelDescription().CapabilityFlags() & text::kEnhancedFontsCapability) != 0;
    if (!enhanced || !text::IsNiceFontSupported()) return;
    text::CNiceFont fonts;
    if (fonts.Build(g_pOptionsMgr->bCompressNiceFont)) {
        record.smoothFontSize = fonts.GetTotalSize();
        record.extraSize += record.smoothFontSize;
    }
    fonts.FreeNiceFontImages();
}

}  // namespace

std::optional<LONG> ModelFileRecipeMemory(const std::string& modelFile, int firmwareVersion, bool network) {
    if (modelFile.empty()) return std::nullopt;
    const std::filesystem::path path(modelFile);
    if (path.filename() == std::filesystem::path(panelfiles::GenericModelFile(path.parent_path().string())).filename())
        return std::nullopt;
    const model::CPanelFile file(modelFile);
    if (!panelfiles::CheckPanelModelFile(file)) return std::nullopt;
    LONG bytes = 0;
    const bool given = network ? panelfiles::GetPanelRecipeSizeNetwork(file, bytes, firmwareVersion)
                               : panelfiles::GetPanelRecipeSize(file, bytes, firmwareVersion);
    return given ? std::optional<LONG>(bytes) : std::nullopt;
}

transfer::EncodeSettings EditorEncodeSettings(const CPavimoDoc& document) {
    transfer::EncodeSettings settings = EditorEncodeCallbacks();
    const sPROJECT* project = const_cast<CPavimoDoc&>(document).GetProject();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    settings.colourGraphics = (panel.DisplayFlags() & kColourGraphicsPanel) != 0;
    settings.externalMemory = project != nullptr && RootByte(*project, projectrecord::kExtendedMemoryCode) != 0;
    settings.networkEnabled = project != nullptr && project->targetSetup.networkKind != 0;
    if (CDocumentChunks* chunks = const_cast<CPavimoDoc&>(document).GetChunks()) {
        settings.internalVariables = chunks->variables.GetCount();
        settings.largeRecipeSupport = chunks->chunks.panelModel.largeRecipes != 0;
    }
    settings.manyInternalVariables = panel.HasLargeVariableTable();
    settings.modelRecipeMemory = ProjectModelRecipeMemory(document, settings.networkEnabled);
    settings.iniFile = model::MainIniFileName();
    settings.showMessage = [](const char* text) { MessageBox(nullptr, text, PavGetCaption(), MB_OK | MB_ICONEXCLAMATION); };
    return settings;
}

DWORD ComputeMemoryUse(HGLOBAL project, sMEMORYUSE& record, const transfer::EncodeSettings& settings) {
    // A first-protocol plug-in that encodes the project itself does so.
    using OwnSaveProc = DWORD (*)(HGLOBAL project, HGLOBAL* image);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (auto own = kept != nullptr ? reinterpret_cast<OwnSaveProc>(GetProcAddress(kept, "SaveProject")) : nullptr) {
        HGLOBAL scratch = 0;
        record.imageSize = own(project, &scratch);
        if (scratch != 0) GlobalFree(scratch);
        return record.imageSize;
    }
    HGLOBAL image = 0;
    const LONG size = transfer::EncodePanelImage({static_cast<DWORD>(project), 0, 0}, &image, nullptr, nullptr, false,
                                                 kAnyFirmware, &record, settings);
    if (image != 0) GlobalFree(image);
    record.imageSize = size > 0 ? static_cast<DWORD>(size) : 0;
    if (record.imageSize == 0 || (record.flags & kMemoryUseCodecStopped)) return 0;
    AddGraphicsSizes(project, record, settings);
    AddSmoothFontSizes(record);
    // The large recipes go into the panel's memory beside the image.
    if (settings.largeRecipeSupport) record.extraSize += record.largeRecipeSize;
    return record.imageSize;
}

transfer::MemoryPanel MemoryPanelOfDocument(const CPavimoDoc& document) {
    CPavimoDoc& doc = const_cast<CPavimoDoc&>(document);
    if (doc.GetProject() == nullptr || doc.GetChunks() == nullptr) return {};
    return PanelOf(*doc.GetProject(), *doc.GetChunks());
}

void CPavimoDoc::OnMemoryUse() {
    if (m_pProject == nullptr || !m_pChunks) return;
    transfer::MemoryCheckState& check = transfer::CurrentMemoryCheck();
    check.excess = false;
    sMEMORYUSE record{};
    record.firmwareType = static_cast<BYTE>(model::CurrentProtocolHost().GetFirstFirmwareType());
    // The image as it would leave for the panel: on panels that take the
    // touch cells' looks as pictures their state pictures first, so that the
    // commit stores their numbers.
    SetImageExport(TRUE);
    constexpr WORD kTouchPicturesPanel = 0x0080;
    if (model::CurrentPanelDescription().DisplayFlags() & kTouchPicturesPanel) PrepareTouchCellImages(*m_pProject, *m_pChunks);
    const BOOL committed = CommitToImage(GetCommitTarget());
    const transfer::EncodeSettings settings = EditorEncodeSettings(*this);
    const DWORD size = committed ? ComputeMemoryUse(g_hProject, record, settings) : 0;
    if (size != 0) {
        transferdialogs::MemoryDialogInput input;
        input.record = record;
        input.panel = PanelOf(*m_pProject, *m_pChunks);
        input.openHelp = [](const char* topic) {
            CWnd* main = AfxGetMainWnd();
            HtmlHelp(main != nullptr ? main->m_hWnd : nullptr, topic, HH_DISPLAY_TOPIC, 0);
        };
        CWnd* main = AfxGetMainWnd();
        transferdialogs::CMemUsedDlg dialog(&record, transferdialogs::kMemoryUseHelpTopic, main != nullptr ? main->m_hWnd : nullptr,
                                       input);
        dialog.DoModal();
        if (transfer::UsesBackupMemory(*m_pProject)) transfer::GetBackupMemorySize(*m_pProject);
    }
    // The pictures made for the encoding go with it.
    FreeTouchCellImages(*m_pProject);
    SetImageExport(FALSE);
}
