// The firmware check over the panel link, without the link and the
// windows: the code files of the firmware folder and their list file, the
// panel's file list and card properties as the panel reports them, the
// comparison of two code file versions, the proposal of what to replace,
// the checks of the user's choice and the card queries.
//
// A panel keeps up to four code files on its card, one of each kind: boot
// (1), firmware (2), MIPS code (3) and MIPS service (4). Everything below
// numbers them that way; slot k - 1 of a table holds kind k.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimotransfer_export.h"
#include "win32/types.h"

namespace transfer {

constexpr int kCodeKinds = 4;
constexpr BYTE kOtherCardFile = 100;  // a card file that is no code file

// One code file: of the folder or of the panel's card.
struct FirmwareRecord {
    SHORT type = 0;          // panel type code
    BYTE kind = 0;           // 1 to 4
    WORD compatibility = 0;  // first character in the high byte
    std::array<char, 4> version{};
    std::array<char, 2> release{};
    std::array<char, 2> third{};
    std::string fileName;  // folder files: the list file's form of the name (20 characters)
    DWORD size = 0;        // panel files: the size the card reports
};

// Result 1 when `a` is newer, -1 older, 0 equal: type code, the four version
// characters, release and third part, each as signed characters.
PAVIMOTRANSFER_EXPORT int CompareFirmware(const FirmwareRecord& a, const FirmwareRecord& b);

// The combo box text: "type/VVVV-CC", then "-RR" and "-TT" when not "00";
// `withThird` false leaves the last part off (the panel's own files).
PAVIMOTRANSFER_EXPORT std::string FirmwareDisplayText(const FirmwareRecord& record, bool withThird = true);

// Slot flags.
constexpr BYTE kSlotSelected = 0x01;
constexpr BYTE kSlotPresent = 0x02;
constexpr BYTE kSlotFromFile = 0x04;

struct FirmwareSlot {
    BYTE flags = 0;
    FirmwareRecord record;
    bool present() const { return (flags & kSlotPresent) != 0; }
    bool selected() const { return (flags & kSlotSelected) != 0; }
};
using FirmwareSlots = std::array<FirmwareSlot, kCodeKinds>;

// ---- The firmware folder and its list file -------------------------------

// The folder's code file names match "??????-??????-??.bin" and are exactly
// 20 characters long.
bool IsCodeFileName(const std::string& name);
// The 32-character record of a code file name: the name in upper case with a
// '-' at 10 made a blank, then its 12-character short name.
PAVIMOTRANSFER_EXPORT std::string FirmwareListRecord(const std::string& longName);
// Lists the folder's code files, sorts their records and writes the list
// file (words 1, 32 and the count, then the records); false when the file
// cannot be written.
PAVIMOTRANSFER_EXPORT bool WriteFirmwareListFile(const std::string& folder, const std::string& listFile);
// Reads a list file back; nothing when it cannot be opened or its head is
// not 1, 32. Records of an unknown kind or of type code 0 are skipped; a
// short read ends the list.
PAVIMOTRANSFER_EXPORT std::optional<std::vector<FirmwareRecord>> ReadFirmwareListFile(const std::string& listFile);
// The folder's file of a list record (case-insensitive, as the folder's own
// names may be in any case); empty when there is none.
PAVIMOTRANSFER_EXPORT std::string FindFolderFile(const std::string& folder, const FirmwareRecord& record);

// ---- What the panel reports ---------------------------------------------

// A file of the panel's card; kind kOtherCardFile for one that is no code
// file.
struct PanelCardFile {
    FirmwareRecord record;
    std::string name;
};

// The panel's file list as UploadSSFDCFileProperties2 answers it. Nothing
// when the walk fails: a head with byte 3 or byte 4 set, a record shorter
// than its head or past the list, or records that do not end exactly at the
// list's length. `oneByteAllowed` tells whether a one-byte list stands for
// no files (the identification says so).
PAVIMOTRANSFER_EXPORT std::optional<std::vector<PanelCardFile>> ParsePanelFileList(const BYTE* list, std::size_t length,
                                                                                   bool oneByteAllowed);

// Whether the card holds a plausible code file of every kind in `mask`
// (bit 0 boot .. bit 3 MIPS service), from the raw list.
PAVIMOTRANSFER_EXPORT bool CardListHoldsKinds(const BYTE* list, std::size_t length, WORD mask);

// The card properties block (30 bytes as the link gives it).
struct CardProperties {
    WORD value12 = 0, value14 = 0, value16 = 0;
    DWORD value18 = 0, value22 = 0, value26 = 0;
    // Both words at 12 and 16 zero: the panel's boot cannot report its card.
    bool usable() const { return value12 != 0 || value16 != 0; }
    DWORD freeSpace() const { return DWORD(value16) * value14; }
};

// Card queries: 1 to 4 the size of the panel's file of that kind (0 without
// one), 128, 129 and 130 the card sizes, 131 the free space; 0 otherwise.
PAVIMOTRANSFER_EXPORT DWORD CardQueryValue(int query, const std::vector<PanelCardFile>& files,
                                           const CardProperties& card);

// The panel's firmware type: identification character 3 when it is above
// '9' and character 15 is 'p'; else 0.
PAVIMOTRANSFER_EXPORT BYTE PanelFirmwareType(const BYTE* identification);
// The two firmware type character tests of the download and the upload.
PAVIMOTRANSFER_EXPORT bool FirmwareTypeAtLeastF(char type);
PAVIMOTRANSFER_EXPORT bool FirmwareTypeOfSeries6(char type);

// ---- Proposal and choice -------------------------------------------------

// The kinds the `FWMustBeOnSSFDC` setting requires: bit k - 1 for kind k.
inline bool Required(WORD mask, int kind) { return (mask >> (kind - 1)) & 1; }

// The expected type code of each kind from the model file's list of type T
// (element 0 is T itself; an index past the list gives element 0); nothing
// when the list is empty or does not start with T.
PAVIMOTRANSFER_EXPORT std::optional<std::array<SHORT, kCodeKinds>> ExpectedTypes(const std::vector<WORD>& bootList,
                                                                                 int type);

struct FirmwareProposal {
    std::array<SHORT, kCodeKinds> expected{};
    FirmwareSlots panel;   // what the panel has
    FirmwareSlots folder;  // the best file of each kind in the folder
    FirmwareSlots result;  // the proposal; selected slots are to be written
};

// Works out the proposal: the newer of panel and folder per kind, made
// consistent in compatibility codes, and the subset of kinds to replace
// that changes most while the result stays consistent and complete.
PAVIMOTRANSFER_EXPORT FirmwareProposal ProposeFirmware(const std::array<SHORT, kCodeKinds>& expected,
                                                       const std::vector<PanelCardFile>& panelFiles,
                                                       const std::vector<FirmwareRecord>& folderFiles, WORD required);

// The room the firmware files of a panel model take: for each of its
// firmware types, the sizes of the folder's best code files of the kinds in
// `mask` (bit 0 boot .. bit 3 MIPS service) added up; the largest sum. A type
// without a list, or a file that cannot be opened, counts 0. The list file
// is written again first.
PAVIMOTRANSFER_EXPORT DWORD FirmwareFilesSize(const std::string& folder, const std::string& listFile,
                                              const std::vector<WORD>& firmwareTypes,
                                              const std::function<std::vector<WORD>(int)>& bootList, WORD mask);

// The folder's files offered for a kind, from the end of the list to its
// start (the combo box order after "<Do not update>").
PAVIMOTRANSFER_EXPORT std::vector<const FirmwareRecord*> OfferedFiles(const std::vector<FirmwareRecord>& folderFiles,
                                                                      int kind, SHORT expectedType);

// The check of the dialog's choice (null: "<Do not update>").
enum class ChoiceCheck { kValid, kIncompatible, kIncomplete };
PAVIMOTRANSFER_EXPORT ChoiceCheck CheckFirmwareChoice(const std::array<const FirmwareRecord*, kCodeKinds>& chosen,
                                                      const FirmwareSlots& panel, WORD required);

// The version text of the warning ("5.901") when a panel of `panelVersion`
// (major * 100 + minor) at 5.65 or below gets a chosen file above 5.89.
PAVIMOTRANSFER_EXPORT std::optional<std::string> FirmwareWarningVersion(
    int panelVersion, const std::array<const FirmwareRecord*, kCodeKinds>& chosen);

}  // namespace transfer
