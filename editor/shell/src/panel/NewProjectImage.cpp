/*
 * Builds the memory image of a new project and makes it the current one. CreateNewProjectImage
 * allocates the image, a display block and a setup block first, so that running out of memory
 * leaves the open project as it was. It then fills the root record, either from the panel setup of
 * the open project or from fixed and INI defaults, and adds texts, the first page, panel parts and
 * serial defaults. The root record is addressed by byte offsets, which have to agree with the
 * layout of sPROJECT.
 */
#include "shell/panel/NewProjectImage.h"

#include <cstring>
#include <optional>
#include <vector>

#include "panelreports/ReportImage.h"
#include "StringFolder.h"
#include "afx/CString.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectImage.h"
#include "model/project/TargetSetupData.h"
#include "shell/resource.h"
#include "shell/app/Managers.h"
#include "shell/project/ProjectData.h"
#include "shell/document/SpecialPageTable.h"
#include "shell/project/TouchFolder.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

// Root record offsets of the defaults.
constexpr std::size_t kDescription = 0;
constexpr std::size_t kPageWidth = 4;
constexpr std::size_t kPageLength = 5;
constexpr std::size_t kDisplayType = 12;
constexpr std::size_t kNetworkWord55 = 55;
constexpr std::size_t kNetworkDword57 = 57;
constexpr std::size_t kNetworkFlags61 = 61;
constexpr std::size_t kPlcMode = 405;
constexpr std::size_t kNetworkKey = 409;
constexpr std::size_t kNetworkEnabled = 411;
// The copy from the open project ends before this offset. Report words, languages and serial
// settings lie beyond it and are set anew for every image.
constexpr std::size_t kPanelSetupSize = 427;
constexpr std::size_t kLanguageCount = 855;
constexpr std::size_t kStartLanguage = 856;
constexpr std::size_t kLanguages = 861;
constexpr std::size_t kSerial = 865;
constexpr std::size_t kReportWords = 822;
// Block sizes.
constexpr std::size_t kDisplayRecordSize = 131;
constexpr std::size_t kSetupBlockSize = 420;
// At this offset and the next two, the setup block holds the addresses of its sub-records.
constexpr std::size_t kSetupRuntime = 28;
constexpr std::size_t kSetupAlarmOptions = 32;
constexpr std::size_t kSetupExtension = 64;

const char* const kPrinterTypes[] = {"TTY-printer"};

