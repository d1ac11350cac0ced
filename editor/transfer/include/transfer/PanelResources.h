// What "Get Panel Resources" makes of a panel's answers: the resource
// summary the dialog shows, the panel model record the document takes over
// after Yes, the texts of the dialog's value fields and the memory settings
// that Yes copies into the project.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "pavimotransfer_export.h"
#include "transfer/PanelRecords.h"
#include "win32/types.h"

namespace transfer {

// The panel's resources in short, from its identification and application
// resource record.
struct ResourceSummary {
    BYTE protocol = 0;          // protocol number of the protocol location
    BYTE version = 0;           // its version: high nibble major, low nibble minor
    BYTE projectFlag = 255;     // 0: a project is stored; 255 otherwise
    BYTE displayType = 0;
    BYTE freeMemory = 255;      // free memory of the project location in 16 KB units; 255 not given
    BYTE externalKeyboard = 0;
    BYTE rows = 0;
    WORD eventListLength = 0;
};

constexpr BYTE kMemoryNotGiven = 255;

// What the model list found for the panel.
struct ModelMatch {
    bool matched = false;
    bool changed = false;       // the model file differs from what the panel reports
    std::string fileName;       // the matched model's file
    std::string modelName;      // its "ModelName"
};

#pragma pack(push, 1)
// The panel model record the transfer manager hands to the document.
struct PanelModelRecord {
    WORD modelId;          // 0: bits 0-11 of the identification's model id; the model chooser may replace it
    WORD chooserValue;     // 2: the brand the model chooser returns
    WORD firmwareVersion;  // 4: major x 100 + minor
    WORD displayType;      // 6
    WORD graphics;         // 8
    WORD touchscreen;      // 10
    WORD firmwareType;     // 12
    DWORD cardBased;       // 14
    WORD secondProtocol;   // 18
    char modelFile[260];   // 20: file name of the matched panel model, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(PanelModelRecord) == 280);
static_assert(offsetof(PanelModelRecord, cardBased) == 14);
static_assert(offsetof(PanelModelRecord, modelFile) == 20);

// The summary of a panel that answered: `driver` is the editor's current
// first-protocol driver (its protocol and version stand in when the
// protocol location holds none), `driverSize` what a download would send
// for it, `projectMemoryCode` byte 13 of the project.
PAVIMOTRANSFER_EXPORT ResourceSummary SummarizePanelResources(const SystemIdentification& identification,
                                                              const ApplicationResource& resource,
                                                              const TransferMemoryOptions& options,
                                                              const DriverIdentity& driver, DWORD driverSize,
                                                              BYTE projectMemoryCode);

// The record of the panel with its firmware major's bit 7 cleared.
PAVIMOTRANSFER_EXPORT PanelModelRecord BuildPanelModelRecord(const SystemIdentification& identification,
                                                             const ApplicationResource& resource,
                                                             const ModelMatch& match);

// Card sizes of a card-based panel: codes 129 to 138 are 4 MB to 2 GB, any
// other code 2 MB.
DWORD CardMegabytes(BYTE code);
// The card size as the dialog shows it ("16MB ", "0MB " for code 0).
std::string CardSizeText(BYTE code);
// What the card is: "USB", "Panel Memory" or "SSFDC".
std::string CardKindText(const SystemIdentification& identification);

// What the dialog's texts need beside the panel's records.
struct ResourceTextInput {
    SystemIdentification identification;
    ApplicationResource resource;
    ModelMatch match;
    std::string firstDriverName;   // empty: no driver for the summary's protocol is installed
    std::string secondDriverName;  // empty: none for the panel's second protocol
    bool displayFound = false;     // the display description list has the summary's display type
    std::string displayName;
    int displayRows = 0;
    bool externalMemory = false;   // the external-memory option
};

// The value fields 1899 to 1915 by item id. The free memory is halved into
// 32 KB units on the way: `summary` holds the halved value afterwards (1
// for "< 32 Kb"), as Yes stores it.
PAVIMOTRANSFER_EXPORT std::map<int, std::string> FormatResourceItems(const ResourceTextInput& input,
                                                                     ResourceSummary& summary);

// Yes: the summary's memory (32 KB units) becomes the project's memory code
// when it is given and differs; a card-based panel's card size sets the
// external memory code (byte 404) and the memory code 22 when it is one of
// 2, 4, 8, 16 or 32 MB, else byte 404 is 0. `project` is the 1002-byte
// project record; true when a byte changed.
PAVIMOTRANSFER_EXPORT bool ApplyResourceMemory(const ResourceSummary& summary,
                                               const SystemIdentification& identification, BYTE* project);

}  // namespace transfer
