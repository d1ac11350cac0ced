// What the two Yaskawa serial plug-ins (Memobus P32MPLC038, MP/CP P32MPLC135)
// describe alike: fixed tables over the ten-byte member, the address-text
// page, the family text. Each adds its own address routines after it.
#pragma once

#include <span>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"

namespace plc::yaskawa {

struct Tables {
    std::span<const ModelEntry> models;  // each table from its unused entry 0
    std::span<const AreaEntry> areas;
    std::span<const FormatEntry> formats;
    std::span<const FormatAreaEntry> formatAreas;
    std::span<const BYTE> areaAccess;
    std::span<const AreaPrefix> prefixes;
};

inline DriverDescription YaskawaDescription(WORD protocol, const Tables& t) {
    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = static_cast<WORD>(t.models.size() - 1);
    d.areaCount = static_cast<WORD>(t.areaAccess.size() - 1);
    d.formatCount = static_cast<WORD>(t.formats.size() - 1);
    d.familyText = "Yaskawa";
    d.models = t.models;
    d.areas = t.areas;
    d.formats = t.formats;
    d.formatAreas = t.formatAreas;
    d.areaAccess = t.areaAccess;
    d.prefixes = t.prefixes;
    d.addressLayout = TenByteMember();
    d.variants.page.form = PageForm::AddressOnly;
    return d;
}

}  // namespace plc::yaskawa