// Copies bytes because offsets such as 57 and 409 are not aligned for their types. The template
// argument sets how many bytes are written, so callers name it: put<WORD> writes two.
template <typename T>
void put(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

std::string loadString(UINT id) {
    CString text;
    text.LoadString(id);
    return text.GetString();
}

bool iniHasKey(const std::string& ini, const char* section, const char* key) {
    char value[256];
    // An unusual default text shows whether the key exists: if it comes back, the key is missing.
    // A key that is present but empty gives an empty text and so counts as held.
    const char* missing = "\x01missing";
    GetPrivateProfileString(section, key, missing, value, sizeof value, ini.c_str());
    return std::strcmp(value, missing) != 0;
}

std::string iniText(const std::string& ini, const char* section, const char* key, const std::string& fallback) {
    char value[256];
    GetPrivateProfileString(section, key, fallback.c_str(), value, sizeof value, ini.c_str());
    return value;
}

void clearNetwork(BYTE* root) {
    put<WORD>(root + kNetworkKey, 0);
    root[kNetworkEnabled] = 0;
    // Clears the lowest bit alone, so 0x07 becomes 0x06 and the other flags stay.
    root[kNetworkFlags61] &= static_cast<BYTE>(~1u);
    put<WORD>(root + kNetworkWord55, 0);
    put<DWORD>(root + kNetworkDword57, 0);
}

// Printer and format defaults of the main INI file: only the keys it holds,
// a number read as the profile reads it.
void applyIniDefaults(sPROJECT& project, const std::string& ini) {
    // An empty optional stands for a missing key. The separate test is needed because the profile
    // calls return the fallback for a missing key, which looks just like a stored value.
    const model::PrinterIniReader reader{
        [&ini](const char* section, const char* key, const std::string&) -> std::optional<std::string> {
            if (!iniHasKey(ini, section, key)) return std::nullopt;
            return iniText(ini, section, key, "");
        },
        [&ini](const char* section, const char* key, LONG fallback) -> std::optional<LONG> {
            if (!iniHasKey(ini, section, key)) return std::nullopt;
            return static_cast<LONG>(GetPrivateProfileInt(section, key, fallback, ini.c_str()));
        }};
    model::ApplyPrinterAndFormatIniDefaults(project.targetSetup, reader);
}

// The setup block with its three sub-records; 0 when memory runs out.
VADDR allocSetupBlock() {
    const VADDR setup = win32::heapCalloc(kSetupBlockSize);
    const VADDR runtime = win32::heapCalloc(8);
    const VADDR alarms = win32::heapCalloc(203);
    const VADDR extension = win32::heapCalloc(13);
    if (!setup || !runtime || !alarms || !extension) {
        // One failure gives up all four blocks, so the caller gets either a complete setup block
        // or 0 and has nothing left to free.
        for (VADDR block : {setup, runtime, alarms, extension}) win32::heapFree(block);
        return 0;
    }
    BYTE* bytes = win32::resolve(setup, kSetupBlockSize).data();
    put<VADDR>(bytes + kSetupRuntime, runtime);
    put<VADDR>(bytes + kSetupAlarmOptions, alarms);
    put<VADDR>(bytes + kSetupExtension, extension);
    return setup;
}

// The sub-records go first, because their addresses are stored in the block that is freed last.
void freeSetupBlock(VADDR setup) {
    if (!setup) return;
    BYTE* bytes = win32::resolve(setup, kSetupBlockSize).data();
    for (std::size_t at : {kSetupRuntime, kSetupAlarmOptions, kSetupExtension}) {
        VADDR sub;
        std::memcpy(&sub, bytes + at, sizeof sub);
        win32::heapFree(sub);
    }
    win32::heapFree(setup);
}

// What the panel itself brings into a new image: the default touch grid of a
// touch panel and the table of the built-in screens of a panel that draws
// its own.
void addPanelParts(sPROJECT& project, const CPanelDisplayData* panelModel) {
    const sDISPLAYREC* display = panelModel ? panelModel->GetRecord() : nullptr;
    // Without a panel model or its record, the image gets neither a touch grid nor a screen table.
    if (display == nullptr) return;
    if (display->displayFlags & DISPLAY_FLAG_TOUCH)
        CreateDefaultTouchFolder(project, display->touchType, display->touchColumns, display->touchRows,
                                 static_cast<BYTE>(CPanelMgr::GetTouchFolderCode(CPanelMgr::GetTouchLevel(),
                                                                                 CPanelMgr::GetTouchBit())));
    if (display->displayFlags & DISPLAY_FLAG_SEMIGRAPHICS) CreateSpecialPageTable(project);
}

// The serial and modem defaults at 865-890.
void writeSerialDefaults(sPROJECT& project, BYTE* root) {
    // Clears bytes 865 to 890. It has to come first, since the values below are written into this
    // range.
    std::memset(root + kSerial, 0, 26);
    put<WORD>(root + 866, 9600);
    root[869] = 8;
    root[870] = 1;
    // The root record holds not the text but the number CheckStringIn returns for it in this
    // project.
    put<WORD>(root + 874, CheckStringIn("ATD\r", &project));
    put<WORD>(root + 876, CheckStringIn("+++", &project));
    put<WORD>(root + 878, CheckStringIn("ATH0\r", &project));
    // Six words, from 880 to 890 in steps of two.
    for (std::size_t at = 880; at <= 890; at += 2) put<WORD>(root + at, CheckStringIn("", &project));
}

}  // namespace

