#include "RecipeTransfer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PanelConnection.h"
#include "RecipeMedia.h"
#include "afxui/ResourceChain.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/time.h"

namespace {

constexpr std::size_t kIdentificationSize = 65;
constexpr std::size_t kRecipeSupportByte = 0x37;
constexpr std::size_t kLargeRecipesByte = 0x22;
constexpr BYTE kLargeRecipesBit = 0x08;
constexpr std::size_t kBlockModeByte = 0x25;
constexpr BYTE k512BlocksBit = 0x02;
constexpr std::size_t kImageSizeAt = 0x1A;
constexpr std::size_t kBankOffsetAt = 0x35;

constexpr BYTE kDescriptionBank = 13;
constexpr BYTE kRecipeBank = 4;
constexpr BYTE kReadBank = 68;
constexpr BYTE kWriteBank = 67;
constexpr DWORD kDescriptionRoom = 0x7FFFF;
constexpr DWORD kDescriptionAsk = 255;
constexpr DWORD kTransferArea = 4096;
constexpr DWORD kBankWindow = 0x8000;
constexpr DWORD kBankBlock = 0x400;
constexpr const char* kPanelRecipeFile = "recipe.dat";
constexpr DWORD kFileBlock = 1024;
constexpr DWORD kToPanel = 1;
constexpr DWORD kFromPanel = 2;

bool done(DWORD result) { return (result & 0xFFFF) == 0; }
WORD word(const BYTE* at) { return WORD(at[0] | (at[1] << 8)); }

// The message boxes of the recipe text readers and writers.
class WorkerTextUi : public RecipeTextUi {
public:
    std::string LoadText(unsigned id) override {
        char text[1024] = {};
        AfxLoadString(id, text, sizeof text);
        return text;
    }
    void Show(const std::string& message) override {
        ::MessageBox(StatusWindow(), message.c_str(), "MirZedoDerodizur", MB_OK);
    }
};

// What a worker keeps of its job, which it frees at once.
struct RecipeJob {
    int port = 0;
    std::string textPath;
    std::string pluginFolder;
    char separator = ',';
    bool startAfter = false;
};

RecipeJob takeJob(TransferJob* job) {
    RecipeJob taken{job->portIndex, job->file, job->driverFolder, job->optionByte != 0 ? char(job->optionByte) : ',',
                    job->startAfter != 0};
    delete job;
    return taken;
}

// An open link that closes when the worker leaves.
class LinkSession {
public:
    ~LinkSession() {
        if (open_) ClosePanelLink();
    }
    bool open(int port) { return open_ = ConnectPanel(port) != FALSE; }
    void close() {
        if (open_) ClosePanelLink();
        open_ = false;
    }

private:
    bool open_ = false;
};

// The plug-ins of the panel's protocols for as long as a worker runs.
class WorkerPlugins {
public:
    ~WorkerPlugins() {
        if (plugins_.second != nullptr) FreeLibrary(plugins_.second);
        if (plugins_.first != nullptr) FreeLibrary(plugins_.first);
    }
    // Loads them and names the recipe's items; a missing plug-in is
    // reported and leaves the names empty.
    void load(const std::string& folder, const std::array<BYTE, 2>& protocols, CRecipe& recipe) {
        list_ = std::make_unique<CPlcInfoList>("");
        list_->SetDLLPath(CString(folder.c_str()));
        list_->Load(0);
        const std::string first = PluginPathOf(list_.get(), protocols[0]);
        const std::string second = PluginPathOf(list_.get(), protocols[1]);
        if (first.empty()) {
            PostStatus(IDS_NO_PLC_DRIVER);
            return;
        }
        plugins_.first = LoadLibrary(first.c_str());
        if (!second.empty()) plugins_.second = LoadLibrary(second.c_str());
        if (plugins_.first == nullptr) {
            PostStatusText(IDS_CANNOT_LOAD, first);
            return;
        }
        recipe.ResolveItemNames(list_.get(), plugins_);
    }
    const RecipePlugins& modules() const { return plugins_; }

private:
    std::unique_ptr<CPlcInfoList> list_;
    RecipePlugins plugins_;
};

// The steps both directions take before their own: the link, the panel's
// identification and protocols, and its recipe description. Posts the
// failure and answers false when a step fails.
struct PanelRecipes {
    BYTE identification[kIdentificationSize] = {};
    std::array<BYTE, 2> protocols{};
    bool large = false;

