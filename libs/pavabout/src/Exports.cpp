// The library's exports by ordinal. Callers look them up by name; the numbers
// are kept for completeness of the export table.
#include "win32/exports.h"

WIN32_ORDINAL_TABLE(
    {1, "GetPavFeatureFlag"},
    {2, "GetPanelKeysMap"},
    {3, "ShowAboutBox"},
    {4, "ShowSplashWnd"},
    {5, "GetDemoDLL"})
