/*
 * Builds the files of a panel transfer, for a card or for a USB folder. The constructor settles
 * the ROM options, Prepare encodes image, recipe defaults, graphics and TrueType data into
 * members, and BuildCardImage or BuildUsbImage writes them to the target's folder. Prepare has to
 * succeed first, since both builds return FALSE until it has. The panel type and the external
 * memory decide which files are made and where the driver goes. A failed write leaves its text in
 * m_strError for ReportError.
 */
#include "images/RomImageBuilder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "images/ImageReaders.h"
#include "images/RomOptions.h"
#include "win32/memory.h"
#include "win32/file.h"
#include "win32/path.h"

namespace images {

namespace {

namespace fs = std::filesystem;

// Multiplied by the panel's memory code: code 4 gives 131072 bytes.
constexpr DWORD kFixedRomUnit = 32768;
// The USB recipe file leaves out the 40-byte head of the recipe block.
constexpr DWORD kRecipeHeadSize = 40;
constexpr const char* kBitmapMasterFile = "PavImgMF.dat";

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every file of the folder whose name ends in `extension` (any case), or is
// one of the names given, is deleted.
void deleteMatching(const fs::path& folder, const std::string& extension, std::initializer_list<const char*> names) {
    // With the error code a missing folder gives an empty loop instead of an exception.
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        // Only the file's side is lowered, so the extension passed in must be lower case and start
        // with a dot. An empty one leaves the names alone to decide.
        bool matches = !extension.empty() && lower(item.path().extension().string()) == extension;
        for (const char* named : names) matches = matches || lower(name) == lower(named);
        if (matches && item.is_regular_file(error)) fs::remove(item.path(), error);
    }
}

// A font file name from the project: a bare name, never a path.
bool isBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// Whether the folder lists a file of exactly that name (a FAT volume
// answers any case for a name).
bool holdsExactly(const fs::path& folder, const char* name) {
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.path().filename() == name && item.is_regular_file(error)) return true;
    return false;
}

}  // namespace

// Type 56 is also a fixed-ROM type, so both tests hold for it.
bool IsSingleFilePanel(int firstFirmwareType) { return firstFirmwareType == 56; }

bool IsFixedRomPanel(int firstFirmwareType) {
    return firstFirmwareType == 45 || firstFirmwareType == 54 || firstFirmwareType == 55 || firstFirmwareType == 56;
}

// Three sources for the options, in this order: the panel's own memory, the external memory code,
// the user. Only the last can be cancelled, which clears m_bProceed.
CRomImageBuilder::CRomImageBuilder(RomImageHost& host, const RomPanel& panel, std::string targetPath)
    : m_host(host), m_panel(panel), m_strTarget(std::move(targetPath)) {
    m_options.contents = fixedRom() ? ROM_BOTH : ROM_PROJECT_ONLY;
    if (fixedRom()) {
        // Widened to DWORD first, so the product is computed in 32 bits without a sign.
        m_options.romSize = DWORD{m_panel.memoryCode} * kFixedRomUnit;
        m_options.firmwareVersion = ROM_FIRMWARE_4_0;
    } else if (const auto size = ExternalMemoryRomSize(m_panel.externalMemoryCode)) {
        m_options.romSize = *size;
        m_options.firmwareVersion = ROM_FIRMWARE_4_0;
    } else {
        // The dialog works on a copy that starts from the defaults, so a cancelled one leaves
        // m_options as it was.
        sROMOPTIONS chosen = m_options;
        if (m_host.AskRomOptions(chosen))
            m_options = chosen;
        else
            m_bProceed = false;
    }
}

CRomImageBuilder::~CRomImageBuilder() {
    if (m_hImage != 0) GlobalFree(m_hImage);
    if (m_hRecipe != 0) GlobalFree(m_hRecipe);
    // The driver bytes are views held by the host and are fetched again by each build, so they are
    // released only when the builder goes.
    m_host.ReleaseDriver();
}

std::string CRomImageBuilder::folder() const {
    const fs::path target = win32::resolvePath(m_strTarget);
    // A target that ends in a separator has no file name and is the folder itself, as when the
    // target is a USB folder.
    return (target.has_filename() ? target.parent_path() : target).string();
}

Bytes CRomImageBuilder::image() const { return win32::resolve(m_hImage, m_nImageSize); }