    DWORD imageSize() const { return word(identification + kImageSizeAt); }
    DWORD bankOffset() const { return word(identification + kBankOffsetAt); }
};

bool preparePanel(LinkSession& link, const RecipeJob& job, UINT identificationFailure, PanelRecipes& panel,
                  CRecipe& recipe) {
    g_stopFlag = 0;
    if (!link.open(job.port)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return false;
    }
    if (!done(GetSystemIdentification(panel.identification))) {
        PostStatus(identificationFailure);
        return false;
    }
    if (panel.identification[kRecipeSupportByte] == 0) {
        PostStatus(IDS_NO_RECIPE_SUPPORT);
        return false;
    }
    BYTE resources[kIdentificationSize] = {};
    if (!done(GetApplicationResource(resources))) {
        PostStatus(IDS_NO_APPLICATION_RESOURCES);
        return false;
    }
    panel.protocols = ProtocolNumbers(resources);
    panel.large = (panel.identification[kLargeRecipesByte] & kLargeRecipesBit) != 0;
    recipe.m_large = panel.large;
    if (!UploadRecipeDescription(recipe)) {
        PostStatus(IDS_RECIPE_DESCRIPTION_FAILED);
        return false;
    }
    return true;
}

DWORD transferRecipeBank(BYTE direction, BYTE* buffer, DWORD size, DWORD bankOffset) {
    return ExBankTransferAllExt(direction, buffer, kRecipeBank, 0, 0, 0, size, size, kBankWindow, kBankBlock, 0,
                                bankOffset, 0);
}

// The recipe image from bank 4; empty (after posting the failure) when the
// panel did not send it.
bool readRecipeImage(std::vector<std::uint8_t>& image, DWORD size, DWORD bankOffset) {
    image.assign(size, 0);
    PostStatus(IDS_UPLOADING_RECIPES);
    const DWORD result = size == 0 ? 1 : transferRecipeBank(kReadBank, image.data(), size, bankOffset);
    PostStatus(kStatusProgress, 0);
    if (result != 0) {
        PostStatus(IDS_RECIPE_UPLOAD_FAILED);
        return false;
    }
    return true;
}

// The panel recipe file of a panel with large recipes.
bool receiveRecipeFile(std::vector<std::uint8_t>& file) {
    HGLOBAL handle = 0;
    const DWORD size = ReceivePanelFile(&handle, kPanelRecipeFile);
    if (size == 0) return false;
    if (const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(handle))) {
        file.assign(bytes, bytes + size);
        GlobalUnlock(handle);
    }
    GlobalFree(handle);
    return !file.empty();
}

void uploadOverLink(const RecipeJob& job) {
    CRecipe recipe;
    LinkSession link;
    PanelRecipes panel;
    if (!preparePanel(link, job, IDS_COMMUNICATION_FAILURE, panel, recipe)) return;
    if (recipe.m_pageCount == 0) {
        PostStatus(IDS_NO_RECIPE_DATA);
        return;
    }
    DWORD size = panel.imageSize();
    std::vector<std::uint8_t> panelFile;
    if (panel.large) {
        // Without the panel's file there are no values to export.
        if (!receiveRecipeFile(panelFile)) {
            PostStatus(IDS_RECIPE_UPLOAD_FAILED);
            return;
        }
        size = std::max<DWORD>(size, DWORD(panelFile.size()));
    }
    PostStatus(kStatusFileSize, LPARAM(size));
    std::vector<std::uint8_t> image;
    if (!readRecipeImage(image, size, panel.bankOffset())) return;
    if (panel.large) {
        const DWORD needed = GetLargeImageSize(image.data(), image.size());
        if (needed > size && !readRecipeImage(image, needed, panel.bankOffset())) return;
    }
    const RecipeImageCheck check = CheckRecipeImage(image.data(), image.size(), panel.large);
    if (check == RecipeImageCheck::NoPages) {
        PostStatus(IDS_NO_RECIPES);
        return;
    }
    if (check == RecipeImageCheck::TooShort && !panel.large) {
        PostStatus(IDS_URF_TOO_BIG);
        return;
    }
    if (!recipe.LoadImage(image.data(), image.size())) {
        PostStatus(IDS_ISF_MISMATCH);
        return;
    }
    recipe.SetSeparator(std::string(1, job.separator));
    WorkerPlugins plugins;
    plugins.load(job.pluginFolder, panel.protocols, recipe);
    WorkerTextUi ui;
    const bool written = panel.large ? recipe.ExportLargeCsv(job.textPath, ui, plugins.modules(), panelFile)
                                     : recipe.ExportCsv(job.textPath, ui, plugins.modules());
    link.close();
    // A text file that could not be written is no finished upload.
    if (!written) PostStatus(IDS_UPLOAD_ERROR);
    else PostStatus(panel.large ? IDS_LARGE_RECIPES_UPLOAD_DONE : IDS_RECIPES_UPLOAD_DONE);
}