// An unknown name gives the last index, so the result can always be passed to PrinterTypeName.
int PrinterTypeIndex(const std::string& name) {
    constexpr int count = static_cast<int>(std::size(kPrinterTypes));
    for (int i = 0; i < count; ++i)
        if (name == kPrinterTypes[i]) return i;
    return count - 1;
}

// An index out of range gives an empty text, never null.
const char* PrinterTypeName(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kPrinterTypes)) ? kPrinterTypes[index] : "";
}

// A caller that passes current must hold a lock on it; success ends that lock, failure leaves it
// in place. The returned image stays locked, because g_pProject points into it. On failure the
// result is 0 and the global project is unchanged.
HGLOBAL CreateNewProjectImage(HGLOBAL current, const NewProjectSettings& settings) {
    const HGLOBAL image = model::AllocProjectImage();
    auto* project = image ? static_cast<sPROJECT*>(GlobalLock(image)) : nullptr;
    const VADDR display = win32::heapCalloc(kDisplayRecordSize);
    const VADDR setup = allocSetupBlock();
    // Page records are allocated only once the three other blocks are there, as the tests run from
    // left to right.
    if (project == nullptr || !display || !setup || !model::AllocPageRecords(*project, 1)) {
        win32::heapFree(display);
        freeSetupBlock(setup);
        if (image) {
            GlobalUnlock(image);
            model::ReleaseProjectImage(image);
        }
        return 0;
    }
    BYTE* root = reinterpret_cast<BYTE*>(project);
    BYTE* block = win32::resolve(display, kDisplayRecordSize).data();
    // The whole block, colour code and model flags included: the document
    // builds the panel model back from it.
    if (settings.panelModel != nullptr) settings.panelModel->StoreIntoProject(block);
    // Written after StoreIntoProject, so the first four bytes hold the block size whatever the
    // model put there.
    put<DWORD>(block, kDisplayRecordSize);

    if (current) {
        // The panel setup of the open project; its network is not carried over.
        if (const auto* old = static_cast<const BYTE*>(GlobalLock(current))) {
            // Only the first 427 bytes are taken over. The changes to the PLC mode and the network
            // below have to follow this copy, or it would undo them.
            std::memcpy(root, old, kPanelSetupSize);
            GlobalUnlock(current);
        }
        // The caller's lock of the open project ends here: the new image takes its place.
        GlobalUnlock(current);
        // Clears bits 1 and 2 and keeps the rest: 0x0F becomes 0x09.
        root[kPlcMode] &= static_cast<BYTE>(~0x06u);
        clearNetwork(root);
    } else {
        root[kDisplayType] = settings.displayType;
        clearNetwork(root);
        // Set before the INI file is read, so the printer and format keys it holds are applied
        // last.
        root[kPageWidth] = 80;
        root[kPageLength] = 65;
        applyIniDefaults(*project, settings.iniPath);
    }
    // Assigned after the copy from the open project, so these fields name the new image's own
    // blocks whatever the copy brought along.
    project->panelModel = display;
    project->setupBlock = setup;

    // The empty report image marks the printer set up; a new project has
    // set up nothing yet.
    CreateReportImage(*project);
    // Bytes 822 to 833 are cleared only after CreateReportImage has run.
    std::memset(root + kReportWords, 0, 12);
    put<WORD>(root + kDescription, CheckStringIn(settings.description.c_str(), project));
    // A new project starts with one language, number 0, which is also the start language.
    root[kLanguageCount] = 1;
    root[kStartLanguage] = 0;
    put<DWORD>(root + kLanguages, 0);
    // This is the single page record allocated above; its name is the page prefix from the
    // resources followed by "1".
    sPAGEREC* page = model::GetPageRecord(*project, 1);
    page->nameText = CheckStringIn((loadString(IDS_PAGE_PREFIX) + "1").c_str(), project);
    addPanelParts(*project, settings.panelModel);
    writeSerialDefaults(*project, root);

    // The globals change only here, when the image is complete, so they never point to a
    // half-filled project.
    g_hProject = image;
    g_pProject = project;
    return image;
}
