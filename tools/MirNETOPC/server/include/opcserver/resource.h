#pragma once
// Resource and command numbers of the OPC server.

#define IDR_MIRNETTYPE 105
#define IDD_DEVICE 107
#define IDD_GROUP 109
#define IDD_TAG 110
#define IDD_TAG_EXISTS 211
// The registration script, of resource type "REGISTRY".
#define IDR_MIRNETOPC 215
#define IDD_PAV32_TAGS 219

#define IDC_TAG_TREE 1001
#define IDC_TIMEOUT 1012
#define IDC_NAME 1017
#define IDC_TEXT_LENGTH 1018
#define IDC_DESCRIPTION 1019
#define IDC_IP_ADDRESS 1055
#define IDC_NODE 1056
#define IDC_PORT 1058
#define IDC_RENAME 1111
#define IDC_OVERWRITE 1112
#define IDC_EXISTS_TEXT 1113
#define IDC_CURRENT_TAG_TEXT 1114
#define IDC_NEW_TAG_TEXT 1115
#define IDC_ADDRESS 1126
#define IDC_SKIP 3

#define ID_MONITOR 32771
#define ID_NEW_DEVICE 32772
#define ID_NEW_GROUP 32773
#define ID_NEW_TAG 32774
#define ID_EDIT_PORT_SETTINGS 32775
#define ID_NEW_TAG_FROM_PAV32 32793
#define ID_OPTIMIZED_MODE 32794
#define ID_IMPORT_MODSOFT 32796
#define ID_REIMPORT_MODSOFT 32797
#define ID_IMPORT_CSV 32798
#define ID_REIMPORT_CSV 32799
#define ID_EXPORT_CSV 32800
#define ID_REEXPORT_CSV 32802
#define ID_EXPORT_XML 32806

#define IDS_VENDOR_INFO 61204
#define IDS_XML_EXPORTED 61218
#define IDS_XML_EXPORT_FAILED 61219
#define IDS_DOT_IN_TAG_NAME 61220

// The timer on the tag list view that refreshes its values while monitoring.
#define ID_MONITOR_TIMER 45000
