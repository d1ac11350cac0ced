// Ids of the file list tree, its new-folder dialog and the filter combo.
#pragma once

#define IDD_MEC_NEW_FOLDER 22304
#define IDC_MEC_NEW_FOLDER_NAME 43819
// Format of a pasted picture's file: temporary folder, name.
#define IDS_MEC_PASTED_PICTURE 22311

// Notifications to the parent.
#define FLTN_FILESELECTED 33768
#define FLTN_BEGINDRAG 33769
#define FLTN_RCLICK 33770
#define FFCN_SELCHANGE 1001

// The drag-hover timer and its period.
#define FLT_DRAG_TIMER 1
#define FLT_DRAG_TIMER_MS 100
