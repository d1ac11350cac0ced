// String ids of the panel printer reports.
#pragma once

#define IDS_REPORT_FIELD_TYPE_FIRST 9775   // "Page Number" ... "Report Name" (9775-9781)
#define IDS_REPORT_SLOT_FIRST 9782         // "Initial Settings" ... "Graphic LF" (9782-9794)
#define IDS_REPORT_TRIGGER_TYPE_FIRST 9797 // "Cyclic" ... "Every sunday" (9797-9805)
#define IDS_REPORT_ATTRIBUTE_FIRST 9806    // "Underline" ... "ASCII" (9806-9811)
#define IDS_REPORT_FONT 9812
#define IDS_REPORT_NAME 9813
#define IDS_REPORT_NO_PACKING 9815
#define IDS_REPORT_GENERIC_PRINTER 9816
#define IDS_REPORT_FOOTER 9976
#define IDS_REPORT_OUT_OF_MEMORY 9579
