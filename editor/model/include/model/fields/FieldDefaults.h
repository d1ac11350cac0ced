// The project's default field record: the record every new field starts
// from. It is held for the whole program run and counts as not built while
// its byte 0 is 255; the next request then builds it from the controller
// plug-in's field defaults.
#pragma once

#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class CFieldRec;

namespace model {

// Byte 0 of a default record that is not built.
inline constexpr BYTE kDefaultNotBuilt = 255;

// Fills `record` with the default, building it first when needed.
PAVIMOMODEL_EXPORT void GetDefaultFieldRecord(tagFIELDREC& record);
// Makes a copy of `record` the default (see the checks in the source).
PAVIMOMODEL_EXPORT void SetDefaultFieldRecord(const tagFIELDREC& record);
void SetDefaultFromField(CFieldRec& field);
// Marks the default not built (the document does this for a new project).
PAVIMOMODEL_EXPORT void InvalidateDefaultFieldRecord();
// Read access for the page view, which sizes new fields by it.
PAVIMOMODEL_EXPORT const tagFIELDREC& PeekDefaultFieldRecord();
// Gives the default the protocol code when it has none.
void SetDefaultProtocolIfNone(WORD protocolCode);
// The stored default's controller address, which the project's
// re-addressing keeps in line; null while the default is not built.
PAVIMOMODEL_EXPORT uPLCADR* DefaultFieldAddress();

}  // namespace model
