// The document's side of the card and USB images: the encoding of its
// project, the kept first-protocol module's panel-side driver, the graphics
// coder's files, and the USB stick commands' document operations.
#pragma once

#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "images/RomImageBuilder.h"
#include "imagesdialogs/UsbCommands.h"
#include "win32/process.h"

class CPavimoDoc;

// The panel of the document's project as the builder reads it.
PAVIMOSHELL_EXPORT images::RomPanel RomPanelOfDocument(CPavimoDoc& document);

class PAVIMOSHELL_EXPORT CDocumentRomHost : public images::RomImageHost {
public:
    explicit CDocumentRomHost(CPavimoDoc& document);
    ~CDocumentRomHost() override;

    LONG EncodeImage(HGLOBAL project, DWORD firmwareVersion, const BYTE* time, const BYTE* date, HGLOBAL& image,
                     HGLOBAL& recipeDefaults, DWORD& recipeSize) override;
    bool MemoryExceeded(DWORD imageSize) override;
    bool HasExternalMemory() override;
    images::Bytes Driver() override;
    void ReleaseDriver() override;
    void NoRoomForDriver() override;
    std::string RecipeDefaultsPath() override;
    bool AskRomOptions(sROMOPTIONS& options) override;
    void BeforeTransfer() override;
    void AfterTransfer() override;
    std::string EncodeGraphics(const images::ImageStamp* stamp) override;
    std::string EncodeTrueTypeBitmaps(bool usb, const images::ImageStamp* stamp) override;
    std::string EncodeAlarmIcons(bool usb, const images::ImageStamp* stamp) override;
    std::vector<std::pair<int, std::string>> SmoothFontImages() override;
    std::string SmoothFontFileName() override;
    bool SmoothFontSourceExists() override;
    std::vector<std::string> TrueTypeFontFiles() override;
    std::string FontsFolder() override;
    std::string BitmapMasterData() override;
    std::string GraphicsExtension() override;
    void ShowMessage(const std::string& text) override;

private:
    CPavimoDoc& m_document;
    std::vector<BYTE> m_driver;
    bool m_bDriverRead = false;
};

// The project files of a USB stick into `folder` (ending with a
// separator): the commit as for a download, then the builder's USB target;
// its errors are shown.
BOOL WriteUsbImageOfDocument(CPavimoDoc& document, const std::string& folder);

// The USB commands' operations on the current document.
class CDocumentUsb : public imagesdialogs::UsbDocument {
public:
    explicit CDocumentUsb(CPavimoDoc& document) : m_document(document) {}
    bool WriteUsbFiles(const std::string& folder) override;
    bool ReadFromUsb(const std::string& folder) override;
    int FirstFirmwareType() override;

private:
    CPavimoDoc& m_document;
};

// The card program's runs and the document's card image for the memory
// card commands.
#include "images/CardDownload.h"

class PAVIMOSHELL_EXPORT CDocumentCardHost : public images::CardDownloadHost {
public:
    explicit CDocumentCardHost(CPavimoDoc& document) : m_document(document) {}
    std::optional<DWORD> Run(const std::string& commandLine, bool poll) override;
    bool BuildCardImage(const std::string& path) override;
    bool WriteSmoothFonts(const std::string& folder) override;
    bool HasSvg() override;
    std::vector<std::string> SvgPageFiles() override;
    bool HasTrueTypeText() override;
    bool HasAlarmIcons() override;
    bool HasLargeRecipes() override;
    std::vector<std::string> TrueTypeFontFiles() override;
    std::string FontsFolder() override;
    void DeleteDocumentTemporaryFiles() override;
    void ShowMessage(const std::string& text) override;

private:
    CPavimoDoc& m_document;
};

// Starts the card program's command line as a child (no shell, a new
// process group, no inherited handles); FALSE when it cannot start.
BOOL StartCardProgram(const std::string& commandLine, PROCESS_INFORMATION& process);