void downloadLarge(CRecipe& recipe, const RecipeJob& job, const RecipePlugins& plugins, WorkerTextUi& ui) {
    if (!recipe.BuildPanelFile(job.textPath, ui, plugins)) {
        PostStatus(IDS_FILE_FORMAT_ERROR);
        return;
    }
    if (recipe.m_panelFile.empty()) {
        PostStatus(IDS_RECIPE_DOWNLOAD_ERROR);
        return;
    }
    PostStatus(kStatusFileSize, LPARAM(recipe.m_panelFile.size()));
    PostStatus(IDS_DOWNLOADING_RECIPES);
    const DWORD result = SendPanelFile(recipe.m_panelFile.data(), DWORD(recipe.m_panelFile.size()), kPanelRecipeFile);
    PostStatus(result != 0 ? IDS_RECIPE_DOWNLOAD_ERROR : IDS_LARGE_RECIPE_DOWNLOAD_DONE);
    PostStatus(kStatusProgress, 0);
}

// Answers true when the panel took the image.
bool downloadNormal(CRecipe& recipe, const RecipeJob& job, const RecipePlugins& plugins, WorkerTextUi& ui,
                    DWORD bankOffset) {
    if (!recipe.ImportCsv(job.textPath, ui, plugins)) {
        PostStatus(IDS_FILE_FORMAT_ERROR);
        return false;
    }
    const DWORD size = recipe.GetImageSize();
    PostStatus(kStatusFileSize, LPARAM(size));
    if (!recipe.StoreImage() || recipe.m_image.size() < size) {
        PostStatus(IDS_RECIPE_DOWNLOAD_ERROR);
        return false;
    }
    PostStatus(IDS_DOWNLOADING_RECIPES);
    const DWORD result = transferRecipeBank(kWriteBank, recipe.m_image.data(), size, bankOffset);
    PostStatus(kStatusProgress, 0);
    if (result != 0) {
        PostStatus(IDS_RECIPE_DOWNLOAD_ERROR);
        return false;
    }
    PostStatus(IDS_RECIPE_DOWNLOAD_DONE);
    return true;
}

void downloadOverLink(const RecipeJob& job) {
    CRecipe recipe;
    LinkSession link;
    PanelRecipes panel;
    if (!preparePanel(link, job, IDS_NO_IDENTIFICATION, panel, recipe)) return;
    recipe.SetSeparator(std::string(1, job.separator));
    WorkerPlugins plugins;
    plugins.load(job.pluginFolder, panel.protocols, recipe);
    WorkerTextUi ui;
    if (panel.large) {
        downloadLarge(recipe, job, plugins.modules(), ui);
        return;
    }
    if (downloadNormal(recipe, job, plugins.modules(), ui, panel.bankOffset()) && job.startAfter) {
        link.close();
        Sleep(1000);
        StartOperationMode(job.port);
    }
}

bool onMedium() { return g_linkKind == kLinkMemoryCard || g_linkKind == kLinkUsbStick; }

}  // namespace

