// "Panel Setup": the property sheet on working copies of the project's panel
// setup record, panel model and passthrough settings. It owns the panel model
// list and the current model file, publishes the model, its file and the
// firmware version to its pages, and alone carries out a change of model or
// of firmware version. Every model change starts from the snapshots taken
// when the sheet was built, so only the last chosen model counts.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimopanelsetup_export.h"
#include "mec/CPropertySheetExt.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelRPTData.h"
#include "model/project/TargetSetupData.h"

namespace model {
class CPanelFile;
}
namespace panelfiles {
class CPanelMap;
}

namespace setup {

class CPanelSetupPpg;

// The sheet's Ethernet block: the board switch, the three addresses and
// settings the sheet carries unchanged.
inline constexpr int kEthernetBlockSize = 24;
using EthernetBlock = std::array<BYTE, kEthernetBlockSize>;
inline constexpr int kEthernetInUse = 0;
inline constexpr int kEthernetIp = 1;
inline constexpr int kEthernetUseGateway = 5;
inline constexpr int kEthernetGateway = 6;
inline constexpr int kEthernetSubnet = 10;

// The external devices page is offered while this bit of the feature mask
// is set.
inline constexpr DWORD kFeatureExternalDevices = 0x04;
inline constexpr DWORD kDefaultFeatureMask = 31;

// The project records count memory in blocks of this many bytes.
inline constexpr LONG kMemoryUnit = 32768;

// The panel keeps trends while bit 7 of the first feature byte is set; the
// trend buffers then take their memory from the project memory.
inline bool PanelKeepsTrends(const sTARGSETUP& setup) { return (setup.features1 & 0x80) != 0; }

// The most trend buffer memory, in KB, that the project file keeps: a
// larger value reads back as none.
inline constexpr LONG kMostKeptTrendKb = 1024;

// The project memory the pages store, in memory units, for what the chosen
// entry leaves beside the trend buffers (0 KB while the panel keeps no
// trends); none when the trend buffers would take more than that. The record
// keeps the count in a byte: a larger memory (a memory card's) saturates, as
// the save's own recount does.
inline constexpr LONG kMostStoredProjectMemory = 255;
inline std::optional<LONG> StoredProjectMemory(LONG availableProjectMemory, LONG trendBuffersKb) {
    const LONG left = availableProjectMemory - trendBuffersKb * 1024;
    if (left < 0) return std::nullopt;
    return std::min(left / kMemoryUnit, kMostStoredProjectMemory);
}

// The sheet's memory figures, all in bytes but the code and the index.
struct PanelMemoryFigures {
    LONG driverSize = 0;
    LONG blockSize = 0;
    LONG panelMemory = 0;
    LONG availableProjectMemory = 0;
    LONG cardSizeCode = 0;
    LONG memoryIndex = 0;
    LONG backupMemory = 0;
};

class PAVIMOPANELSETUP_EXPORT CPanelSetupDlg : public CPropertySheetExt {
public:
    static constexpr int kMaxPages = 6;
    // The notice that the memory figures changed.
    static constexpr int kMemoryChanged = 2;

    CPanelSetupDlg(CTargetSetupData* targetSetup, CPanelDisplayData* panelModel, CPanelRPTData* passthrough,
                   EthernetBlock* ethernet, std::vector<std::array<BYTE, 134>>* nodeDrivers, WORD* projectWord,
                   std::string* uploadPassword, BOOL hasBitmaps, CWnd* parent = nullptr);
    ~CPanelSetupDlg() override;

