// Reading what the card and USB image builder wrote back into a project:
// the ROM file of a card, the fixed-ROM set (a ROM file with ".app" and
// ".xsg" beside it) and the "Mirak" folder of a USB stick. Each reader finds
// the panel image, the recipe defaults and the graphics image in its files,
// checks every size against the file that holds it, and hands the parts to
// the panel image codec and the graphics coder.
#pragma once

#include <functional>
#include <string>

#include "pavimoimages_export.h"
#include "win32/types.h"

namespace images {

// The recipe file the readers take: "recipe.dat" when the upload option
// `iRecipeUpload` is 1, else "Recipedefault.dat".
std::string RecipeFileName(int recipeUpload);
inline constexpr const char* kRecipeDefaultsFile = "Recipedefault.dat";
inline constexpr const char* kUsbProjectImage = "project.rom";
inline constexpr const char* kUsbDriverFile = "project.app";
inline constexpr const char* kUsbGraphicsFile = "project.xrm";

struct ImageReaders {
    int recipeUpload = 0;
    // The project of an image (`image` bytes in a movable block) with the
    // recipe default data (0 when none); sets `externalMemory` from the
    // decoded project. Null when the codec refuses it.
    std::function<HGLOBAL(HGLOBAL image, DWORD size, HGLOBAL recipeDefaults, bool& externalMemory)> decodeImage;
    // The pictures of a graphics image into the decoded project.
    std::function<void(HGLOBAL project, HGLOBAL graphics, DWORD size, bool externalMemory)> decodeGraphics;
};

// A zero-initialised block of `count` bytes read from `position` of the
// file; 0 when the file does not hold them or there is no memory.
HGLOBAL ReadFilePart(const std::string& path, DWORD count, unsigned long long position);

// The external-memory ROM file (driver block, image with its header,
// graphics image with its header). A ROM file with a ".app" beside it is a
// fixed-ROM set; one that starts with no driver header holds the image from
// its first byte, as older editors wrote it.
PAVIMOIMAGES_EXPORT HGLOBAL LoadProjectFromRomFile(const std::string& path, const ImageReaders& readers);
// The fixed-ROM set: the whole ROM file is the image, ".xsg" the graphics.
HGLOBAL LoadProjectFromRomSet(const std::string& path, const ImageReaders& readers);
// A USB folder: "project.rom" the image, "project.xrm" the graphics.
PAVIMOIMAGES_EXPORT HGLOBAL LoadProjectFromUsbFolder(const std::string& folder, const ImageReaders& readers);

}  // namespace images
