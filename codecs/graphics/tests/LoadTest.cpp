// Loading P32XSG as the editor does: with the application's allocator, and
// without bringing a window library along.
#include "testsupport/WindowlessCodecLoadTests.h"

INSTANTIATE_TEST_SUITE_P(Xsg, WindowlessCodecLoad, testing::Values("P32XSG.dll"));
