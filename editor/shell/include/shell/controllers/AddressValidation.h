// Controller addresses of a project: the protocol word of every address kept
// in line with the project's protocols and panel network, validation through
// the plug-in that owns the address, re-addressing of the whole project after
// its configuration changed, and the bridge-setup menu item.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "pavimoshell_export.h"
#include "tagFIELDREC.h"

#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"
#include "win32/types.h"
#include "win32ui/menus.h"

class CDocumentChunks;
class CTransferPlcData;

// What the validation reads beside the project root record.
struct AddressContext {
    BOOL panelAllowsTwoProtocols = FALSE;
    BOOL secondProtocolOn = FALSE;
    uPLCSETUP* secondSetup = nullptr;  // null: the first protocol's setup serves
    BOOL forthOn = FALSE;
};
// From the panel in use, the project's second-protocol record and the project manager.
PAVIMOSHELL_EXPORT AddressContext CurrentAddressContext(const sPROJECT& project);

// The plug-in that serves an address's protocol word and node; `owned` says
// whether the caller frees it. Tests replace it; the default loads the
// installed driver of the node's or the second protocol's number and keeps
// the first protocol's module.
using AddressDriverResolver =
    std::function<HMODULE(const sPROJECT& project, WORD protocolWord, WORD node, bool& owned)>;
PAVIMOSHELL_EXPORT AddressDriverResolver SetAddressDriverResolver(AddressDriverResolver resolver);

// Normalises the protocol word and node number, then asks the plug-in;
// FALSE when it refuses or is missing.
PAVIMOSHELL_EXPORT BOOL ValidatePlcAddress(sPROJECT* project, uPLCADR* address, WORD defaultWord, BYTE flagValue,
                                           BOOL network, const AddressContext& context);
PAVIMOSHELL_EXPORT WORD FindProtocolNetNode(const uPLCSETUP* setup);
PAVIMOSHELL_EXPORT BOOL HasSpecialNetNode(const uPLCSETUP* setup);
// Gives every node of the folders its current number as key again.
PAVIMOSHELL_EXPORT void RefreshNetworkFolders(sNETNODEREC* projectFolder, sPROJECT* project, BOOL network,
                                              const AddressContext& context);
// Re-addresses the project; TRUE when the configuration is consistent.
PAVIMOSHELL_EXPORT BOOL ValidateAllAddresses(sPROJECT* project, WORD protocolOverride, const AddressContext& context);
// The document's holders of controller addresses re-base them on the default
// word, in this order: the pages with their key macros, the trend buffers,
// the special pages, the other key-macro lists and the alarm blocks.
void RebaseAddressHolders(CDocumentChunks& document, WORD base);
// The project manager's pass over the addresses of the image: the reserved
// areas of the root record and the block at byte 466 (flag value 1), the
// transfer jobs with their destinations (0) and the image's alarm entries (1).
PAVIMOSHELL_EXPORT void ValidateProjectAddresses(sPROJECT* project, WORD base, const CTransferPlcData* jobs,
                                                 const AddressContext& context);
// The open project's objects let their plug-ins revalidate them after a
// change of the controller setup, and the plug-in of every controller of the
// panel network forgets that it asked for fields to be saved.
PAVIMOSHELL_EXPORT void ResetAddressState();

// A controller address as the user reads it: the tag named for it when tags
// are shown, else the text its protocol's plug-in writes with the setup of
// the address's node; empty when no plug-in answers.
PAVIMOSHELL_EXPORT std::string ControllerAddressText(const uPLCADR& address);

// Caller bits handed to the field definition sheet, and those it hands back.
inline constexpr DWORD kFieldDefinitionFlagsIn = 0x8000 | 0x100000 | 0x200000 | 0x400000 | 0xFF000000;
inline constexpr DWORD kFieldDefinitionFlagsOut = 0x03;
// With this caller bit the further value goes to the sheet as well.
inline constexpr DWORD kFieldDefinitionTagFlag = 0x400000;
// Runs the field definition sheet on a copy of `record` (of the program's
// default record, as a new ordinary field, when none is given). On OK the
// record's first 110 bytes and the address text (32 bytes, when given) are
// copied back and the bits of kFieldDefinitionFlagsOut come back in `flags`;
// TRUE on OK.
PAVIMOSHELL_EXPORT BOOL EditFieldDefinition(HWND owner, int controllerPageFlag, char* addressText, tagFIELDREC* record,
                                            DWORD& flags, DWORD furtherValue = 0);
// Converts an address to text (with `toText`) or text to an address through
// the plug-in of its protocol; the edit control, when given, shows the text
// or gives it. The plug-in's result; 0 when it or its export is missing.
inline constexpr std::size_t kAddressTextSize = 32;
PAVIMOSHELL_EXPORT BOOL ConvertLogicalAddressString(sPROJECT* project, uPLCADR* address, int conversion,
                                                    HMODULE keptModule, BOOL toText, HWND edit, char* text, BYTE option,
                                                    const AddressContext& context);
// The capability block of a controller plug-in (export ordinal 74); zero
// words without a module or without the export.
std::array<DWORD, 5> QueryDriverCapability(HMODULE module);
// With bit 0x02 of the flags: the item 32861 is put into the menu when the
// plug-in can bridge, or taken out when it cannot.
PAVIMOSHELL_EXPORT BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module, HMENU menu);
// The same on the main window's menus: the frame's own and those its
// document templates show while their child is active.
PAVIMOSHELL_EXPORT BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module);

WIN32_EXPORT BOOL ExpValidateAllAddressesForNetwork(sPROJECT* project, DWORD, DWORD);
