// Everything a panel reads from a memory card or a USB stick, built from the
// project: the card target is one ROM file with its companion files in its
// folder, the USB target a folder with fixed file names ("project.rom",
// "project.app", "project.xrm"). The builder is made, used and destroyed by
// one call of the document; what it needs of the document comes through
// `RomImageHost`.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pavimoimages_export.h"
#include "images/ProjectFile.h"
#include "images/RomLayout.h"
#include "sROMOPTIONS.h"

namespace images {

// The panel as the builder reads it.
struct RomPanel {
    int firstFirmwareType = 0;   // of the panel model's code files
    BYTE memoryCode = 0;         // project byte 13: a fixed ROM of k x 32 KB
    BYTE externalMemoryCode = 0; // project byte 404
    bool colourGraphics = false; // display flag bit 9
    bool graphicPanel = false;   // second display flag word bit 7
    bool trueTypeText = false;   // display flag bit 15
    bool enhancedAlarms = false; // display flag bit 13
    bool smoothFonts = false;
    bool doNotDownloadProtocol = false;  // bDonotDownloadProtocol
    bool reuseFontFiles = false;         // bReuseFontFiles
};

// The panel's first firmware type codes of single-file and fixed-ROM panels.
bool IsSingleFilePanel(int firstFirmwareType);
bool IsFixedRomPanel(int firstFirmwareType);

class RomImageHost : public ImageFileSource {
public:
    // The ROM options dialog on `options`: false when cancelled.
    virtual bool AskRomOptions(sROMOPTIONS& options) = 0;
    // The before-transfer steps of the page lists (and, on semi-graphics
    // panels, the bitmaps, TrueType images and text cells) and their undoing.
    virtual void BeforeTransfer() = 0;
    virtual void AfterTransfer() = 0;
    // The graphics coder's files: the pictures, the TrueType bitmap file and
    // the alarm icons file (`usb` for the USB target); empty when none.
    virtual std::string EncodeGraphics(const ImageStamp* stamp) = 0;
    virtual std::string EncodeTrueTypeBitmaps(bool usb, const ImageStamp* stamp) = 0;
    virtual std::string EncodeAlarmIcons(bool usb, const ImageStamp* stamp) = 0;
    // The smooth-font images by kind (2, 3, 4) and the panel's font file
    // (its name without extension, and whether it exists).
    virtual std::vector<std::pair<int, std::string>> SmoothFontImages() = 0;
    virtual std::string SmoothFontFileName() = 0;
    virtual bool SmoothFontSourceExists() = 0;
    // The TrueType font files the project's texts use, and where they are.
    virtual std::vector<std::string> TrueTypeFontFiles() = 0;
    virtual std::string FontsFolder() = 0;
    // The document's bitmap master data ("PavImgMF.dat").
    virtual std::string BitmapMasterData() = 0;
    // The extension of the graphics document type ("xsg").
    virtual std::string GraphicsExtension() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

enum : int { ROM_TARGET_CARD = 0, ROM_TARGET_USB = 1 };

class PAVIMOIMAGES_EXPORT CRomImageBuilder {
public:
    // Takes the options: a fixed ROM and an external memory have theirs,
    // any other panel asks the ROM options dialog.
    CRomImageBuilder(RomImageHost& host, const RomPanel& panel, std::string targetPath);
    ~CRomImageBuilder();
    CRomImageBuilder(const CRomImageBuilder&) = delete;
    CRomImageBuilder& operator=(const CRomImageBuilder&) = delete;

    bool Proceed() const { return m_bProceed; }
    const sROMOPTIONS& Options() const { return m_options; }
    BOOL Prepare(int target);
    BOOL BuildCardImage();
    BOOL BuildUsbImage();
    const std::string& ErrorText() const { return m_strError; }
    void ReportError();

private:
    bool externalMemory() const { return m_panel.externalMemoryCode != 0; }
    bool singleFile() const { return IsSingleFilePanel(m_panel.firstFirmwareType); }
    bool fixedRom() const { return IsFixedRomPanel(m_panel.firstFirmwareType); }
    std::string folder() const;
    bool writeFile(const std::string& path, const std::string& bytes);
    bool writeFile(const std::string& path, Bytes bytes);
    void deleteOldPictures();
    bool writeCardRom();
    bool writeFixedRomSet();
    bool writeUsbFiles();
    void writeRecipeDefaults(bool usb);
    void writeSmoothFonts(bool usb);
    void copyTrueTypeFonts(bool usb);
    bool writeGraphicsFiles(bool usb);
    bool writeBitmapMaster();
    Bytes image() const;

    RomImageHost& m_host;
    RomPanel m_panel;
    std::string m_strTarget;
    bool m_bProceed = true;
    sROMOPTIONS m_options{};
    std::optional<ImageStamp> m_stamp;
    HGLOBAL m_hImage = 0;
    DWORD m_nImageSize = 0;
    HGLOBAL m_hRecipe = 0;
    DWORD m_nRecipeSize = 0;
    std::string m_graphics, m_trueTypeBitmaps, m_alarmIcons;
    bool m_bBuilt = false;
    std::string m_strError;
};

}  // namespace images
