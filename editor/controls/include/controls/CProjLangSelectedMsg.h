// The notice that a project language was chosen (the text tool bar's
// language selector): sent to the owner as message 32872 with the notice as
// the second parameter.
#pragma once

#define WM_PROJ_LANG_SELECTED 32872

struct CProjLangSelectedMsg {
    int m_nLanguage = 0;
};
