// CMirSSFDCDevice: the card device. It adds to the programmer interface all
// that knows what a panel card holds: the card's own file system (main
// header, block table, files as chains of blocks) or a FAT volume with the
// folder MIRAK\. Every failure is thrown as a heap-allocated
// CSSFDCLibException, which the catcher deletes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "p32ssfdcapp_export.h"
#include "afx/CString.h"
#include "memcard/CardContents.h"
#include "memcard/CodeFileDesc.h"
#include "memcard/SSFDCLibException.h"
#include "memcard/SupportedTypesList.h"
#include "afx/CThreadSync.h"
#include "ssfdc/P32SSFDCLib10.h"

class SSFDCContentsInfo;

// What a WinCE area file is stored as, and the record its properties window edits.
struct CWCEFileProperties {
    unsigned char type = 0;
    unsigned char subtype = 0;
    CString fileName;
    std::int64_t time = 0;  // seconds since 1970
    bool hwCopying = false;
    bool equalSizeRecords = false;
    bool permanent = true;
};

class P32SSFDCAPP_EXPORT CMirSSFDCDevice : public CSSFDCInterface {
public:
    // Creates no lock flag: such a device does not wait for the progress window.
    CMirSSFDCDevice();
    // Creates the shared lock flag, locked.
    explicit CMirSSFDCDevice(const CString& text);
    ~CMirSSFDCDevice() override;
    CMirSSFDCDevice(const CMirSSFDCDevice&) = default;
    CMirSSFDCDevice& operator=(const CMirSSFDCDevice&) = default;

    void initSSFDC(unsigned type);
    void SSFDCInfo(CSSFDCStatus& status);
    bool IsFormatted(bool checkFAT);
    void Unformat();
    void SetUseFAT();
    CSupportedTypesList* GetSSFDCTypes();
    CString setSSFDCID(int n);
    int IsCardFilesOK();
    void Format(bool check);
    void StartTestMode();

    // Formatting and bad blocks.
    void FormatWorker(bool check);
    void storeBadBlocksInfo();
    bool isAlreadyMarkedAsBad(unsigned block) const;

    // Project images: the ROM file, and application and project alone.
    void DownloadROMFile(const CString& fileName);
    void UploadROMFile(const CString& fileName);
    void DownloadFATROMFile(const CString& fileName);
    void UploadFATROMFile(const CString& fileName);
    void DownloadApplication(const CString& fileName);
    void DownloadProject(const CString& fileName);
    void UploadApplication(const CString& fileName);
    void UploadProject(const CString& fileName);
    void DeleteApplication();
    void DeleteProject();
    void FATDeleteApplication();
    void FATDeleteProject();

    // WinCE area files.
    void DownloadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype, bool showDialog);
    void FATDownloadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype, bool showDialog);
    void UploadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype);
    void FATUploadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype);
    void DeleteWinCEFile(const CString& pattern);
    void FATDeleteWinCEFile(const CString& pattern);
    void DeleteWCEFile(unsigned type, unsigned subtype);
    void FATDeleteWCEFile(unsigned type, unsigned subtype);
    void DeleteFont(FONTTYPE type, bool showBox);
    void HandleFileByName(const CString& name, unsigned& type, unsigned& subtype);
    bool CheckWCEHeaderIntegrity();
    void CreateWCEFSPlaceholder(int blocks, int type, int subtype);

    // Panel code files and keyboards.
    static bool GetFileType(MIRAKCODETYPE kind, unsigned& type, unsigned& subtype);
    void DownloadMirakCode(const CString& file, MIRAKCODETYPE kind);
    void FATDownloadMirakCode(const CString& file, MIRAKCODETYPE kind);
    void UploadMirakCode(const CString& file, MIRAKCODETYPE kind);
    void FATUploadMirakCode(const CString& file, MIRAKCODETYPE kind);
    void DeleteMirakCode(MIRAKCODETYPE kind, bool showBox);
    void FATDeleteMirakCode(MIRAKCODETYPE kind);
    CString getCodeVersion(MIRAKCODETYPE kind, CCodeFileDesc* descriptor);
    CString getFATCodeVersion(MIRAKCODETYPE kind, CCodeFileDesc* descriptor);
    CString getKbdVersion(unsigned char keyboard);
    CString getFATKbdVersion(unsigned char keyboard);
    int FATListKeyboards(CString& list);

    // Fonts and raw block ranges.
    void FontDownload(const CString& file);
    void FontUpload(const CString& file, FONTTYPE type);
    void RawDownload(const CString& file, unsigned blocks, unsigned first);
    void RawUpload(const CString& file, unsigned blocks, unsigned first);

    // Contents listings.
    void MirakContents(SSFDCContentsInfo& info, bool skipWCE);
    void FATMirakContents(SSFDCContentsInfo& info);
    void DumpBadBlocks(FILE* stream);
    int DumpControlBlock(FILE* stream);

    // The progress window.
    void StartDialogThread(bool show);
    void ShowSMMark(bool show);
    static DWORD ProgressDialog(LPVOID);
    static bool isProgressThreadStarted();
    static CThreadSync* getSyncObject();

    // Progress base and total of the FAT WinCE transfers.
    DWORD m_progressBase = 0;
    DWORD m_progressTotal = 0;
    CString ssfdcID;
    // Bad blocks of the old main header, kept for a quick format; shared by
    // copies of the device.
    std::shared_ptr<std::vector<unsigned>> badBlockList;
    bool useFAT = false;
    bool formatFAT = false;
    bool fullCheck = false;

    // getSSFDCInfo on the device's own status; 4098 when it fails.
    void checkCard();

private:
    void downloadImage(bool project, const CString& fileName);
    void uploadImage(bool project, const CString& fileName);
    void deleteImage(bool project);
    void fontDownloadFAT(const CString& file);
    void fontDownloadRaw(const CString& file);
    void fontUploadFAT(const CString& file, unsigned subtype);
    void fontUploadRaw(const CString& file, unsigned subtype);
};

// Throws a new card exception with the code.
[[noreturn]] void ThrowSSFDC(MIRSSFDCERRORCODE code);
