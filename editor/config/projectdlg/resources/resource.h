// Resource ids of the project's controller and settings dialogs.
#pragma once

// Passwords
#define IDD_NEW_PASSWORD 578
#define IDC_PASSWORD_GRID_FIRST 500
#define IDC_LOGOUT_SECONDS 580
#define IDC_LOGOUT_HMS 581
#define IDC_LOGOUT_SECONDS_UNIT 582
#define IDC_LOGOUT_HMS_UNIT 583
#define IDS_PASSWORD_SYSTEM_FIRST 59460
#define IDS_PASSWORD_TIMEOUT_SECONDS 59466
#define IDS_PASSWORD_TIMEOUT_HMS 59467

// Forth interpreter
#define IDD_FORTH_CONFIG 240
#define IDC_FORTH_ENABLE 1264
#define IDC_FORTH_FILE 2108
#define IDC_FORTH_FILE_LABEL 2109
