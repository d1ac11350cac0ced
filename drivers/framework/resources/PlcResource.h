// String and resource ids that every controller plug-in shares with its
// hosts. A plug-in's own strings use these bases plus an id.
#pragma once

#define IDS_PROTOCOL_TRIPLE 1      /* "protocol.protocol.version" */
#define IDS_DRIVER_NAME 2
#define IDS_FIRMWARE_VERSION 3
#define IDS_COMPATIBILITY 4
#define IDS_SECOND_VERSION 5
#define IDS_MAJOR_VERSION 6
#define IDS_MINOR_VERSION 7
#define IDS_WRONG_PANEL 50
#define IDS_DISPLAY_TYPE_BASE 100  /* + display type */
#define IDS_FORMAT_BASE 150        /* + data format id */
#define IDS_MODEL_BASE 300         /* + model id */
#define IDS_SHORT_FORMAT_BASE 500  /* + data format id */
#define IDS_AREA_SHORT_BASE 600    /* + area code */
#define IDS_PRINT_BASE 700
#define IDS_PRINT_SLAVE 701
#define IDS_PRINT_MODEL 702
#define IDS_PRINT_ERROR 703
#define IDS_PRINT_ROW 704
#define IDS_PRINT_HEADER1 705
#define IDS_PRINT_HEADER2 706
#define IDS_PRINT_READ_WRITE 707
#define IDS_PRINT_READ_ONLY 708
#define IDS_RECIPE_ITEM_SUFFIX 810
#define IDS_INDEXED_SUFFIX 811
#define IDS_INDEX_SUFFIX 812
#define IDS_DRIVER_VERSION_MISMATCH 813
#define IDS_AREA_BASE 900          /* + area code */
#define IDS_BIT_BASE 1000          /* + bit number */
#define IDS_SETUP_MESSAGE_BASE 2500

#define IDD_PLC_SETUP 500

/* Controls of the setup dialog that the framework handles. */
#define IDC_SETUP_COMM 510
#define IDC_SETUP_NODE 517
#define IDC_SETUP_MODEL 518
#define IDC_SETUP_OPTION 520
#define IDC_SETUP_OPTION_OFF 521
#define IDC_SETUP_RDA_NEW 523
#define IDC_SETUP_RDA_OLD 524
#define IDC_SETUP_NODE_LIST 528
#define IDC_SETUP_MULTIPLE 537
#define IDC_SETUP_MODIFY 538
#define IDC_SETUP_ADD 539
#define IDC_SETUP_DELETE 540
#define IDC_NODE_SELECT_LABEL 435
#define IDC_NODE_SELECT_LIST 436

/* The tag import's question dialog. */
#define IDD_IMPORT_QUESTION 101
#define IDC_IMPORT_SKIP 1
#define IDC_IMPORT_SKIP_ALL 2
#define IDC_IMPORT_ABORT 3
#define IDC_IMPORT_MESSAGE 1003

/* The alarm dialog "ALARMDLG". */
#define IDC_ALARM_GROUP 101
#define IDC_ALARM_NUMBER 801
#define IDC_ALARM_PRIORITY 802
#define IDC_ALARM_MESSAGE 803
#define IDC_ALARM_ACK_REQUIRED 804
#define IDC_ALARM_TIME_ACK 805
#define IDC_ALARM_TIME_ON 806
#define IDC_ALARM_TIME_OFF 807
#define IDC_ALARM_OPTION 808
#define IDC_ALARM_SPECIAL 809
#define IDC_ALARM_REMAINING 810
#define IDC_ALARM_SPIN_FRAME 2000
#define IDC_ALARM_SPIN 2001
