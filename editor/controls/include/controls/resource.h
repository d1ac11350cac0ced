// Resources of the editor controls.
#pragma once

// The text tool bar's pictures: 18 images of 16 x 15 pixels.
#define IDB_TEXT_TOOLBAR 141

// The image replacement tool bar: "Replace Image", "Replace All images",
// "Edit Image", 16 x 16 pictures.
#define IDR_REPLACE_IMAGE_BAR 497
#define ID_EDIT_IMAGE 33174
#define ID_REPLACE_IMAGE 33175
#define ID_REPLACE_ALL_IMAGES 33176

// The image open dialog (template 171): the standard part (file name, file
// types, browsing) in place of 1119, the preview beside it.
#define IDD_DIB_FILE_OPEN 171
#define IDC_DIB_PREVIEW_CHECK 1051
#define IDC_DIB_PREVIEW_AREA 1057
#define IDC_DIB_PIXEL_SIZE 1063
#define IDC_DIB_COLOURS 1064
#define IDC_DIB_STANDARD_PART 1119
#define IDC_DIB_FILE_TYPES 1136
#define IDC_DIB_FILE_NAME 1152
#define IDC_DIB_BROWSE 1190
#define IDS_DIB_DEFAULT_EXT 1226
#define IDS_DIB_FILTER 1227
#define IDS_ICON_FILE_TITLE 1228
#define IDS_DIB_PIXEL_SIZE 9627
#define IDS_DIB_TRUE_COLOR 9628
#define IDS_DIB_HI_RES 9629
#define IDS_DIB_COLOURS 9630
#define IDS_DIB_NO_COLOURS 9631
#define IDS_FILE_COULD_NOT_BE_OPENED 9836
#define IDS_CAN_NOT_LOAD 9887
