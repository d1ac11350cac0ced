// Ids of the spin-edit test dialog, shared by its resource script and the test.
#pragma once

#define IDD_SPIN_EDIT 100
#define IDC_VALUE_EDIT 1001
#define IDC_VALUE_SPIN 1002
#define IDC_OTHER_EDIT 1003
#define IDC_SECOND_EDIT 1004
#define IDC_SECOND_SPIN 1005
