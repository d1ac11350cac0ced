// The recipe commands of the Command list: 0 uploads the panel's recipes
// into a recipe text file, 1 downloads one. Each asks for the file and
// starts its worker.
#pragma once

#include <memory>

#include "TransferJob.h"

class CMirZedoDerodizurDlg;

constexpr int kCommandRecipeUpload = 0;
constexpr int kCommandRecipeDownload = 1;

bool StartRecipeUpload(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job);
bool StartRecipeDownload(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job);
// Registers both with the command dispatcher.
void RegisterRecipeCommands();
