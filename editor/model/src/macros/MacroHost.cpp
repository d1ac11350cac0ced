/*
 * Supplies the macro host, falling back to a built-in one if none is installed, and by default
 * finds touch keys by searching a page's objects.
 */
#include "model/macros/MacroHost.h"

#include "model/pages/PageData.h"
#include "model/touch/TouchCellData.h"

namespace model {
namespace {

MacroHost builtIn;
MacroHost* installed = nullptr;

}  // namespace

bool MacroHost::PageHasTouchKey(const CPageData& page, WORD keyCode) const {
    CObDataChunkVector objects;
    page.CollectObjects(objects);
    for (const CObDataChunk* object : objects) {
        // Objects that are not touch cells give null and are skipped.
        const auto* cell = dynamic_cast<const CTouchCellData*>(object);
        if (cell && cell->GetStartedKeyMacroCode() == keyCode) return true;
    }
    return false;
}

MacroHost& CurrentMacroHost() { return installed ? *installed : builtIn; }
void SetCurrentMacroHost(MacroHost* host) { installed = host; }

}  // namespace model