std::array<BYTE, 2> ProtocolNumbers(const BYTE* resources) {
    switch (resources[0x10]) {
    case 1: return {resources[1], 0};
    case 2: return {resources[6], resources[0x14]};
    case 3: return {resources[0x0B], 0};
    default: return {0, 0};
    }
}

WORD ReadDescriptionBank(DWORD& size, BYTE* buffer, BYTE start, bool mode512, const DescriptionBlockReader& read) {
    const DWORD room = size;
    size = 0;
    std::vector<BYTE> area(kTransferArea);
    const DescriptionBlockReader readBlock =
        read ? read : [start](DWORD block, DWORD* count, BYTE* destination, BYTE* status, bool wide) {
            return UploadFromBankExExt(1, WORD(block), count, destination, kDescriptionBank, start, 130, 4, 0, status,
                                       wide ? 1 : 0);
        };
    for (DWORD block = 0; size < room; ++block) {
        DWORD count = std::min(kDescriptionAsk, room - size);
        BYTE status[3] = {};
        const DWORD result = readBlock(block, &count, area.data(), status, mode512);
        if (!done(result)) return WORD(result);
        const DWORD endMark = mode512 ? DWORD(status[1] | (status[2] << 8)) : status[0];
        // The link never reads more than the area holds; a last block's length
        // beyond what arrived takes what arrived.
        const DWORD arrived = std::min<DWORD>(count, kTransferArea);
        const DWORD taken = std::min({endMark == 0 ? arrived : std::min(endMark, arrived), room - size});
        std::memcpy(buffer + size, area.data(), taken);
        size += taken;
        if (endMark != 0) break;
    }
    return 0;
}

bool UploadRecipeDescription(CRecipe& recipe) {
    BYTE identification[kIdentificationSize] = {};
    const bool mode512 = done(GetSystemIdentification(identification)) && allow_512 != 0 &&
                         (identification[kBlockModeByte] & k512BlocksBit) != 0;
    std::vector<BYTE> room(kDescriptionRoom);
    DWORD size = kDescriptionRoom;
    if (ReadDescriptionBank(size, room.data(), 0, mode512) != 0) return false;
    return recipe.ParseDescription(room.data(), size);
}

DWORD SendPanelFile(const BYTE* buffer, DWORD size, const char* name) {
    if (buffer == nullptr) return 1;
    std::string fileName = name;
    MirakFileType info{};
    if (!done(GetMIPSFileTypes(&info, fileName.data(), DWORD(fileName.size())))) return 1;
    // The panel sends as many bytes as its own file holds: more than the
    // buffer has would be read from past its end.
    if (info.size > size) return 1;
    return TransferEx(const_cast<BYTE*>(buffer), 1, 0, info.size, kFileBlock, kToPanel, info.size, 1, name);
}

DWORD ReceivePanelFile(HGLOBAL* handle, const char* name) {
    *handle = 0;
    std::string fileName = name;
    MirakFileType info{};
    if (!done(GetMIPSFileTypes(&info, fileName.data(), DWORD(fileName.size()))) || info.size == 0) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, info.size);
    if (block == 0) return 0;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD result =
        bytes == nullptr ? 1 : TransferEx(bytes, 1, 0, info.size, kFileBlock, kFromPanel, info.size, 1, name);
    GlobalUnlock(block);
    if (result != 0) {
        GlobalFree(block);
        return 0;
    }
    *handle = block;
    return info.size;
}

DWORD RecipeUploadThread(TransferJob* transferJob) {
    const RecipeJob job = takeJob(transferJob);
    if (onMedium()) {
        WorkerTextUi ui;
        PostStatus(UploadRecipesFromMedia(g_linkKind, job.textPath, TheCardProgram(), TheUsbStick(), ui,
                                          job.pluginFolder));
        return 0;
    }
    uploadOverLink(job);
    return 0;
}

DWORD RecipeDownloadThread(TransferJob* transferJob) {
    const RecipeJob job = takeJob(transferJob);
    if (onMedium()) {
        WorkerTextUi ui;
        PostStatus(DownloadRecipesToMedia(g_linkKind, job.textPath, TheCardProgram(), TheUsbStick(), ui,
                                          job.pluginFolder));
        return 0;
    }
    downloadOverLink(job);
    return 0;
}
