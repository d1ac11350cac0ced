// Resource ids of P32PAVUTIL1, shared by its resource script and its code.
#pragma once

#define IDS_LIBRARY_NAME 2
#define IDS_LIBRARY_VERSION 3

#define IDD_SELECT_LANGUAGE 1760
#define IDC_CURRENT_LANGUAGE 1761
#define IDC_LANGUAGE_LIST 1762

#define IDC_OK_BUTTON 1
#define IDC_CANCEL_BUTTON 2

// Window styles of the language dialog, as the window layer reads them.
#define PAVUTIL1_DIALOG_STYLE 0x80C80080
#define PAVUTIL1_LIST_STYLE 0x50A10001
#define PAVUTIL1_EDIT_STYLE 0x50810880

// The port messages of the "COMM" dialog.
#define IDS_NO_PORT_AVAILABLE 54
#define IDS_SWITCHING_TO_PORT 55
#define IDS_PORT_UNAVAILABLE 56

// "COMM_PARAMETERS": the controller link's serial settings.
#define IDC_CP_BAUD_SPIN 801
#define IDC_CP_BAUD_TEXT 802
#define IDC_CP_PARITY_NONE 803
#define IDC_CP_PARITY_ODD 804
#define IDC_CP_PARITY_EVEN 805
#define IDC_CP_DATA_BITS_7 806
#define IDC_CP_DATA_BITS_8 807
#define IDC_CP_STOP_BITS_1 808
#define IDC_CP_STOP_BITS_2 809

// "COMM": the PC link's port settings.
#define IDC_PS_PORT_1 102
#define IDC_PS_PORT_4 105
#define IDC_PS_PARITY_NONE 107
#define IDC_PS_PARITY_ODD 108
#define IDC_PS_PARITY_EVEN 109
#define IDC_PS_STOP_BITS_1 110
#define IDC_PS_STOP_BITS_2 111
#define IDC_PS_BAUD_TEXT 113
#define IDC_PS_FOCUS_FRAME 2000
#define IDC_PS_BAUD_SPIN 2001

// The icons of the tag selection list: closed folder, open folder, tag.
#define IDB_TAG_ICONS 1201

// Messages of the password dialog and the matrix editor.
#define IDS_SYSTEM_PASSWORD_FIRST 51
#define IDS_PASSWORD_FORM 52
#define IDS_PAGE_RANGE 53
#define IDS_PASSWORDS_IDENTICAL 57
#define IDS_LOGIN_AND_LOGOUT 58
#define IDS_ONE_AUTOMATIC_LOGIN 59
#define IDS_RECIPE_NAME_ASCII 60

// "PasswordDlg": row r has its controls at 500 + 10 r: the password, the
// seven rights boxes (CONF, TIME, ACK, PRINT, PAGE, ALOGI, ALOGO), the pages.
#define IDC_PASSWORD_ROW0 500
#define IDC_LOGOUT_TIMEOUT 580

// "TagSelDlg".
#define IDC_TAG_SELECTED 1202
#define IDC_TAG_LIST 1203

// "MATRIX_ED": the recipe matrix editor.
#define IDC_MX_SET_COUNT 1002
#define IDC_MX_SET_SPIN 1004
#define IDC_MX_SET_SCROLL 1006
#define IDC_MX_ROW_SCROLL 1007
#define IDC_MX_FIRST_LABEL 1008
#define IDC_MX_ROW_NAME0 1009
#define IDC_MX_CORNER 1019
#define IDC_MX_SET_BUTTON0 1020
#define IDC_MX_ROW_BUTTON0 1025
#define IDC_MX_SECOND_LABEL 1035
#define IDC_MX_CUT 1040
#define IDC_MX_COPY 1041
#define IDC_MX_PASTE 1042
#define IDC_MX_CELL0 1050
#define IDC_MX_RECIPE_NAME 1100
#define IDC_MX_MULTIPAGE 1101
