// Ids of the test program's own dialog.
#pragma once

#define IDD_TEST_LIST_OWNER 1000
#define IDC_TEST_LIST 100
