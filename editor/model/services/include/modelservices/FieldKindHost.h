// What the field kinds ask of the editor beyond the field base: the panel
// window's text settings (keyboard translation, list separator, quote and
// the panel font's character map), the text metrics of TrueType fonts, the
// project's tag list and the field property sheet that the controller
// configuration runs. The model stays windowless: the editor binds these to
// the window layer; the built-in host has no keyboard translation, ";" and
// '"', a character map that widens bytes, no metrics and no sheet.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pavimoservices_export.h"
#include "_tagDEFIELD.h"
#include "modelservices/ObjectFont.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"

class CFieldRec;

namespace model {

// The used-character table of one panel font size: 256 flags and the size
// (1 to 4) it stands for.
struct PAVIMOSERVICES_EXPORT FontCharTable {
    int size = 1;
    std::array<bool, 256> used{};

    void Mark(unsigned char c) { used[c] = true; }
    void MarkRange(unsigned char first, unsigned char last) {
        for (unsigned c = first; c <= last; ++c) used[c] = true;
    }
    void MarkText(std::string_view text) {
        for (char c : text) Mark(static_cast<unsigned char>(c));
    }
    int CountMarked() const;
};

// The metrics of a font as the graphics interface gives them.
struct FontMetrics {
    LONG height = 0;
    LONG averageCharWidth = 0;
};

// The pixel size of a measured text.
struct TextExtent {
    LONG width = 0;
    LONG height = 0;
};

// What a field property sheet is asked to show, and how it ended.
struct FieldSheetRequest {
    _tagDEFIELD* block = nullptr;
    CFieldRec* field = nullptr;       // the sheet's (temporary) field, or none
    bool netNodePage = true;          // offered; the sheet drops it when not valid
    int controllerPageFlag = 0;
    bool limitsPage = false;
    bool scalingPage = false;
    bool messagesPage = false;
    bool multilineMessagesPage = false;
    bool indirectDialog = false;      // shown inside the indirect addressing dialog
};

struct FieldSheetResult {
    bool ok = false;
    std::string tagName;
};

// A controller plug-in loaded for one field-dialog run.
class FieldDialogDriver {
public:
    virtual ~FieldDialogDriver() = default;
    // The plug-in's copy of the controller setup (64 bytes), in the 32-bit
    // address space; 0 when it has none.
    virtual VADDR ControllerSetup() = 0;
};

class PAVIMOSERVICES_EXPORT FieldKindHost {
public:
    virtual ~FieldKindHost() = default;

    // Keyboard translation of the panel font (on only while the editor's
    // switch is on, a table is loaded and no image or transfer is built).
    virtual bool KeyboardTranslationActive() const { return false; }
    // direction 0 through the forward table (PC characters to the panel
    // font's), 1 through the reverse table (panel to PC).
    virtual void TranslateKbdText(int direction, std::string& text) const {}
    virtual char ListSeparator() const { return ';'; }
    virtual char QuoteChar() const { return '"'; }
    // The panel font's character map.
    virtual std::u16string PanelStringToUnicode(std::string_view text) const;
    virtual std::string UnicodeToPanelString(std::u16string_view text) const;
    // The map gives the control character unchanged.
    virtual bool KeepsControlCharacter(char16_t c) const { return true; }

    // The text metrics of a TrueType font (through the graphics interface);
    // none when they cannot be had.
    virtual std::optional<FontMetrics> GetTrueTypeMetrics(const LogFontBytes& font) const { return std::nullopt; }
    // The width and height of a text in a TrueType font, drawn with one
    // pixel of extra spacing after every character; none when it cannot be
    // measured.
    virtual std::optional<TextExtent> MeasureTrueTypeText(const LogFontBytes& font, std::string_view text) const {
        return std::nullopt;
    }

    // The controller plug-in of a field record's address; null when none
    // can be loaded (the driver is then not valid).
    virtual std::unique_ptr<FieldDialogDriver> LoadDriverForField(const tagFIELDREC& record) { return nullptr; }
    // The controller setup of the record's panel-network node, when the
    // loaded driver has a setup and the network has such a node.
    virtual bool GetFieldNodeSetup(const tagFIELDREC& record, uPLCSETUP& setup) { return false; }
    // Runs the field property sheet modally.
    virtual FieldSheetResult RunFieldSheet(const FieldSheetRequest& request, HWND parent) { return {}; }
    // The 1-based index of the tag of that name and node in the project tag
    // list, added when missing; 0 for an empty name.
    virtual int FindOrAddTag(const std::string& name, WORD protocolCode, WORD nodeCode, const uPLCADR& address,
                             bool flag) {
        return 0;
    }
    // A field of the page being edited is a recipe parameter with recipe
    // values.
    virtual bool CurrentPageHasRecipeValues() const { return false; }
    // The page being edited (1-based) and the program's resource instance.
    virtual WORD CurrentPageNumber() const { return 1; }
    virtual DWORD ResourceInstance() const { return 0; }
};

// The installed host, or the built-in one.
PAVIMOSERVICES_EXPORT FieldKindHost& CurrentFieldKindHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentFieldKindHost(FieldKindHost* host);

}  // namespace model
