// Controller addresses of a project: the protocol word of every address kept
// in line with the project's protocols and panel network, validation through
// the plug-in that owns the address, re-addressing of the whole project after
// its configuration changed, and the bridge-setup menu item.
#pragma once

#include <functional>

#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"
#include "win32/types.h"
#include "win32ui/menus.h"

// What the validation reads beside the project root record.
struct AddressContext {
    BOOL panelAllowsTwoProtocols = FALSE;
    BOOL secondProtocolOn = FALSE;
    uPLCSETUP* secondSetup = nullptr;  // null: the first protocol's setup serves
    BOOL forthOn = FALSE;
};
// From the panel in use, the project's second-protocol record and the project manager.
AddressContext CurrentAddressContext(const sPROJECT& project);

// The plug-in that serves an address's protocol word and node; `owned` says
// whether the caller frees it. Tests replace it; the default loads the
// installed driver of the node's or the second protocol's number and keeps
// the first protocol's module.
using AddressDriverResolver =
    std::function<HMODULE(const sPROJECT& project, WORD protocolWord, WORD node, bool& owned)>;
AddressDriverResolver SetAddressDriverResolver(AddressDriverResolver resolver);

// Normalises the protocol word and node number, then asks the plug-in;
// FALSE when it refuses or is missing.
BOOL ValidatePlcAddress(sPROJECT* project, uPLCADR* address, WORD defaultWord, BYTE flagValue, BOOL network,
                        const AddressContext& context);
WORD FindProtocolNetNode(const uPLCSETUP* setup);
BOOL HasSpecialNetNode(const uPLCSETUP* setup);
// Gives every node of the folders its current number as key again.
void RefreshNetworkFolders(sNETNODEREC* projectFolder, sPROJECT* project, BOOL network, const AddressContext& context);
// Re-addresses the project; TRUE when the configuration is consistent.
BOOL ValidateAllAddresses(sPROJECT* project, WORD protocolOverride, const AddressContext& context);
// Converts an address to text (with `toText`) or text to an address through
// the plug-in of its protocol; the edit control, when given, shows the text
// or gives it. The plug-in's result; 0 when it or its export is missing.
inline constexpr std::size_t kAddressTextSize = 32;
BOOL ConvertLogicalAddressString(sPROJECT* project, uPLCADR* address, int conversion, HMODULE keptModule, BOOL toText,
                                 HWND edit, char* text, BYTE option, const AddressContext& context);
// With bit 0x02 of the flags: the item 32861 is put into the menu when the
// plug-in can bridge, or taken out when it cannot.
BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module, HMENU menu);
// The same on the main window's menus: the frame's own and those its
// document templates show while their child is active.
BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module);

WIN32_EXPORT BOOL ExpValidateAllAddressesForNetwork(sPROJECT* project, DWORD, DWORD);
