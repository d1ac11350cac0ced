// Resource ids of P32SSFDCApp, shared by its resource script and its code.
#pragma once

// Message texts of the card errors 4096 to 4106 (10000 + code - 4096) and
// 4107 to 4121 (10001 + code - 4096); 10011 is not used.
#define IDS_SSFDC_ERROR_FIRST 10000
#define IDS_SSFDC_SUPPORTED_TYPES 10171
