// What static texts ask of the rest of the editor: the text settings and
// default colours of the panel display model, the editor's flags (current
// text size, keyboard translation), the keyboard translation itself, whether
// a transfer runs or the document builds a panel image, the option that
// shows every text in every language, the editable page area and the touch
// objects of a page. The editor installs its own host; tests use doubles.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pavimoservices_export.h"
#include "modelservices/Geometry.h"
#include "modelservices/ObjectFont.h"
#include "win32/types.h"

namespace model {

class PAVIMOSERVICES_EXPORT PanelTextHost {
public:
    virtual ~PanelTextHost() = default;

    // Panel display model: the character that separates the lines of a
    // panel-font text, and the one the previous panel model used (none
    // unless a panel model change recorded one).
    virtual char LineSeparator() const { return '\n'; }
    virtual std::optional<char> PreviousLineSeparator() const { return std::nullopt; }
    // The character that fills empty cells of a page.
    virtual char FillCharacter() const { return ' '; }
    // The panel's frame characters; empty when the model lists none.
    virtual std::string FrameCharacters() const { return {}; }
    // Text export: the field delimiter, the quote character and its escape.
    virtual char FieldDelimiter() const { return ';'; }
    virtual char QuoteCharacter() const { return '"'; }
    virtual std::string EscapedQuote() const { return "\"\""; }

    // Default colour indices of the panel display model (16-colour palette).
    virtual int DefaultTextColourIndex() const { return 15; }
    virtual int DefaultBackgroundColourIndex() const { return 0; }
    virtual int DefaultMonochromeTextColourIndex() const { return 1; }
    // The editor's default colour index (page objects).
    virtual int DefaultColourIndex() const { return 0; }

    // The current panel display font, when it has an entry in the panel
    // font table.
    virtual std::optional<LogFontBytes> PanelDisplayFont() const { return std::nullopt; }
    // The font chosen with the objects-font command, when one is set.
    virtual std::optional<LogFontBytes> ObjectsFont() const { return std::nullopt; }

    // The panel font's Unicode mapping (identity without a map).
    virtual char16_t PanelCharToUnicode(BYTE code) const { return code; }
    virtual std::u16string PanelStringToUnicode(const std::string& text) const;
    virtual std::string UnicodeToPanelString(const std::u16string& text) const;

    // Editor flags: the current text size (0 to 3) and the keyboard
    // translation switch (on only while a table is loaded for the font).
    virtual int CurrentTextSize() const { return 0; }
    virtual bool KeyboardTranslationOn() const { return false; }
    // Maps every character through the forward (direction 0, PC to panel)
    // or reverse (direction 1, panel to PC) keyboard table.
    virtual std::string TranslateKbdText(int direction, const std::string& text) const { return text; }
    virtual bool TransferRunning() const { return false; }
    virtual bool BuildingPanelImage() const { return false; }
    // The application option "bEnableAllLangs".
    virtual bool EnableAllLanguages() const { return false; }

    // The editable page area in pixels; none: the whole text grid of the
    // current panel.
    virtual std::optional<Rect> PageRect() const { return std::nullopt; }
    // The cell rectangles of the touch objects of a page (1-based number).
    virtual std::vector<Rect> TouchObjectCells(int pageNumber) const { return {}; }
    // The page being edited (1-based).
    virtual int CurrentPage() const { return 1; }
};

// The host in use; a built-in one with the defaults above until the editor
// installs its own. The caller keeps an installed host alive.
PAVIMOSERVICES_EXPORT const PanelTextHost& CurrentPanelTextHost();
PAVIMOSERVICES_EXPORT void SetCurrentPanelTextHost(const PanelTextHost* host);

// The editable page area: the host's, else columns x page rows of the
// current panel in pixels.
PAVIMOSERVICES_EXPORT Rect GetPageRect();

// Keyboard translation as the texts use it. On loading and importing the
// reverse table applies whenever the switch is on; on the way to the panel
// the forward table applies only while no transfer runs and no panel image
// is built.
PAVIMOSERVICES_EXPORT std::string TranslateFromKeyboard(const std::string& text);
PAVIMOSERVICES_EXPORT std::string TranslateForPanel(const std::string& text);

}  // namespace model
