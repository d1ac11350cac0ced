// Resource ids of the report editor, shared by its scripts and its code.
#pragma once

// Styles page.
#define IDD_STYLES 150
#define IDC_STYLE_LIST 368
#define IDC_EDIT_STYLE_FONT 370
#define IDC_STYLE_PREVIEW_FRAME 373
#define IDC_STYLE_SPACING 462
#define IDC_STYLE_ALIGNMENT_LABEL 463
#define IDC_STYLE_ALIGNMENT 464

// Project information fields page.
#define IDD_PROJECT_INFO_FIELDS 117
#define IDC_INFO_FIELD_LIST 279
#define IDC_SELECT_ALL_FIELDS 700
#define IDC_DESELECT_ALL_FIELDS 701

// Refusals of the protected list editor and its caption on the styles page.
#define IDS_TIMER_COUNT 10044
#define IDS_REGISTRY_WRITE_FAILED 10053
#define IDS_DEFAULT_NOT_RENAMED 10054
#define IDS_CANNOT_PLACE_CONTENTS 10061
#define IDS_CANNOT_ALLOCATE_TABLE 10062
#define IDS_REPAGINATING_PAGE 10220
#define IDS_SECTION_PAGE 10221
#define IDS_REPORT_READY 10222
#define IDS_LINE_SPACINGS 10198
#define IDS_DEFAULT_NOT_DELETED 10055
#define IDS_DEFAULT_NOT_MOVED 10056
#define IDS_AVAILABLE_STYLES 10197
