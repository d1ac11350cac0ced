// An about-box library whose build has the shared about box: the program
// hands its about text to ShowAboutBox, which keeps it for the test.
#include <cstring>

#include "reportapp_testabout_export.h"
#include "win32/types.h"

extern "C" {

REPORTAPP_TESTABOUT_EXPORT char g_lastAboutText[261] = "";
REPORTAPP_TESTABOUT_EXPORT int g_aboutBoxCalls = 0;

REPORTAPP_TESTABOUT_EXPORT int GetPavFeatureFlag() { return 0x20; }

REPORTAPP_TESTABOUT_EXPORT void ShowAboutBox(const char* text, HWND) {
    std::strncpy(g_lastAboutText, text != nullptr ? text : "", sizeof g_lastAboutText - 1);
    ++g_aboutBoxCalls;
}
}
