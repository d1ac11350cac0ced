// Resource ids of the data-field objects' own strings.
#pragma once

#define IDS_DATE_DMY 1530
#define IDS_DATE_MDY 1531
#define IDS_TIME_24 1532
#define IDS_TIME_12 1533
#define IDS_SIZE_INVALID 1614
#define IDS_ENTER_REFERENCE 1617
#define IDS_ACCESS_CAPTIONS 9108
#define IDS_BLANK_FRAME 9716
#define IDS_NUMERIC_DESCRIPTION 10072
#define IDS_FIELD_KIND_INDEX 10073
#define IDS_FIELD_KIND_PLC 10074
#define IDS_FIELD_KIND_VARIABLE 10075
#define IDS_FIELD_KIND_RECIPE 10076
#define IDS_BARGRAPH_DESCRIPTION 10077
#define IDS_DYNGRAPH_DESCRIPTION 10079
#define IDS_DYNAMIC_ATTRIBUTE 10080
#define IDS_STATIC_ATTRIBUTE 10081
#define IDS_FIELD_NODE 10085
#define IDS_TTC_REFUSED 59519
#define IDS_TRUNCATE_MESSAGES 10300

// The frames page's tool bar, and its form for screens at most 640 wide.
#define IDR_FRAMES_TOOLBAR 198
#define IDR_FRAMES_TOOLBAR_SMALL 293
// The pictures of the general pages' "Style" lists.
#define IDB_STYLE_NUMERIC 1053
#define IDB_STYLE_BARGRAPH 1055
#define IDB_STYLE_DYNGRAPH 1056
#define IDB_STYLE_ATTRIBUTE 1057
// The picture of the frames page's "Edit" button.
#define IDB_FRAMES_EDIT 201
