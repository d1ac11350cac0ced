// The panel plug-in's ordinals: the common numbering, and 110 to 112 for its
// three extras.
#include "plcframework/OrdinalList.h"
#include "win32/exports.h"

WIN32_ORDINAL_TABLE(PLC_COMMON_ORDINALS, {110, "ExpSetProjectData"}, {111, "ExpCanCloseDialog"},
                    {112, "ExpSetFieldVarPageNum"})
