// Hosts bind the library's exports by these numbers; they are fixed.
#include "win32/exports.h"

WIN32_ORDINAL_TABLE(
    {2, "StartComm"}, {3, "EndComm"}, {4, "BreakComm"}, {5, "DialModem"}, {6, "HangUpModem"},
    {7, "CheckConfiguration"}, {8, "ExitConfMode"}, {9, "DownloadToWindow"}, {10, "UploadFromWindow"},
    {11, "GetSystemIdentification"}, {12, "GetApplicationResource"}, {13, "StartOpMode"},
    {14, "GetSystemConfiguration"}, {15, "PutSystemConfiguration"}, {16, "GetProtAreaFile"},
    {17, "PutProtAreaFile"}, {18, "GetServiceMode"}, {19, "EnterServiceMode"}, {20, "DownloadToBank"},
    {21, "UploadFromBank"}, {22, "BankTransferAll"}, {23, "SetProtocolParameters"}, {24, "ExBankTransferAll"},
    {25, "DeleteFileOnMirak"}, {26, "UploadFromBankEx"}, {27, "ExBankTransferAllExt"}, {28, "FormatActiveSSFDC"},
    {29, "SetEthAccess"}, {30, "UploadAlarmsData"}, {31, "UploadEventsData"}, {32, "UploadFromBankExExt"},
    {33, "UploadFromBankExt"}, {34, "allow_512"}, {45, "CommunicationDoneOK"}, {46, "PutStartUpLanguage"},
    {47, "PutUploadPassword"}, {48, "SetFontSubtype"}, {49, "GetServiceXMode"},
    {50, "GetSystemIdentificationQuickly"}, {51, "GetSystemConfigurationCode"},
    {52, "PutSystemConfigurationCode"}, {53, "GetProtAreaFileCode"}, {54, "PutProtAreaFileCode"},
    {55, "UploadSSFDCFileProperties"}, {56, "UploadSSFDCProperties"}, {57, "BankTransferAllIndirect"},
    {58, "DownloadToBankIndirect"}, {59, "DownloadToBank1"}, {60, "GetXilinxVersion"},
    {61, "UploadSSFDCFileProperties2"}, {62, "BankTransferAll2"}, {63, "ExBankTransferAll2"},
    {64, "UploadTrendsData"}, {65, "SetCommPortStatus"}, {66, "SetCommTransferWnd"},
    {67, "GetManageSsfdcStatus"}, {68, "SetActiveSSFDC"})
