// Resource numbers of KeypadPavimo, shared by its script and its code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDR_KEYPADTYPE 129
#define IDS_ABOUT_TEXT 133
#define ID_APP_ABOUT_KEYPAD 57664
