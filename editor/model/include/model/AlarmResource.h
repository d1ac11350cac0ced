// String ids of the alarm set's texts.
#pragma once

#define IDS_ALARM_WARNING_FORMAT 59435
#define IDS_PREPARE_ALARM_IMAGES 59436
#define IDS_CONTROL_FONT_FAILED 59437
