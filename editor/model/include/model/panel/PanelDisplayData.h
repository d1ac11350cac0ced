// CPanelDisplayData: the panel model a project is made for. Its centre is
// the 120-byte display record (display geometry, firmware, colours,
// capabilities); beside it the chunk keeps the model's further capabilities
// and colours. It is filled from DISPLAYS32.INI, from the model's
// description file and from the project's panel model block, and brings the
// panel setup record and the display record into line with each other.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/chunks/DataChunk.h"
#include "sDISPLAYREC.h"
#include "sMPIFEATURESET.h"
#include "pavimomodel_export.h"

class CTargetSetupData;

namespace model {
class CPanelFile;
}

#define PANEL_DISPLAY_SIGNATURE 0x445B0050u
#define PANEL_MODEL_BLOCK_SIZE 131
// Byte 124 of the block: bits 0 and 1 are the chunk's (256-colour objects,
// object repositioning); bits 2 to 7 are the panel's command menu access
// (bit 2 macro command only, bits 3 to 7 the delay in seconds), which the
// panel setup sheet writes into the project's block itself.
inline constexpr std::size_t kPanelModelCommandMenuAt = 124;
inline constexpr BYTE kPanelModelCommandMenuBits = 0xFC;

class PAVIMOMODEL_EXPORT CPanelDisplayData : public CDataChunk {
public:
    CPanelDisplayData();
    CPanelDisplayData(const CPanelDisplayData& other);
    // Attached to a record owned elsewhere.
    explicit CPanelDisplayData(sDISPLAYREC* record);
    CPanelDisplayData& operator=(const CPanelDisplayData& other);
    ~CPanelDisplayData() override;

    void CopyNumbers(const CDataChunk& other) override;
    virtual DWORD GetClassSignature() const { return PANEL_DISPLAY_SIGNATURE; }
    void SetDefaults() override;
    virtual void AttachRecord(sDISPLAYREC* record);
    virtual void AttachRecordKeep(sDISPLAYREC* record);
    virtual void CopyRecordTo(sDISPLAYREC& record) const;

    BOOL ResetRecord();
    sDISPLAYREC* GetRecord() const { return record_; }
    void CopyRecordFrom(const sDISPLAYREC& record);
    const std::string& GetModelFileName() const { return modelFile_; }
    void SetModelFileName(std::string fileName) { modelFile_ = std::move(fileName); }
    int GetFirmwareVersion() const;

    // The display part of the record from DISPLAYS32.INI.
    void ReadDisplayType(int displayType);
    BOOL ReadModelDescription(const model::CPanelFile& file, int firmwareVersion, BOOL reset);
    BOOL ReadModelDescriptionFile(const std::string& fileName, int firmwareVersion, BOOL reset);
    static bool ModelFileValueIsList(const model::CPanelFile& file, int version, const char* key);
    BOOL SyncWithTargetSetup(CTargetSetupData& setup);
    // The project's 131-byte panel model block.
    void StoreIntoProject(BYTE* block);
    void LoadFromProject(const BYTE* block);
    void GetMPIFeatureSet(sMPIFEATURESET& out) const;

    // Capabilities beside the record.
    struct Colour {
        LONG red = 0, green = 0, blue = 0;
    };
    std::array<Colour, 7> colours{};
    bool doubleProtocolSelectable = false;
    LONG objectRepositioning = 0;
    LONG optionFlag = 0;
    LONG twoColourTouchOptDisabled = 0;
    WORD brandCode = 0;
    WORD highColourDisplay = 0;
    WORD firmwareType = 0;
    LONG mpiDownload = 0, mpiOnBoard = 0, largeRecipes = 0;
    WORD cyclicDataTransfers = 32;
    LONG writeOnlyGenericToggle = 0, usbTransfer = 0, enhancedAlarmPresentation = 0, enhancedAlarmColours = 0,
         enhancedAlarmEvents = 0, trueTypeNumericFields = 0, showHideObjects = 0, fieldLeadingZeros = 0,
         fieldDisplayCharacter = 0, maskedDataEntry = 0, selectionByObjectId = 0;
    WORD videoChannels = 0, videoWindows = 0;
    LONG only256Colours = 0, programmableInterface = 0;
    LONG internalMemory = 0;
    LONG onOffButton = 0;
    // Trend buffer memory in KB chosen in the panel setup; 0 is the model's
    // default. It is the panel option word of the project's model block
    // (offset 122), so it is 16 bits wide there.
    LONG trendMemoryKb = 0;

private:
    void AdoptCurrentPanelForOlderProject(sTARGSETUP& setup);
    void RecomputeSemiGraphicsBit();
    // Video channels and windows from "channels,windows": at most 3 and 2;
    // missing parts and values of 0 or below give 3 and 1.
    void ReadVideoChannels(const model::CPanelFile& file, int version);

    sDISPLAYREC* record_ = nullptr;
    bool owned_ = false;
    std::string modelFile_;
};

namespace model {

// The application's one current display record, shared by every reader of
// the panel in use.
PAVIMOMODEL_EXPORT sDISPLAYREC& CurrentDisplayRecord();
// The current panel's firmware as major x 100 + minor (bytes 112 and 113).
PAVIMOMODEL_EXPORT int CurrentPanelFirmware();
// The document's panel model chunk (attached to the current record); null
// while no document has one.
PAVIMOMODEL_EXPORT CPanelDisplayData* CurrentPanelModel();
PAVIMOMODEL_EXPORT void SetCurrentPanelModel(CPanelDisplayData* chunk);

// Application limits that the model description sets for the editor's
// bitmap and control code.
struct ApplicationLimits {
    LONG maxBitmaps = 511;
    LONG maxBitmapsIndexTable = 14208;
    LONG displayControls = 1;
};
PAVIMOMODEL_EXPORT ApplicationLimits& CurrentApplicationLimits();

}  // namespace model
