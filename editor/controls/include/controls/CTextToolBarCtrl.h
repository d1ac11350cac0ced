// The text tool bar: eighteen text-editing buttons, all hidden until the
// owner shows the ones it uses, and a language selector (command 32822)
// that lists the project's languages and reports the chosen one to the
// owner with a CProjLangSelectedMsg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pavimocontrols_export.h"
#include "controls/CPavToolBarCtrl.h"
#include "controls/CProjLangSelectedMsg.h"

#define ID_TEXT_SELECT_LANGUAGE 32822
#define ID_TEXT_SPECIAL_CHARACTERS 32847
#define ID_TEXT_FONT_SIZE 32990
// Menu commands of the language list: this base + language index.
#define ID_TEXT_LANGUAGE_BASE 32770

class PAVIMOCONTROLS_EXPORT CTextToolBarCtrl : public CPavToolBarCtrl {
public:
    // The eighteen buttons (bitmap 141), enabled and hidden.
    BOOL CreateButtons();

    // The project's language names; the selector offers them.
    void SetLanguageNames(std::vector<std::string> names) { m_languageNames = std::move(names); }
    const std::vector<std::string>& GetLanguageNames() const { return m_languageNames; }
    int GetCurrentLanguage() const { return m_nCurrentLanguage; }
    void SetCurrentLanguage(int language) { m_nCurrentLanguage = language; }
    // The two values that name the document in the language notice.
    void SetDocumentTag(uint32_t low, uint32_t high) { m_documentTag[0] = low; m_documentTag[1] = high; }

    // One item of the language list: its command, text, whether it is the
    // current language and whether it starts a new column of the menu.
    struct LanguageItem {
        UINT command;
        std::string text;
        bool checked;
        bool newColumn;
    };
    // The list with a new column every `itemsPerColumn` items (the items of
    // one screen height); empty without languages.
    std::vector<LanguageItem> LanguageMenuItems(int itemsPerColumn) const;
    // Shows the language list below the selector button and takes the
    // choice.
    void ShowLanguageMenu();
    // The owner's menu whose first submenu lists the panel font sizes (not
    // owned).
    void SetFontSizeMenu(HMENU menu) { m_hFontSizeMenu = menu; }
    // Shows the font sizes below the font-size button; the chosen command
    // goes to the owner as WM_COMMAND. The command, 0 for none.
    UINT ShowFontSizeMenu();
    // Makes a project language current and tells the owner; FALSE for an
    // index beyond the languages.
    BOOL SelectLanguage(int language);

private:
    int m_nCurrentLanguage = 0;
    std::vector<std::string> m_languageNames;
    uint32_t m_documentTag[2] = {0, 0};
    HMENU m_hFontSizeMenu = nullptr;
};
