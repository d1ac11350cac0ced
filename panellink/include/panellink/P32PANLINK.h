// Exports of the serial panel link library. Hosts bind most of them by
// ordinal (see the ordinal table in the library). Commands return a 16-bit
// code in a 32-bit result: 0 success, 1 no exchange (link failed or aborted),
// 2 bad reply (length or checksum), other values as each command states.
#pragma once

#include "p32panlink_export.h"
#include "win32/types.h"

#pragma pack(push, 1)
// Parameters of DownloadToBankIndirect. The data pointer is a 32-bit virtual
// address (win32/memory.h).
struct DownloadToBankRecord {
    BYTE window;
    WORD offset;
    DWORD length;
    VADDR data;
    BYTE area;
    BYTE type;
    BYTE parameter3;
    BYTE parameter4;
};
static_assert(sizeof(DownloadToBankRecord) == 15);

// Parameters of BankTransferAllIndirect; the buffer is a virtual address.
struct BankTransferRecord {
    DWORD unused;
    BYTE command;
    VADDR buffer;
    BYTE area;
    BYTE type;
    BYTE parameter3;
    BYTE parameter4;
    DWORD progressBase;
    DWORD total;
    DWORD grandTotal;
    DWORD windowSize;
    DWORD largestBlock;
    WORD reportBytes;
    DWORD startOffset;
};
static_assert(sizeof(BankTransferRecord) == 39);

// The memory-card property record, fields in the machine's order.
struct sSSFDCPROPERTY {
    BYTE reserved[12];
    WORD value12;
    WORD value14;
    WORD value16;
    DWORD value18;
    DWORD value22;
    DWORD value26;
};
static_assert(sizeof(sSSFDCPROPERTY) == 30);

// What GetMIPSFileTypes tells of a file on the memory card.
struct MirakFileType {
    BYTE recordLength;  // length of the card listing record it came from
    BYTE type;          // parameter 3 of an area-9 block transfer
    BYTE subtype;       // parameter 4
    BYTE flags;
    DWORD size;
};
static_assert(sizeof(MirakFileType) == 8);
#pragma pack(pop)

extern "C" {
extern P32PANLINK_EXPORT DWORD allow_512;

// Link control.
P32PANLINK_EXPORT DWORD StartComm(DWORD portIndex, LONG retryCount, DWORD requestTimeout, HWND window, const BYTE* settings);
P32PANLINK_EXPORT DWORD EndComm();
P32PANLINK_EXPORT DWORD BreakComm();
P32PANLINK_EXPORT DWORD SetCommPortStatus(LONG status);
P32PANLINK_EXPORT HWND SetCommTransferWnd(HWND window);
P32PANLINK_EXPORT DWORD SetEthAccess(DWORD value);
P32PANLINK_EXPORT DWORD CommunicationDoneOK();
P32PANLINK_EXPORT DWORD DialModem(LPCSTR init, LPCSTR dial, LPCSTR connect, LPCSTR fail1, LPCSTR fail2, LPCSTR fail3,
                LPCSTR fail4);
P32PANLINK_EXPORT DWORD HangUpModem(LPCSTR hangUp, DWORD dropDtr);

// Identification and control.
P32PANLINK_EXPORT DWORD GetSystemIdentification(BYTE* record);
P32PANLINK_EXPORT DWORD GetSystemIdentificationQuickly(BYTE* record);
P32PANLINK_EXPORT DWORD GetApplicationResource(BYTE* record);
P32PANLINK_EXPORT DWORD StartOpMode(const BYTE* parameters, BYTE* error);
P32PANLINK_EXPORT DWORD GetXilinxVersion(BYTE* record);
P32PANLINK_EXPORT DWORD CheckConfiguration(BYTE* destination, DWORD size, BYTE command);
P32PANLINK_EXPORT DWORD ExitConfMode(BYTE* result, BYTE command);
P32PANLINK_EXPORT DWORD DownloadToWindow(BYTE window, WORD address, DWORD length, const BYTE* data, BYTE command);
P32PANLINK_EXPORT DWORD UploadFromWindow(BYTE window, WORD address, BYTE* count, BYTE* buffer, BYTE command);
P32PANLINK_EXPORT DWORD SetProtocolParameters(BYTE first, const BYTE* settings, LONG retryCount, DWORD requestTimeout, DWORD unused);
P32PANLINK_EXPORT DWORD GetServiceMode(BYTE* record);
P32PANLINK_EXPORT DWORD GetServiceXMode(DWORD selector, BYTE* record);
P32PANLINK_EXPORT DWORD EnterServiceMode(const BYTE* parameters);

// Bank transfers.
P32PANLINK_EXPORT DWORD DownloadToBank(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type, BYTE p3);
P32PANLINK_EXPORT DWORD DownloadToBank1(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type, BYTE p3,
                      BYTE p4);
P32PANLINK_EXPORT DWORD DownloadToBankIndirect(const DownloadToBankRecord* record);
P32PANLINK_EXPORT DWORD UploadFromBankExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type,
                        DWORD longForm, DWORD threeByteHeader);
