// Programming the panel's user memory card through the card program: the
// order of its runs (code, smooth fonts, SVG pages, TrueType images, alarm
// icons, TrueType font files, recipe defaults), their exact command lines,
// and which exit statuses of the first run end the sequence. The document
// builds the files; the card program does the card work.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pavimoimages_export.h"
#include "win32/types.h"

namespace images {

struct CardCommandInputs {
    std::string program;         // the card program's FullPath
    std::string firmwareFolder;  // its FWPath
    std::string image;           // the "burn" file T
    std::string modelFile;       // the panel model file's name (after the last separator); empty: none loaded
    int firstFirmwareType = 0;
    WORD firmwareOnCard = 0;     // FWMustBeOnSSFDC
    bool burnFirmware = false;   // bBurnFW
};

// "P" /pathcode "F" /rom "T" /dfab, then from firmware type 58 on the model
// file, /code, /flagcode and /silent.
PAVIMOIMAGES_EXPORT std::string FirstCardCommandLine(const CardCommandInputs& inputs);
// P /font "<folder>$$$$" (the program without quotes, as the card program
// has always been started for its font run).
PAVIMOIMAGES_EXPORT std::string FontCardCommandLine(const std::string& program, const std::string& fontFolder);
// "P" /format, or "P" /sm /format on firmware type 70 from version 5.80.
PAVIMOIMAGES_EXPORT std::string FormatCardCommandLine(const std::string& program, int firstFirmwareType,
                                                      int firmwareVersion);
// P /down "file" ... 64, one run for the files given.
PAVIMOIMAGES_EXPORT std::string DownCardCommandLine(const std::string& program, const std::vector<std::string>& files,
                                                    const char* prefix = " /down");

// The first run's exit statuses that end the sequence: the card program's
// codes 1, 4098, 4106 and 4116.
PAVIMOIMAGES_EXPORT bool StopsCardSequence(DWORD exitStatus);

// What the sequence asks of the editor.
class CardDownloadHost {
public:
    virtual ~CardDownloadHost() = default;
    // Runs a command line as a child (no shell); its exit status, nothing
    // when it cannot be started. `poll` asks every 100 ms, else waits.
    virtual std::optional<DWORD> Run(const std::string& commandLine, bool poll) = 0;
    // The EPROM file of the project into `path`; false after its message.
    virtual bool BuildCardImage(const std::string& path) = 0;
    // The smooth-font files "$$$$-d.rom", "$$$$-l.rom", "$$$$-xl.rom" in
    // `folder`; false when the panel has none to send.
    virtual bool WriteSmoothFonts(const std::string& folder) = 0;
    virtual bool HasSvg() = 0;
    virtual std::vector<std::string> SvgPageFiles() = 0;
    virtual bool HasTrueTypeText() = 0;
    virtual bool HasAlarmIcons() = 0;
    virtual bool HasLargeRecipes() = 0;
    // The TrueType font files of the project, in order.
    virtual std::vector<std::string> TrueTypeFontFiles() = 0;
    virtual std::string FontsFolder() = 0;
    // The document's temporary files of the image build go.
    virtual void DeleteDocumentTemporaryFiles() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

struct CardDownloadSettings {
    CardCommandInputs command;
    std::string projectFolder;  // with a trailing separator
    // A private folder of the command's own (the burn file, the smooth
    // fonts, the TrueType font copies).
    std::string workFolder;
};

// The whole sequence; false when it ended before the later runs.
PAVIMOIMAGES_EXPORT bool RunCardDownload(CardDownloadHost& host, const CardDownloadSettings& settings);

}  // namespace images