    void SetPanelsFolder(const std::string& programFolder);
    const std::string& PanelsFolder() const { return panelsFolder_; }
    void SetDriverSize(LONG bytes) { memory_.driverSize = bytes; }
    void SetFeatureMask(DWORD mask) { featureMask_ = mask; }

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // Opens the current model file for the panel model chunk's codes and
    // publishes it; done by OnInitDialog, callable without a window.
    void OpenCurrentModel();
    BOOL ChangePanelModel(const std::string& modelName);
    void ChangeFirmwareVersion(int version);
    // The generic model's display type: its description is read anew.
    void ChangeDisplayCode(int displayCode);
    // The figures a memory entry of the model gives, the sheet's unchanged.
    PanelMemoryFigures MemoryFiguresOf(int memoryIndex, LONG backupBytes) const;
    void UpdateMemoryFigures(int memoryIndex, LONG backupBytes);
    // Whether the model, its firmware or display changed, or the project
    // memory or the card size differ from what the figures first gave: the
    // pages rewrite the project's memory bytes only then, so a sheet closed
    // with nothing changed leaves them as stored.
    bool MemoryFiguresChanged() const;
    void SetMemoryIndex(int index);
    void SetBackupMemory(LONG bytes);
    void MarkPagesForReload();
    void NotifyPages(int code);
    CPanelSetupPpg* FindPage(const CRuntimeClass* pageClass) const;
    // Whether the external devices page offers the serial port kinds: only
    // the display settings page can tell, and without it they are offered.
    BOOL SerialInterfaceOffered() const;
    int GetPageTableCount() const { return pageCount_; }
    CPanelSetupPpg* GetTablePage(int index) const { return index < pageCount_ ? pages_[index] : nullptr; }
    // Builds the page table; DoModal does it, tests of the table may too.
    void CreatePages();

    const PanelMemoryFigures& Memory() const { return memory_; }
    const model::CPanelFile* CurrentFile() const { return file_.get(); }
    panelfiles::CPanelMap& ModelList();
    int FirmwareVersion() const { return firmwareVersion_; }
    BOOL HasBitmaps() const { return hasBitmaps_; }
    EthernetBlock* Ethernet() const { return ethernet_; }
    WORD* ProjectWord() const { return projectWord_; }
    std::string* UploadPassword() const { return uploadPassword_; }

    // Two project values the sheet edits beside the chunks: the command menu
    // byte and the filling character of numeric fields. The caller puts them
    // in and takes them back with the panel setup command, so Cancel and Undo
    // cover them too.
    void SetCommandMenuByte(BYTE value) { commandMenu_ = value; }
    BYTE CommandMenuByte() const { return commandMenu_; }
    void SetFillingCharacter(char value) { fillingCharacter_ = value; }
    char FillingCharacter() const { return fillingCharacter_; }

    // Which working copies the sheet or its pages changed.
    void MarkTargetSetupModified() { targetSetupModified_ = true; }
    void MarkPanelModelModified() { panelModelModified_ = true; }
    void MarkPassthroughModified(bool modified) { passthroughModified_ = modified; }
    bool IsTargetSetupModified() const { return targetSetupModified_; }
    bool IsPanelModelModified() const { return panelModelModified_; }
    bool IsPassthroughModified() const { return passthroughModified_; }

private:
    void AddTablePage(CPanelSetupPpg* page);
    void PublishCurrent(const std::string& name);
    void UpdateGatewayByte();
    std::unique_ptr<model::CPanelFile> OpenModelByName(const std::string& name);

    std::unique_ptr<panelfiles::CPanelMap> modelList_;
    std::unique_ptr<model::CPanelFile> file_;
    int firmwareVersion_ = 0;
    CTargetSetupData* targetSetup_;
    CTargetSetupData targetSnapshot_;
    CPanelDisplayData* panelModel_;
    CPanelDisplayData panelSnapshot_;
    CPanelRPTData* passthrough_;
    CPanelRPTData passthroughSnapshot_;
    std::string panelsFolder_;
    EthernetBlock* ethernet_;
    std::vector<std::array<BYTE, 134>>* nodeDrivers_;
    WORD* projectWord_;
    std::string* uploadPassword_;
    BOOL hasBitmaps_;
    int displayPageOption_ = 1;
    PanelMemoryFigures memory_;
    std::optional<PanelMemoryFigures> firstMemory_;
    bool modelChanged_ = false;
    DWORD featureMask_ = kDefaultFeatureMask;
    CPanelSetupPpg* pages_[kMaxPages + 1] = {};
    int pageCount_ = 0;
    BYTE commandMenu_ = 0;
    char fillingCharacter_ = '\0';
    bool targetSetupModified_ = false;
    bool panelModelModified_ = false;
    bool passthroughModified_ = false;
};

}  // namespace setup
