// The window exports answer under their fixed ordinals.
#include <gtest/gtest.h>

#include "win32/module.h"

namespace {

// One export: the number and the name that must both lead to the same function.
struct OrdinalCase {
    int ordinal;
    const char* name;
};

// The order of the rows does not matter, since each is looked up by itself. Changing a number here
// changes what the test demands of the library for callers that bind by ordinal.
constexpr OrdinalCase kWindowOrdinals[] = {
    {100, "ComPCMsgProc"},      {102, "StartPCSetupDlg"},
    {103, "SpinControlProc"},   {104, "SetComPort"},
    {105, "CheckPortSelection"}, {106, "WriteIniCommParams"},
    {107, "LoadIniCommParams"}, {110, "CheckBoxOnlyProc"},
    {111, "DlgNoAlphaEditProc"}, {115, "CenterDialogBox"},
    {119, "QuenButtonProc"},    {140, "XORMeterWndFn"},
    {141, "StaticBmpFrameProc"}, {170, "ExecCommParameters"},
    {200, "SetCBStrings"},      {201, "GetCBSelectionData"},
    {202, "SelectCBItem"},      {203, "CheckCBStrings"},
    {204, "GetCBStringForSelectionData"}, {205, "ClearEditBox"},
    {206, "SetLBStrings"},      {207, "GetLBSelectionData"},
    {208, "GetLBStringForSelectionData"}, {209, "SelectLBItem"},
    {108, "StartPasswordDlg"},  {109, "PasswordProc"},
    {150, "MatrixEdProc"},      {151, "StartMatrixEd"},
    {240, "ExecTagSelDlg"},     {241, "TagSelProc"},
    {242, "PreInitTagList"},    {243, "TagActionItem"},
    {244, "InitTagListBox"},    {245, "TagListDrawItem"},
    {210, "XDialogFold"},       {254, "InitLangListBox"},
    {215, "HierDraw_DrawTerm"}, {216, "HierDraw_DrawCloseAll"},
    {217, "HierDraw_OnMeasureItem"}, {218, "HierDraw_DrawSetTextHeight"},
    {219, "HierDraw_DrawInit"}, {220, "HierDraw_OnDrawItem"},
    {221, "HierDraw_IsOpened"}, {222, "HierDraw_OpenItem"},
    {223, "HierDraw_CloseItem"}, {224, "HierDraw_ShowKids"},
};

TEST(WindowExports, EveryWindowOrdinalResolvesToItsNamedFunction) {
    const HMODULE library = LoadLibrary("P32PAVUTIL1.dll");
    ASSERT_NE(library, nullptr);
    for (const OrdinalCase& c : kWindowOrdinals) {
        // MAKEINTRESOURCE puts the number where the name pointer would go, which makes
        // GetProcAddress search by ordinal.
        const FARPROC byNumber = GetProcAddress(library, MAKEINTRESOURCE(c.ordinal));
        // Needed beside the comparison below: if both lookups failed, two nulls would compare
        // equal and the missing export would go unnoticed.
        EXPECT_NE(byNumber, nullptr) << c.ordinal;
        EXPECT_EQ(byNumber, GetProcAddress(library, c.name)) << c.name;
    }
    // 101 is absent from the table and must stay unassigned, so a lookup of an unused number has
    // to fail rather than return a neighbouring function.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(101)), nullptr);
    FreeLibrary(library);
}

}  // namespace
