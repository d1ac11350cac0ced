// What the macro classes ask of the rest of the editor: the undoable removal
// of invalid macro entries, the notice that a key macro left its list, the
// touch objects of the key kind on a page, and the names of reports, trend
// buffers and trend windows that the printout's action texts show. The
// editor installs its own; the built-in one keeps nothing for undo and knows
// no touch objects, reports or trend data.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "win32/types.h"
#include "pavimomodel_export.h"

class CDataChunk;
class CPageData;
class CPrimitiveData;
class CPrimitiveDataVector;

namespace model {

class PavimoDocServices;

class PAVIMOMODEL_EXPORT MacroHost {
public:
    virtual ~MacroHost() = default;

    // An invalid primitive was taken out of a macro at `index`; the document
    // keeps it in an undoable command. The built-in host drops it.
    virtual void RecordDeletedPrimitive(PavimoDocServices* document, CPrimitiveDataVector& macro, int index,
                                        std::unique_ptr<CPrimitiveData> primitive) {}
    // A key macro left its list (the document's chunk-removed notice).
    virtual void ChunkRemoved(PavimoDocServices* document, CDataChunk& chunk) {}

    // The page (or special screen) has a touch object of the key kind
    // carrying the key code: by default, one of its objects starts the key
    // macro of that code.
    virtual bool PageHasTouchKey(const CPageData& page, WORD keyCode) const;
    // The highest toggle number of the system page's set-toggle-key actions.
    virtual int SystemMaxToggleKeyNumber() const { return 0; }

    // Name of the report of a 1-based number in the current language; none
    // when the project has no such report.
    virtual std::optional<std::string> ReportName(int number) const { return std::nullopt; }
    // Name of the trend buffer with that id; none when it does not exist.
    virtual std::optional<std::string> TrendBufferName(LONG id) const { return std::nullopt; }
    struct TrendWindow {
        std::string name;  // in the current language
        bool timeBased = false;
    };
    // The trend window a trend-window action names by its number; none when
    // it does not exist.
    virtual std::optional<TrendWindow> FindTrendWindow(int number) const { return std::nullopt; }
    // The text of a multi-language project string in the current language.
    virtual std::string CurrentLanguageText(WORD stringId) const { return {}; }
    // The id of a clipboard format that the page view registered by name;
    // 0 while none is registered.
    virtual UINT ClipboardFormat(const char* name) const { return 0; }
    // Releases one reference to a stored image of an image-display action.
    virtual void ReleaseActionImage(const BYTE* parameters, WORD length) {}
};

MacroHost& CurrentMacroHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOMODEL_EXPORT void SetCurrentMacroHost(MacroHost* host);

}  // namespace model
