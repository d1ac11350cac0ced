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
