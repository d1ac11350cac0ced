// Resource ids of P32SSFDCApp, shared by its resource script and its code.
#pragma once

// Message texts of the card errors 4096 to 4106 (10000 + code - 4096) and
// 4107 to 4121 (10001 + code - 4096); 10011 is not used.
#define IDS_SSFDC_ERROR_FIRST 10000
#define IDS_SSFDC_SUPPORTED_TYPES 10171

// Texts of the surface test.
#define IDS_TEST_NO_STATUS 10047
#define IDS_TEST_START 10048
#define IDS_TEST_ERASE_FAILED 10049
#define IDS_TEST_WRITE_FAILED 10050
#define IDS_TEST_READ_FAILED 10051
#define IDS_TEST_COMPARE_FAILED 10052
#define IDS_TEST_PAGE 10053
#define IDS_TEST_DONE 10054
#define IDS_TEST_DEVICE_OK 10055
#define IDS_TEST_FORMAT_NEXT 10056

// Texts of the card program.
#define IDS_PARAMETER_MISSING 10031
#define IDS_UNKNOWN_COMMAND 10032
#define IDS_DUMP_NAME_MISSING 10033
#define IDS_DUMP_NOT_FORMATTED 10034
#define IDS_UPLROM_NOT_FORMATTED 10035
#define IDS_INCONSISTENT_CARD 10036
