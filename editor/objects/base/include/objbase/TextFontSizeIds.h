// Ids of the text pages' tool bar and font-size menu; the resource script
// of the object sheet base reads them too.
#pragma once

#define IDC_TEXT_TOOLBAR_PLACEHOLDER 1219
#define ID_TEXT_FONT_SIZE 32990
#define IDM_TEXT_FONT_SIZE 243
#define ID_SIZE_REGULAR 32997
#define ID_SIZE_DOUBLE 32998
#define ID_SIZE_LARGE 32999
#define ID_SIZE_EXTRA_LARGE 33000
