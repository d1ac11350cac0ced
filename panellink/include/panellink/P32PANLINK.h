// Exports of the serial panel link library. Hosts bind most of them by
// ordinal (see the ordinal table in the library). Commands return a 16-bit
// code in a 32-bit result: 0 success, 1 no exchange (link failed or aborted),
// 2 bad reply (length or checksum), other values as each command states.
#pragma once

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
extern DWORD allow_512;

// Link control.
DWORD StartComm(DWORD portIndex, LONG retryCount, DWORD requestTimeout, HWND window, const BYTE* settings);
DWORD EndComm();
DWORD BreakComm();
DWORD SetCommPortStatus(LONG status);
HWND SetCommTransferWnd(HWND window);
DWORD SetEthAccess(DWORD value);
DWORD CommunicationDoneOK();
DWORD DialModem(LPCSTR init, LPCSTR dial, LPCSTR connect, LPCSTR fail1, LPCSTR fail2, LPCSTR fail3,
                LPCSTR fail4);
DWORD HangUpModem(LPCSTR hangUp, DWORD dropDtr);

// Identification and control.
DWORD GetSystemIdentification(BYTE* record);
DWORD GetSystemIdentificationQuickly(BYTE* record);
DWORD GetApplicationResource(BYTE* record);
DWORD StartOpMode(const BYTE* parameters, BYTE* error);
DWORD GetXilinxVersion(BYTE* record);
DWORD CheckConfiguration(BYTE* destination, DWORD size, BYTE command);
DWORD ExitConfMode(BYTE* result, BYTE command);
DWORD DownloadToWindow(BYTE window, WORD address, DWORD length, const BYTE* data, BYTE command);
DWORD UploadFromWindow(BYTE window, WORD address, BYTE* count, BYTE* buffer, BYTE command);
DWORD SetProtocolParameters(BYTE first, const BYTE* settings, LONG retryCount, DWORD requestTimeout, DWORD unused);
DWORD GetServiceMode(BYTE* record);
DWORD GetServiceXMode(DWORD selector, BYTE* record);
DWORD EnterServiceMode(const BYTE* parameters);

// Bank transfers.
DWORD DownloadToBank(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type, BYTE p3);
DWORD DownloadToBank1(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type, BYTE p3,
                      BYTE p4);
DWORD DownloadToBankIndirect(const DownloadToBankRecord* record);
DWORD UploadFromBankExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type,
                        DWORD longForm, DWORD threeByteHeader);
DWORD UploadFromBank(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type);
DWORD UploadFromBankExExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type,
                          BYTE p3, BYTE p4, WORD p5, BYTE* headerOut, DWORD longForm);
DWORD UploadFromBankEx(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type, BYTE p3,
                       BYTE p4, WORD p5, BYTE* headerOut);
DWORD BankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase, DWORD total,
                      DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes);
DWORD BankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4, DWORD progressBase,
                       DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes);
DWORD ExBankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase, DWORD total,
                        DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                        DWORD startOffset);
DWORD ExBankTransferAllExt(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase,
                           DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                           DWORD startOffset, DWORD threeByteHeader);
DWORD ExBankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4, DWORD progressBase,
                         DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock, WORD reportBytes,
                         DWORD startOffset);
DWORD BankTransferAllIndirect(const BankTransferRecord* record);
DWORD SetFontSubtype(DWORD value);
DWORD GetSystemConfiguration(BYTE* buffer);
DWORD PutSystemConfiguration(const BYTE* buffer);
DWORD GetProtAreaFile(BYTE* buffer);
DWORD PutProtAreaFile(const BYTE* buffer);
DWORD PutStartUpLanguage(const BYTE* buffer);
DWORD PutUploadPassword(const BYTE* buffer);
DWORD GetSystemConfigurationCode(BYTE* buffer, LONG area);
DWORD PutSystemConfigurationCode(const BYTE* buffer, LONG area);
DWORD GetProtAreaFileCode(BYTE* buffer, LONG area);
DWORD PutProtAreaFileCode(const BYTE* buffer, LONG area);

// Data uploads and memory cards.
DWORD UploadTrendsData(DWORD size, BYTE* destination, DWORD secondArea, WORD selector);
DWORD UploadEventsData(DWORD size, BYTE* destination);
DWORD UploadAlarmsData(DWORD size, BYTE* destination);
DWORD UploadSSFDCFileProperties(DWORD size, BYTE* destination);
DWORD UploadSSFDCFileProperties2(DWORD size, BYTE* destination);
DWORD UploadSSFDCProperties(sSSFDCPROPERTY* record);
DWORD GetManageSsfdcStatus(BYTE* record);
DWORD SetActiveSSFDC(BYTE card);
DWORD FormatActiveSSFDC();
DWORD DeleteFileOnMirak(BYTE area, BYTE type, BYTE p3);

// Route choice (0 serial line, 1 Ethernet, 2 MPI bus) and the MPI link,
// bound by name. This build has no MPI adapter: route 2 is refused and the
// MPI requests fail.
DWORD SetTransferPort(DWORD route);
DWORD MPI_IsSupported();
DWORD MPI_SetAdd(DWORD address);
DWORD MPI_OpenLink();
DWORD MPI_CloseLink();
DWORD MPI_IsInitialized();
DWORD MPI_GetMode(BYTE* mode, DWORD timeout);
DWORD MPI_SetConfig(DWORD timeout);
DWORD MPI_SetOper(DWORD timeout);

// Named files on the memory card, on the current route: the lookup fills the
// record from the card's listing (0 when found); the transfer sends the
// buffer (direction 1) or reads the named file into it (direction 2) as
// area-9 blocks with the subtype as parameter 4 (0 on success).
DWORD GetMIPSFileTypes(MirakFileType* record, LPSTR name, DWORD length);
DWORD TransferEx(BYTE* buffer, DWORD one, DWORD subtype, DWORD total, DWORD largestBlock, DWORD direction,
                 DWORD grandTotal, DWORD alsoOne, LPCSTR name);
}
