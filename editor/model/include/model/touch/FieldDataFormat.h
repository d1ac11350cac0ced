// The data format of a field's controller address as the controller driver
// of its protocol reports it; trend buffers, trend windows and meters size
// their samples by it.
#pragma once

#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

namespace model {

// Format byte (bit 6 cleared) and class byte of the field's data format;
// false when no driver or not all its exports are found. On projects that
// use extended addressing the work record is marked with the field's
// protocol and address option first.
PAVIMOMODEL_EXPORT bool QueryFieldDataFormat(const sPROJECT& project, BYTE& format, BYTE& dataClass, tagFIELDREC& field,
                                             uPLCADR& addressWork);
// Bytes per sample: 2 for formats 2 and 130, 4 for 3 and 131, else 1 (also
// when the query fails).
PAVIMOMODEL_EXPORT int GetDataTypeByteSize(tagFIELDREC& field);
// Format 3 or 131 of class 3.
PAVIMOMODEL_EXPORT bool IsDataFormatKind3(tagFIELDREC& field);

}  // namespace model
