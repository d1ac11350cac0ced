/*
 * Sends a project to a memory card by having the host run an external program, one command line
 * after another. RunCardDownload holds the sequence: the host builds the card image, a first run
 * sends it, and the exit status of that run decides whether fonts, SVG pages, graphics, TrueType
 * files and recipe defaults follow. The command line functions only put text together; starting
 * programs, building the image and showing messages are left to CardDownloadHost. The image and
 * the font copies are deleted again once the runs that need them are over.
 */
#include "images/CardDownload.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "images/ImageReaders.h"
#include "memcard/CardExitStatus.h"
#include "win32/file.h"
#include "win32/path.h"

namespace images {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecipeHeadSize = 40;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The error code overload keeps a missing or locked file from throwing, so the clean-up can be
// called whether or not the file was ever made.
void removeFile(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
}

// A later run: started, waited for, its status not examined; a run that
// cannot start says so and the sequence goes on.
void runLater(CardDownloadHost& host, const std::string& line, const char* failure) {
    // The optional is tested, not the number inside it: a run that ended with status 0 still
    // counts as started.
    if (!host.Run(line, false)) host.ShowMessage(failure);
}

// The names are joined to the fonts folder and the work folder, and the copy in the work folder is
// deleted afterwards. A separator or ".." in a name would carry both steps outside these folders.
bool isBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

void sendTrueTypeFontFiles(CardDownloadHost& host, const CardDownloadSettings& settings) {
    std::vector<std::string> sent;
    for (const std::string& name : host.TrueTypeFontFiles()) {
        if (!isBareFileName(name) || std::find(sent.begin(), sent.end(), name) != sent.end()) continue;
        // Remembered before the file is looked for, so a missing font that is listed twice is
        // reported once.
        sent.push_back(name);
        const fs::path source = win32::resolvePath((fs::path(host.FontsFolder()) / name).string());
        std::error_code error;
        if (!fs::is_regular_file(source, error)) {
            host.ShowMessage("Font file " + name + " not found ");
            continue;
        }
        const fs::path copy = fs::path(settings.workFolder) / name;
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error);
        runLater(host, DownCardCommandLine(settings.command.program, {copy.string()}), "Failed during TTF file Download");
        // The run was waited for, so the copy is no longer in use.
        removeFile(copy);
    }
}

// The recipe defaults without the 40-byte head of the recipe block.
void sendRecipeDefaults(CardDownloadHost& host, const CardDownloadSettings& settings) {
    const fs::path recipe = fs::path(settings.projectFolder) / kRecipeDefaultsFile;
    std::ifstream in(recipe, std::ios::binary);
    // RunCardDownload deleted this file before the image was built, so no file here means that the
    // project made no recipe defaults; that is not an error.
    if (!in) return;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Closed before the same path is replaced below.
    in.close();
    // substr throws for a start beyond the end, hence the minimum: a 100-byte file keeps its last
    // 60 bytes, a 25-byte file becomes empty.
    if (!win32::replaceFileContents(recipe.string(), bytes.substr(std::min(kRecipeHeadSize, bytes.size())))) {
        host.ShowMessage("Failed during Recipe Download");
        return;
    }
    runLater(host, DownCardCommandLine(settings.command.program, {recipe.string()}, " /del recipe.dat /down"),
             "Failed during Recipe Download");
}

// Graphics and alarm icons need TrueType text within an SVG project, while the font files go out
// for an SVG project with or without it. Recipe defaults depend on neither.
void laterRuns(CardDownloadHost& host, const CardDownloadSettings& settings) {
    const std::string& program = settings.command.program;
    if (host.HasSvg()) {
        if (const auto pages = host.SvgPageFiles(); !pages.empty())
            runLater(host, DownCardCommandLine(program, pages), "Failed during SVG Download");
        if (host.HasTrueTypeText()) {
            // The project folder is joined as plain text here, so it has to end in a separator.
            runLater(host, DownCardCommandLine(program, {settings.projectFolder + "Graphics.gfx"}),
                     "Failed during TTF Download");
            if (host.HasAlarmIcons())
                runLater(host, DownCardCommandLine(program, {settings.projectFolder + "Alarm_icons.gfx"}),
                         "Failed during Alarm Icon file Download");
        }
        sendTrueTypeFontFiles(host, settings);
    }
    if (host.HasLargeRecipes()) sendRecipeDefaults(host, settings);
}

}  // namespace

