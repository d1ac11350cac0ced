// String ids of the driver manager's own resources.
#pragma once

#define IDS_MEC_TIMER_SECONDS 22307
#define IDS_MEC_TIMER_MILLISECONDS 22308
#define IDS_MEC_SECOND_LETTERS 22309
#define IDS_MEC_MILLISECOND_LETTERS 22310