// Has no early return, so BeforeTransfer is matched by AfterTransfer also when the encoding fails.
// `target` only affects how the TrueType data is encoded.
BOOL CRomImageBuilder::Prepare(int target) {
    m_host.BeforeTransfer();
    m_stamp = StampFor(m_options.firmwareVersion);
    const ImageStamp* stamp = m_stamp ? &*m_stamp : nullptr;
    const LONG size = m_host.EncodeImage(0, m_options.firmwareVersion, stamp ? stamp->time : nullptr,
                                         stamp ? stamp->date : nullptr, m_hImage, m_hRecipe, m_nRecipeSize);
    // A size of 1 or less is the encoder's failure result.
    bool ok = size > 1 && m_hImage != 0 && !m_host.MemoryExceeded(static_cast<DWORD>(size));
    if (ok) {
        // Set before image() is called, because image() resolves the block with this size. Fewer
        // bytes than stated means that the block is too small.
        m_nImageSize = static_cast<DWORD>(size);
        ok = image().size() == m_nImageSize;
    }
    if (ok && (m_panel.colourGraphics || externalMemory())) m_graphics = m_host.EncodeGraphics(stamp);
    // A stamp exists only from firmware major version 4 on, so older firmware gets no TrueType
    // files even with external memory.
    const bool trueTypeFiles = m_panel.graphicPanel && m_panel.trueTypeText && externalMemory() && stamp != nullptr;
    if (ok && trueTypeFiles) {
        m_trueTypeBitmaps = m_host.EncodeTrueTypeBitmaps(target == ROM_TARGET_USB, stamp);
        if (m_panel.enhancedAlarms) m_alarmIcons = m_host.EncodeAlarmIcons(target == ROM_TARGET_USB, stamp);
    }
    m_host.AfterTransfer();
    m_bBuilt = ok;
    if (!ok) m_strError = "Error during buffer creation";
    return ok ? TRUE : FALSE;
}

bool CRomImageBuilder::writeFile(const std::string& path, Bytes bytes) {
    if (win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) return true;
    m_strError = "Can not open file: " + path;
    return false;
}

