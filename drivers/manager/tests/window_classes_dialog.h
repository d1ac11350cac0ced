// Ids of the test dialog of the driver manager's window classes.
#pragma once

#define IDD_WC_TEST 700
#define IDC_WC_EDIT 701
#define IDC_WC_COMBO 702
#define IDC_WC_LISTBOX 703
#define IDC_WC_LIST 704
#define IDC_WC_GROUP 705
#define IDC_WC_BUTTON 706
#define IDC_WC_CHECK 707
#define IDC_WC_LABEL 708
#define IDD_WC_TABS 710
#define IDC_WC_TABS 711
#define IDD_WC_PAGE 720
#define IDC_WC_PAGE_LIST 721
