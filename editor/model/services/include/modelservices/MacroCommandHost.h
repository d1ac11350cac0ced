// What the panel commands of the macros read of the project beyond the data
// model: the password levels, the report definitions, the pages and special
// screens with their objects, and the page view's cursor. The editor
// installs its own; the built-in host knows a project without passwords,
// reports or pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modelservices/Geometry.h"
#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

class CPageData;

namespace model {

class MacroCommandHost {
public:
    virtual ~MacroCommandHost() = default;

    // The number of password levels the project's password settings define
    // (0 to 8); none when the project has no password settings.
    virtual std::optional<int> PasswordCount() const { return std::nullopt; }

    // The project has a report-definitions block.
    virtual bool HasReportDefinitions() const { return false; }
    // The number of reports the block declares (its first word).
    virtual int ReportCount() const { return 0; }
    // The report set in set order: each slot's name in the current editing
    // language, none for an empty slot.
    virtual std::vector<std::optional<std::string>> ReportSlots() const { return {}; }

    // The number of project pages (numbered from 1).
    virtual int PageCount() const { return 0; }
    // A page's name in the current editing language; empty beyond the last.
    virtual std::string PageName(int number) const { return {}; }
    // The page (context below 32812) or special screen registered under the
    // macro context; null when there is none (context 0 has none).
    virtual const CPageData* FindEntry(int context) const { return nullptr; }

    // The page view's text cursor, in pixels.
    virtual Point CursorPosition() const { return {}; }
};

PAVIMOSERVICES_EXPORT MacroCommandHost& CurrentMacroCommandHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentMacroCommandHost(MacroCommandHost* host);

}  // namespace model
