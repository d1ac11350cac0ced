// CTargetSetupData: the chunk through which the editor reads and changes the
// panel setup record (the first 427 bytes of the project image): printer,
// date and time formats, display type, project memory, the first protocol
// and its reserved data areas, the panel network and the feature switches.
// It owns a copy of the record or is attached to the image's, and carries
// the first three bytes of the image's 13-byte panel setup extension.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/chunks/DataChunk.h"
#include "sTARGSETUP.h"
#include "pavimomodel_export.h"

namespace model {
class CPanelFile;
}

#define TARGET_SETUP_SIGNATURE 0x54570053u
#define TARGET_SETUP_EXTENSION_SIZE 13
// Bytes of the extension the chunk carries.
#define TARGET_SETUP_EXTENSION_CARRIED 3

class PAVIMOMODEL_EXPORT CTargetSetupData : public CDataChunk {
public:
    CTargetSetupData();
    CTargetSetupData(const CTargetSetupData& other);
    CTargetSetupData& operator=(const CTargetSetupData& other);
    ~CTargetSetupData() override;

    void CopyNumbers(const CDataChunk& other) override;
    virtual DWORD GetClassSignature() const { return TARGET_SETUP_SIGNATURE; }
    void SetDefaults() override;

    // Attaches the chunk to a record owned elsewhere (an owned one is freed).
    void SetRecordPointer(sTARGSETUP* record);
    BOOL ResetRecord();
    sTARGSETUP* GetRecord() const { return record_; }
    bool IsOwned() const { return owned_; }
    const std::array<BYTE, TARGET_SETUP_EXTENSION_SIZE>& GetExtension() const { return extension_; }
    void CopyRecordFrom(const sTARGSETUP& record);
    void CopyRecordTo(sTARGSETUP& record) const;

    // The extension arguments are the image's 13-byte block; null leaves the
    // carried bytes as they are.
    virtual BOOL LoadFromImage(const sTARGSETUP& source, const BYTE* extension);
    virtual BOOL StoreIntoImage(sTARGSETUP& target, BYTE* extension);

    // Printer, date, time, memory and internal controller settings of a new
    // project from Pavimo32.ini and the current panel model's file.
    void ApplyIniDefaults();
    // The memory card and project memory the current panel model's file
    // proposes (nothing without a model file or its memory list).
    void ApplyModelMemoryDefaults();
    // The panel's capabilities from its model description file.
    BOOL ReadModelDescription(const model::CPanelFile& file, int firmwareVersion, BOOL reset);
    BOOL ReadModelDescriptionFile(const std::string& fileName, int firmwareVersion, BOOL reset);
    // Byte 13 from the memory card code and the model file.
    void RecalculateProjectMemory();
    static bool HasMemoryCard(const sTARGSETUP& record) { return record.memoryCardCode != 0; }

private:
    void ApplyMemoryDefaults(const model::CPanelFile& file, int version);
    void ApplyPrinterPortDefaults();

    sTARGSETUP* record_ = nullptr;
    std::array<BYTE, TARGET_SETUP_EXTENSION_SIZE> extension_{};
    bool owned_ = false;
};

namespace model {

// Memory-card size code of a panel memory value (63 gives 1 ... 65535
// gives 11); 3 for any other value.
BYTE MemoryCardCode(LONG memory);

// Size in bytes of the panel-side protocol drivers of the current project,
// which the project memory leaves room for; the transfer code installs it
// (0 without one).
PAVIMOMODEL_EXPORT void SetPanelDriverSizeSource(std::function<DWORD()> source);
PAVIMOMODEL_EXPORT DWORD PanelDriverSize();

// How a caller reads the main INI file's printer and format keys: nothing
// where it takes a key as not given. The new project image and the target
// setup chunk read the same keys but differ on that (a key that exists, a
// value that is not empty) and on how a number is read.
struct PrinterIniReader {
    std::function<std::optional<std::string>(const char* section, const char* key, const std::string& fallback)> text;
    std::function<std::optional<LONG>(const char* section, const char* key, LONG fallback)> number;
};

// The date and time formats, printer type, page size, line feeds and
// protocol a new project takes from the main INI file; a 0-or-1 switch
// with any other value keeps its bits.
PAVIMOMODEL_EXPORT void ApplyPrinterAndFormatIniDefaults(sTARGSETUP& record, const PrinterIniReader& ini);

}  // namespace model
