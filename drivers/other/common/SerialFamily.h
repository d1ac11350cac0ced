// The family of the six serial word-area controllers (ABB T200, Altus,
// Westinghouse I, Philips PPCCOM, Entrelec SCHIELE, TECOMAT ns950): one
// description builder over each member's tables. A member gives its models,
// areas, formats and prefixes as rows and adds its own routines (address
// text, protocol parameters, setup controls, page) as hooks; its address
// texts share the helpers of SerialAddressText.h.
#pragma once

#include <span>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::serialfamily {

inline constexpr WORD kFormatCount = 14;
// The most areas a member has (the T200's 26).
inline constexpr WORD kMostAreas = 26;

// A member's (format, area) table, laid out for its own area count.
using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMostAreas + 1)>;

// The ten-byte address member without its block word, as most members use it.
AddressLayout TenByteMemberWithoutBlock();

// The display types that may write every area: numeric, message and ASCII fields.
inline constexpr BYTE kValueFieldsWrite = 0x07;

struct Member {
    WORD protocol = 0;
    WORD modelCount = 1;
    WORD areaCount = 0;
    WORD defaultModel = 1;
    const char* familyText = "";
    const char* defaultPlcString = "";
    ModelEntry (*model)(WORD model) = nullptr;
    AreaEntry (*area)(WORD model, WORD area) = nullptr;
    FormatEntry (*format)(WORD id) = nullptr;
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // The display types that may write the area; default: kValueFieldsWrite.
    BYTE (*access)(WORD area) = nullptr;
    std::span<const AreaPrefix> prefixes;
    AddressLayout layout = TenByteMemberWithoutBlock();
    WORD fallbackRdaArea = 1;  // reserved data of a model outside the tables
    // The reference page shows the address text alone, refreshed when it
    // starts and checked against the panel's driver version; else the
    // member's hooks draw their own page.
    bool addressOnlyPage = true;
    // The member's own routines, set on the finished description.
    void (*hooks)(DriverDescription& description) = nullptr;
};

// The member's description; its tables live as long as the plug-in.
DriverDescription Describe(const Member& member);

}  // namespace plc::serialfamily