bool CRomImageBuilder::writeFile(const std::string& path, const std::string& bytes) {
    return writeFile(path, Bytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
}

void CRomImageBuilder::deleteOldPictures() {
    // Both builds start with this, so pictures of an earlier transfer do not stay beside the new
    // files.
    deleteMatching(folder(), ".pgx", {kBitmapMasterFile, "MasterBmpFile.dat"});
}

// The ROM file comes first, and without it nothing else is written. Recipe defaults, smooth fonts
// and TrueType fonts follow, then the graphics.
BOOL CRomImageBuilder::BuildCardImage() {
    if (!m_bBuilt) return FALSE;
    deleteOldPictures();
    if (!(fixedRom() ? writeFixedRomSet() : writeCardRom())) return FALSE;
    writeRecipeDefaults(false);
    writeSmoothFonts(false);
    if (m_panel.graphicPanel) copyTrueTypeFonts(false);
    bool result = true;
    if (m_panel.colourGraphics || externalMemory()) result = writeGraphicsFiles(false);
    // Called on its own line, so the master file is written even when the graphics files failed.
    const bool master = writeBitmapMaster();
    return (fixedRom() ? master : result && master) ? TRUE : FALSE;
}

// The ROM file of a panel that takes the driver at the end of its ROM, or
// in front of an external memory image, and the pictures behind that.
bool CRomImageBuilder::writeCardRom() {
    // Body and pictures are collected here and written in one go, so the target file is replaced
    // once.
    std::string rom;
    RomBody body;
    body.options = m_options;
    body.externalMemory = externalMemory();
    body.driverAtEndAllowed = !singleFile();
    body.image = image();
    body.driver = m_host.Driver();
    body.noRoomForDriver = [this] { m_host.NoRoomForDriver(); };
    WriteRomBody(
        [&rom](const BYTE* data, std::size_t count) {
            rom.append(reinterpret_cast<const char*>(data), count);
            return true;
        },
        body);
    // Without external memory the pictures are not part of the ROM; writeGraphicsFiles gives them
    // a file of their own.
    if (externalMemory()) rom += m_graphics;
    return writeFile(m_strTarget, rom);
}

// A fixed-ROM panel: the image alone in the ROM file, the driver in its own
// ".app" file in reverse block order.
bool CRomImageBuilder::writeFixedRomSet() {
    const std::string companion = fs::path(win32::resolvePath(m_strTarget)).replace_extension(".app").string();
    if (!writeFile(m_strTarget, image())) return false;
    std::string driverFile;
    const Bytes driver = m_host.Driver();
    // With external memory no driver goes into the ".app" file, which then stays empty.
    if (!externalMemory()) {
        if (driver.empty()) m_host.NoRoomForDriver();
        WriteDriverReversed(
            [&driverFile](const BYTE* data, std::size_t count) {
                driverFile.append(reinterpret_cast<const char*>(data), count);
                return true;
            },
            driver);
    }
    // Written even when empty: it replaces the driver of an earlier build, and
    // LoadProjectFromRomFile recognises a ROM set by this file.
    return writeFile(companion, driverFile);
}

void CRomImageBuilder::writeRecipeDefaults(bool usb) {
    const std::string path = (fs::path(folder()) / kRecipeDefaultsFile).string();
    const Bytes recipe = win32::resolve(m_hRecipe, m_nRecipeSize);
    if (recipe.empty() || recipe.size() != m_nRecipeSize) {
        // Without a usable recipe block a card build deletes the old file, so that it is not taken
        // for this project's; a USB folder keeps what it has.
        if (!usb) {
            std::error_code error;
            fs::remove(path, error);
        }
        return;
    }
    // A 100-byte block gives a 60-byte file on USB and all 100 bytes for a card.
    // sendRecipeDefaults removes the head from the card file later, and LoadProjectFromUsbFolder
    // puts one back in front of the USB file.
    writeFile(path, usb ? recipe.subspan(std::min<std::size_t>(kRecipeHeadSize, recipe.size())) : recipe);
}

void CRomImageBuilder::writeSmoothFonts(bool usb) {
    if (!m_panel.smoothFonts) return;
    if (!usb && !m_host.SmoothFontSourceExists()) return;
    const auto images = m_host.SmoothFontImages();
    // Kinds 2, 3 and 4 each have a file. For the target "a.rom" kind 2 is "a-d.rom"; on USB its
    // name is "2_", the host's font name and ".NFT".
    const auto nameOfKind = [&](int kind) -> std::string {
        if (usb) return (fs::path(folder()) / (std::to_string(kind) + "_" + m_host.SmoothFontFileName() + ".NFT")).string();
        // The ROM file's name without its four-character extension.
        std::string base = m_strTarget.size() > 4 ? m_strTarget.substr(0, m_strTarget.size() - 4) : m_strTarget;
        return base + (kind == 2 ? "-d.rom" : kind == 3 ? "-l.rom" : "-xl.rom");
    };
    // All three card files are emptied first, so a kind that has no image ends as an empty file
    // and not as an old font.
    if (!usb)
        for (int kind : {2, 3, 4}) writeFile(nameOfKind(kind), std::string());
    for (const auto& [kind, bytes] : images) {
        if (kind < 2 || kind > 4) continue;
        // Card files start with four bytes: 2, the kind, 0, 0. The braces build the string from a
        // list of characters, which keeps the null bytes.
        std::string file = usb ? std::string() : std::string{'\x02', static_cast<char>(kind), '\0', '\0'};
        writeFile(nameOfKind(kind), file + bytes);
    }
}

void CRomImageBuilder::copyTrueTypeFonts(bool usb) {
    const fs::path target = folder();
    // A card build starts without old fonts, unless they may be reused; the USB folder keeps its
    // ".ttf" files either way.
    if (!usb && !m_panel.reuseFontFiles) deleteMatching(target, ".ttf", {});
    std::vector<std::string> done;
    for (const std::string& name : m_host.TrueTypeFontFiles()) {
        if (!isBareFileName(name) || std::find(done.begin(), done.end(), name) != done.end()) continue;
        // Noted before the file is looked for, so a missing font listed twice is reported once.
        done.push_back(name);
        const std::string source = win32::resolvePath((fs::path(m_host.FontsFolder()) / name).string());
        std::error_code error;
        if (!fs::is_regular_file(source, error)) {
            m_host.ShowMessage("Font file " + name + " not found ");
            continue;
        }
        // With reuse on, a font already in the folder stays as it is, even if the source differs.
        if (m_panel.reuseFontFiles && fs::exists(target / name, error)) continue;
        fs::copy_file(source, target / name, fs::copy_options::overwrite_existing, error);
    }
}

// On USB the graphics have a fixed file name. For a card they get the ROM file's name with the
// host's extension, or no file at all with external memory, as writeCardRom has already put them
// behind the ROM.
bool CRomImageBuilder::writeGraphicsFiles(bool usb) {
    if (usb) {
        if (!writeFile((fs::path(folder()) / kUsbGraphicsFile).string(), m_graphics)) return false;
    } else if (!externalMemory()) {
        const std::string own =
            fs::path(win32::resolvePath(m_strTarget)).replace_extension("." + m_host.GraphicsExtension()).string();
        if (!writeFile(own, m_graphics)) return false;
    }
    if (!(m_panel.graphicPanel && m_panel.trueTypeText)) return true;
    const std::pair<const char*, const std::string*> files[] = {{"Graphics.gfx", &m_trueTypeBitmaps},
                                                                {"Alarm_icons.gfx", &m_alarmIcons}};
    for (const auto& [name, bytes] : files) {
        const std::string path = (fs::path(folder()) / name).string();
        // New data is written only with external memory. Empty data deletes the old file in a card
        // build and leaves it alone on USB.
        if (externalMemory() && !bytes->empty()) {
            if (!writeFile(path, *bytes)) return false;
        } else if (!usb && bytes->empty()) {
            std::error_code error;
            fs::remove(path, error);
        }
    }
    return true;
}

bool CRomImageBuilder::writeBitmapMaster() {
    // Without external memory there is no master file, and that counts as success.
    if (!externalMemory()) return true;
    return writeFile((fs::path(folder()) / kBitmapMasterFile).string(), m_host.BitmapMasterData());
}

BOOL CRomImageBuilder::BuildUsbImage() {
    if (!m_bBuilt) return FALSE;
    deleteOldPictures();
    return writeUsbFiles() ? TRUE : FALSE;
}

// Writes the driver file, the project image, recipe defaults, fonts and graphics, in that order. A
// failed driver or image file ends the build; a failure in recipe defaults or fonts does not.
bool CRomImageBuilder::writeUsbFiles() {
    const fs::path target = folder();
    // A driver already on the stick stays when the protocol is not sent
    // again; its name must match exactly.
    const bool keepDriver = m_panel.doNotDownloadProtocol && holdsExactly(target, kUsbDriverFile);
    const Bytes driver = m_host.Driver();
    if (!keepDriver) {
        std::string driverFile;
        // Only these panels get the driver in its own file. For the others the file is written
        // empty and the driver goes to the end of the ROM below.
        if (externalMemory() || singleFile()) {
            // With ROM_PROTOCOL_ONLY the image takes no room, so its size counts as 0. A driver
            // that does not fit is reported and the file stays empty, but the build goes on.
            if (DriverFits(m_options.romSize, m_options.contents == ROM_PROTOCOL_ONLY ? 0 : m_nImageSize, driver))
                driverFile.assign(reinterpret_cast<const char*>(driver.data()), driver.size());
            else
                m_host.NoRoomForDriver();
        }
        if (!writeFile((target / kUsbDriverFile).string(), driverFile)) return false;
    }
    std::string rom;
    const Bytes whole = image();
    if (externalMemory()) {
        const Bytes body = ImageBody(whole);
        rom.assign(reinterpret_cast<const char*>(body.data()), body.size());
    } else if (singleFile() && m_options.contents != ROM_PROTOCOL_ONLY) {
        rom.assign(reinterpret_cast<const char*>(whole.data()), whole.size());
    }
    // Reached only by panels that take the driver inside the ROM, and only when the chosen
    // contents include it.
    if (m_options.contents != ROM_PROJECT_ONLY && !externalMemory() && !fixedRom() && !singleFile()) {
        if (!WriteDriverAtRomEnd(
                [&rom](const BYTE* data, std::size_t count) {
                    rom.append(reinterpret_cast<const char*>(data), count);
                    return true;
                },
                m_options.romSize, rom.size(), driver))
            m_host.NoRoomForDriver();
    }
    if (!writeFile((target / kUsbProjectImage).string(), rom)) return false;
    writeRecipeDefaults(true);
    writeSmoothFonts(true);
    if (m_panel.graphicPanel) copyTrueTypeFonts(true);
    if (!m_panel.colourGraphics && !externalMemory()) {
        // No pictures to take: the empty graphics file is still made.
        return writeFile((target / kUsbGraphicsFile).string(), std::string()) && writeBitmapMaster();
    }
    const bool result = writeGraphicsFiles(true);
    // The call stands before `result`, so the short circuit cannot skip the master file after
    // failed graphics.
    return writeBitmapMaster() && result;
}

void CRomImageBuilder::ReportError() { m_host.ShowMessage(m_strError); }

}  // namespace images
