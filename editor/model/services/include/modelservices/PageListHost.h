// What the page list asks of the rest of the editor when pages come and go:
// the references to page numbers that other parts keep (panel key lists,
// trend buffers, alarm entries, controller page references, recipes,
// password levels), the trend buffers' memory needs, and the texts of the
// main menu's commands.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

namespace model {

struct TrendBufferNeed {
    DWORD samples = 0;
    DWORD sampleSize = 0;
    DWORD flags = 0;  // 0x800: samples of their own size, else 4 bytes each
};

class PAVIMOSERVICES_EXPORT PageListHost {
public:
    virtual ~PageListHost() = default;
    // A page was inserted at the 0-based index; references at or above it
    // move up.
    virtual void PageInserted(int index) {}
    // The page at the 0-based index was removed; references to it are
    // dropped or sent to page 1, later ones move down.
    virtual void PageRemoved(int index) {}
    // The page at `from` (0-based) now lies at `to`.
    virtual void PageMoved(int from, int to) {}
    virtual void SetModified() {}
    virtual std::vector<TrendBufferNeed> TrendBuffers() const { return {}; }
    // The trend memory of the panel model and the panel's memory size in
    // bytes; the larger is available.
    virtual DWORD ModelTrendMemory() const { return 0; }
    virtual DWORD PanelMemory() const { return 0; }
    // The main menu's text of a command id, mnemonic marks included; empty
    // when the menu has no such command.
    virtual std::string MenuText(int command) const;
};

PAVIMOSERVICES_EXPORT PageListHost& CurrentPageListHost();
PAVIMOSERVICES_EXPORT void SetCurrentPageListHost(PageListHost* host);

}  // namespace model
