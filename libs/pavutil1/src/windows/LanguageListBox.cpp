/*
 * Adds every line that languageListLines returns for the project to the list box, keeping entries
 * already there.
 */
#include "LanguageListBox.h"

#include "MultiLangDefaults.h"
#include "win32ui/controls.h"

extern "C" void InitLangListBox(DWORD, HWND list, sPROJECT* project, int displayLanguage) {
    for (const std::string& line : pavutil1::languageListLines(project, displayLanguage))
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}
