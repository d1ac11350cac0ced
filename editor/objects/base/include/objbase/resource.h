// Resource ids of the object sheet base.
#pragma once

#define IDS_OB_PROPERTIES 9711
#define IDS_OB_PROPERTIES_SUFFIX 9567
#define IDS_OB_PREVIEW 9734
#define IDS_OB_SIZE_INVALID 1614