// Types below 58 get the short line that ends in "/dfab". Type 70 with no model file,
// firmwareOnCard 0 and burnFirmware false adds " /code /silent" to it.
std::string FirstCardCommandLine(const CardCommandInputs& inputs) {
    std::string line = quoted(inputs.program) + " /pathcode " + quoted(inputs.firmwareFolder) + " /rom " +
                       quoted(inputs.image) + " /dfab";
    if (inputs.firstFirmwareType < 58) return line;
    if (!inputs.modelFile.empty()) line += " /dat " + quoted(inputs.modelFile);
    line += " /code";
    if (inputs.firmwareOnCard != 0) line += " /flagcode " + std::to_string(inputs.firmwareOnCard);
    if (!inputs.burnFirmware) line += " /silent";
    return line;
}

// The folder must end in a separator, because "$$$$" is appended as text. It is the common start
// of the three font files that RunCardDownload deletes after this run.
std::string FontCardCommandLine(const std::string& program, const std::string& fontFolder) {
    return program + " /font " + quoted(fontFolder + "$$$$");
}

std::string FormatCardCommandLine(const std::string& program, int firstFirmwareType, int firmwareVersion) {
    // Both conditions count: type 70 with version 580 gives "/sm /format", while type 70 with 579
    // or type 71 with 580 gives "/format" alone.
    const bool smartMedia = firstFirmwareType == 70 && firmwareVersion >= 580;
    return quoted(program) + (smartMedia ? " /sm /format" : " /format");
}

// The prefix brings its own leading blank. With program p, prefix " /x" and files a and b the line
// is: p /x "a" "b" 64, with a blank at its end.
std::string DownCardCommandLine(const std::string& program, const std::vector<std::string>& files, const char* prefix) {
    std::string line = program + prefix;
    for (const std::string& file : files) line += " " + quoted(file);
    return line + " 64 ";
}

bool StopsCardSequence(DWORD exitStatus) {
    const auto code = memcard::DecodeCardExitStatus(exitStatus);
    // A status that does not decode to a code lets the sequence go on.
    if (!code) return false;
    return *code == 1 || *code == 4098 || *code == 4106 || *code == 4116;
}

bool RunCardDownload(CardDownloadHost& host, const CardDownloadSettings& settings) {
    CardCommandInputs command = settings.command;
    const fs::path image = command.image;
    // Deleted before the build, so that sendRecipeDefaults cannot pick up the defaults of an
    // earlier transfer.
    removeFile(fs::path(settings.projectFolder) / kRecipeDefaultsFile);
    bool laterRunsDone = false;
    if (host.BuildCardImage(command.image)) {
        // Joining an empty name leaves the trailing separator that FontCardCommandLine relies on.
        const std::string fontFolder = (fs::path(settings.workFolder) / "").string();
        const bool fonts = host.WriteSmoothFonts(fontFolder);
        const std::optional<DWORD> status = host.Run(FirstCardCommandLine(command), true);
        if (!status) {
            host.ShowMessage("MirSSFDC application not installed properly!");
        } else if (!StopsCardSequence(*status)) {
            removeFile(image);
            if (fonts) {
                runLater(host, FontCardCommandLine(command.program, fontFolder), "Failed during Font download");
                for (const char* suffix : {"$$$$-d.rom", "$$$$-l.rom", "$$$$-xl.rom"}) removeFile(fs::path(fontFolder) / suffix);
            }
            laterRuns(host, settings);
            // True says that the later runs were reached, not that each of them worked.
            laterRunsDone = true;
        }
    }
    // Covers the paths where the build failed, the program did not start or the status stopped the
    // sequence; after a good first run the image is already gone and this does nothing.
    removeFile(image);
    host.DeleteDocumentTemporaryFiles();
    return laterRunsDone;
}

}  // namespace images
