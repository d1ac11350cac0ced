// An about-box library whose build has the shared about box: the program
// hands its about text to ShowAboutBox, which keeps it for the test.
#include <cstring>

#include "win32/types.h"

extern "C" {

char g_lastAboutText[261] = "";
int g_aboutBoxCalls = 0;

int GetPavFeatureFlag() { return 0x20; }

void ShowAboutBox(const char* text, HWND) {
    std::strncpy(g_lastAboutText, text != nullptr ? text : "", sizeof g_lastAboutText - 1);
    ++g_aboutBoxCalls;
}
}
