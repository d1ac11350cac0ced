// Resources of the alarm block and alarm property dialogs.
#pragma once

#define IDD_ALARM_BLOCK 560
#define IDC_ALARM_CYCLE 1409
#define IDC_ALARM_CYCLE_SPIN 1410
#define IDC_ALARM_BLOCK_ADDRESS 1411
#define IDC_ALARM_ADDRESS_BROWSE 1412
#define IDC_ALARM_COUNT_SPIN 1413
#define IDC_ALARM_COUNT 1425
