// Ids of the common-control tests' resource script.
#pragma once

#define IDD_COMMON_HOST 400
#define IDC_LIST 401
#define IDC_ADDRESS 402
#define IDC_DATE 403
#define IDC_TIME 404
#define IDB_STRIP 100
#define IDR_TOOLS 200
#define ID_COPY 301
#define ID_PASTE 302
#define ID_DEEP 303
#define IDM_CONTEXT 300
#define IDM_EXTENDED 310
