#include "reportshell/DeviceMapping.h"

CReportDeviceMapping& GetReportDeviceMapping() {
    static CReportDeviceMapping mapping;
    return mapping;
}