P32PANLINK_EXPORT DWORD UploadFromBank(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type);
P32PANLINK_EXPORT DWORD UploadFromBankExExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type,
                          BYTE p3, BYTE p4, WORD p5, BYTE* headerOut, DWORD longForm);
P32PANLINK_EXPORT DWORD UploadFromBankEx(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type, BYTE p3,
                       BYTE p4, WORD p5, BYTE* headerOut);
P32PANLINK_EXPORT DWORD BankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase, DWORD total,
                      DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes);
P32PANLINK_EXPORT DWORD BankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4, DWORD progressBase,
                       DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes);
P32PANLINK_EXPORT DWORD ExBankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase, DWORD total,
                        DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                        DWORD startOffset);
P32PANLINK_EXPORT DWORD ExBankTransferAllExt(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase,
                           DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                           DWORD startOffset, DWORD threeByteHeader);
P32PANLINK_EXPORT DWORD ExBankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4, DWORD progressBase,
                         DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                         DWORD startOffset);
P32PANLINK_EXPORT DWORD BankTransferAllIndirect(const BankTransferRecord* record);
P32PANLINK_EXPORT DWORD SetFontSubtype(DWORD value);
P32PANLINK_EXPORT DWORD GetSystemConfiguration(BYTE* buffer);
P32PANLINK_EXPORT DWORD PutSystemConfiguration(const BYTE* buffer);
P32PANLINK_EXPORT DWORD GetProtAreaFile(BYTE* buffer);
P32PANLINK_EXPORT DWORD PutProtAreaFile(const BYTE* buffer);
P32PANLINK_EXPORT DWORD PutStartUpLanguage(const BYTE* buffer);
P32PANLINK_EXPORT DWORD PutUploadPassword(const BYTE* buffer);
P32PANLINK_EXPORT DWORD GetSystemConfigurationCode(BYTE* buffer, LONG area);
P32PANLINK_EXPORT DWORD PutSystemConfigurationCode(const BYTE* buffer, LONG area);
P32PANLINK_EXPORT DWORD GetProtAreaFileCode(BYTE* buffer, LONG area);
P32PANLINK_EXPORT DWORD PutProtAreaFileCode(const BYTE* buffer, LONG area);

// Data uploads and memory cards.
P32PANLINK_EXPORT DWORD UploadTrendsData(DWORD size, BYTE* destination, DWORD secondArea, WORD selector);
P32PANLINK_EXPORT DWORD UploadEventsData(DWORD size, BYTE* destination);
P32PANLINK_EXPORT DWORD UploadAlarmsData(DWORD size, BYTE* destination);
P32PANLINK_EXPORT DWORD UploadSSFDCFileProperties(DWORD size, BYTE* destination);
P32PANLINK_EXPORT DWORD UploadSSFDCFileProperties2(DWORD size, BYTE* destination);
P32PANLINK_EXPORT DWORD UploadSSFDCProperties(sSSFDCPROPERTY* record);
P32PANLINK_EXPORT DWORD GetManageSsfdcStatus(BYTE* record);
P32PANLINK_EXPORT DWORD SetActiveSSFDC(BYTE card);
P32PANLINK_EXPORT DWORD FormatActiveSSFDC();
P32PANLINK_EXPORT DWORD DeleteFileOnMirak(BYTE area, BYTE type, BYTE p3);

// Route choice (0 serial line, 1 Ethernet, 2 MPI bus) and the MPI link,
// bound by name. This build has no MPI adapter: route 2 is refused and the
// MPI requests fail.
P32PANLINK_EXPORT DWORD SetTransferPort(DWORD route);
P32PANLINK_EXPORT DWORD MPI_IsSupported();
P32PANLINK_EXPORT DWORD MPI_SetAdd(DWORD address);
P32PANLINK_EXPORT DWORD MPI_OpenLink();
P32PANLINK_EXPORT DWORD MPI_CloseLink();
P32PANLINK_EXPORT DWORD MPI_IsInitialized();
P32PANLINK_EXPORT DWORD MPI_GetMode(BYTE* mode, DWORD timeout);
P32PANLINK_EXPORT DWORD MPI_SetConfig(DWORD timeout);
P32PANLINK_EXPORT DWORD MPI_SetOper(DWORD timeout);

// Named files on the memory card, on the current route: the lookup fills the
// record from the card's listing (0 when found); the transfer sends the
// buffer (direction 1) or reads the named file into it (direction 2) as
// area-9 blocks with the subtype as parameter 4 (0 on success).
P32PANLINK_EXPORT DWORD GetMIPSFileTypes(MirakFileType* record, LPSTR name, DWORD length);
P32PANLINK_EXPORT DWORD TransferEx(BYTE* buffer, DWORD one, DWORD subtype, DWORD total, DWORD largestBlock, DWORD direction,
                 DWORD grandTotal, DWORD alsoOne, LPCSTR name);
}
