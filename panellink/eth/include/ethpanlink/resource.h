// Resource ids of the Ethernet panel link library, shared by its resource
// script and the node-selection dialog.
#pragma once

// The "Pick Panel" dialog.
#define IDD_PANEL_PICK 3001
#define IDC_PANEL_LIST 1003
#define IDC_TOOLBAR_PLACE 6168

// Its pictures and menus: the toolbar (a TOOLBAR resource and its bitmap,
// also the toolbar's control id), the context menu and the mode images.
#define IDR_PANEL_TOOLBAR 3007
#define IDR_PANEL_MENU 3002
#define IDB_PANEL_MODES 3009

// The address dialog.
#define IDD_PANEL_ADDRESS 3003
#define IDC_ADDRESS_MAC 1006
#define IDC_ADDRESS_IP 3004
#define IDC_ADDRESS_SUBNET 3005
#define IDC_ADDRESS_GATEWAY 3006

// Commands of the pick dialog; the texts of the same numbers double as tips.
#define ID_PANEL_REFRESH_BUTTON 1001
#define ID_PANEL_CHANGE_ADDRESS 32771
#define ID_PANEL_TO_CONFIGURATION 32772
#define ID_PANEL_REFRESH 32773
#define ID_PANEL_TO_OPERATION 32776

// Messages and texts of the link and its dialogs.
#define IDS_SOCKET_SEND_ERROR 32777
#define IDS_CANNOT_SWITCH_TO_CONFIGURATION 32778
#define IDS_CANNOT_SWITCH_TO_OPERATION 32779
#define IDS_CANNOT_ACCESS_PANEL 32780
#define IDS_COLUMN_IP 32781
#define IDS_COLUMN_MAC 32782
#define IDS_COLUMN_HARDWARE 32783
#define IDS_COLUMN_MODE 32784
#define IDS_MODE_OPERATION 32785
#define IDS_MODE_CONFIGURATION 32786
#define IDS_OK 32787
#define IDS_CANNOT_START_SOCKETS 32788
#define IDS_WRONG_SOCKETS_VERSION 32789
#define IDS_CANNOT_CREATE_SOCKET 32790
#define IDS_SEND_ERROR_CODE 32791
#define IDS_TIMEOUT 32792
#define IDS_NO_RESPONSE 32793
#define IDS_ERROR_CODE 32794
#define IDS_RESPONSE_STATUS 32795
#define IDS_RESPONSE_TYPE 32796
#define IDS_ALREADY_CONFIGURATION 32797
#define IDS_ALREADY_OPERATION 32798
