#include "PanelTimeStamp.h"

#include <cstring>

void PutPanelTimeStamp(BYTE* at, std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    at[0] = static_cast<BYTE>(local.tm_sec);
    at[1] = static_cast<BYTE>(local.tm_min);
    at[2] = static_cast<BYTE>(local.tm_hour);
    at[3] = static_cast<BYTE>(local.tm_mday);
    at[4] = static_cast<BYTE>(local.tm_mon + 1);
    const WORD year = static_cast<WORD>(local.tm_year + 1900);
    std::memcpy(at + 5, &year, sizeof year);
}
