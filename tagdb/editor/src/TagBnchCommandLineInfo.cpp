/*
 * Routes loose command-line arguments into the dictionary, driver file and model strings. A switch
 * only marks its string as wanted; a later argument fills it.
 */
#include "tagbench/TagBnchCommandLineInfo.h"

#include <cstring>

// Switches compare case-sensitively: "/d" is the framework's, not "/D".
void CTagBnchCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
    if (flag) {
        if (std::strcmp(param, "nosplash") == 0) m_bSplash = FALSE;
        else if (std::strcmp(param, "D") == 0) m_bDictionarySeen = TRUE;
        else if (std::strcmp(param, "P") == 0) m_bDriverSeen = TRUE;
        else if (std::strcmp(param, "M") == 0) m_bModelSeen = TRUE;
        else CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    // The order of these tests decides, not that of the switches: "/P /D a b" makes a the
    // dictionary and b the driver file.
    if (m_bDictionarySeen && m_strDictionary.IsEmpty()) m_strDictionary = param;
    else if (m_bDriverSeen && m_strDriverFile.IsEmpty()) m_strDriverFile = param;
    else if (m_bModelSeen && m_strModel.IsEmpty()) m_strModel = param;
    else CCommandLineInfo::ParseParam(param, flag, last);
}
