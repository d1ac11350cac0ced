// Recipe transfers through the memory card and the USB stick: the card's or
// stick's large recipe files to a recipe text file and back. The text files
// always use "," as separator on these media.
#pragma once

#include <string>

#include "CardMedia.h"
#include "PanelConnection.h"
#include "Recipe.h"

// The status to post: 1504 when the text file was written, else 1241.
// Items are named through the plug-ins in `pluginFolder`.
UINT UploadRecipesFromMedia(int linkKind, const std::string& textPath, CMirSSFDC& card, const CUsbStick& stick,
                            RecipeTextUi& ui, const std::string& pluginFolder = "");
// The status to post: 1142 when the medium took the recipe data, else 1260.
UINT DownloadRecipesToMedia(int linkKind, const std::string& textPath, CMirSSFDC& card, const CUsbStick& stick,
                            RecipeTextUi& ui, const std::string& pluginFolder = "");
