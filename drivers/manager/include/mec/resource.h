// Ids of the driver manager's own resources.
#pragma once

// Texts of the driver selection.
#define IDS_MEC_DRIVER_COLUMNS 22301
#define IDS_MEC_SWITCH_CONTROLLER 22302
#define IDS_MEC_REMOVE_CURRENT 22303
#define IDS_MEC_REMOVE_FROM_DISK 22304

#define IDS_MEC_TIMER_SECONDS 22307
#define IDS_MEC_TIMER_MILLISECONDS 22308
#define IDS_MEC_SECOND_LETTERS 22309
#define IDS_MEC_MILLISECOND_LETTERS 22310

// Texts of a property sheet's buttons.
#define IDS_MEC_SHEET_OK 22313
#define IDS_MEC_SHEET_CANCEL 22314
#define IDS_MEC_SHEET_APPLY 22315
#define IDS_MEC_SHEET_HELP 22316

// The driver selection dialog and its controls.
#define IDD_MEC_PLC_SELECT 22301
#define IDC_MEC_ACTIVE_DRIVER 43801
#define IDC_MEC_REMOVE 43802
#define IDC_MEC_REFRESH 43803
#define IDC_MEC_DRIVER_LIST 43804
#define IDC_MEC_PLC_SETUP 43818
#define IDC_MEC_MODE_INTERNAL 43826
#define IDC_MEC_MODE_EXTERNAL 43827
#define IDC_MEC_MODE_BOTH 43828
#include "ViewerIds.h"
#include "FileListIds.h"
