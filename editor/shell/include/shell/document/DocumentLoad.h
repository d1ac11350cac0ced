// Steps of building the document from the project image that stand on their
// own: page objects made from the type code of a packed record, the repair
// of object numbers after a load, the reconciliation of the project's panel
// firmware version with the panel model file, and the clean-up of the
// multi-page recipe block.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "model/chunks/ObDataChunk.h"
#include "sPROJECT.h"

namespace model {
class PavimoDocServices;
}

// A new page object of the class of a packed record's type code and sub-kind
// (the class defaults; the caller lets it read its record); null for codes
// without a class. `link`: the old touch cell's link, when given.
PAVIMOSHELL_EXPORT CObDataChunk* CreateImageObject(WORD type, WORD subKind, void* link);

// Classes that other parts of the editor provide (touch cells, trend windows,
// meters, video inputs) register their maker here; a maker answers null for
// a sub-kind it does not build.
using ImageObjectMaker = std::function<CObDataChunk*(WORD subKind, void* link)>;
PAVIMOSHELL_EXPORT void RegisterImageObjectClass(WORD type, ImageObjectMaker maker);

// After a load: renumbers every object (in collection order) when importing,
// or when more than one object has the number 1 and all of them do.
PAVIMOSHELL_EXPORT void RepairObjectNumbers(model::PavimoDocServices* document,
                                            const std::vector<CObDataChunk*>& objects, bool importing);
// After a graphic page load: bitmap objects with provisional numbers take
// proper ones, drawn upwards from the next object number.
PAVIMOSHELL_EXPORT void AssignMissingObjectNumbers(model::PavimoDocServices* document,
                                                   const std::vector<CObDataChunk*>& bitmaps);

// The project's firmware version against the versions a panel model file
// lists (its last one is its default).
struct FirmwareReconciliation {
    int version = 0;        // the version the project keeps
    UINT messageId = 0;     // 0, 10037 or 10038
    std::string message;    // the text to show once the chunks are built
};
PAVIMOSHELL_EXPORT FirmwareReconciliation ReconcileFirmwareVersion(int version, const std::vector<int>& listed,
                                                                   bool quiet);

// Drops page numbers of the multi-page recipe block (at root offset 934)
// that name no page or a page without recipe fields; a recipe left with no
// page releases the whole block. TRUE when the block changed.
PAVIMOSHELL_EXPORT BOOL RemoveMissingRecipePages(sPROJECT& project);
