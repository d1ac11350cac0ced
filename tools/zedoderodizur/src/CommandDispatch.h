// The numbered commands that Start runs. Each command registers how it
// starts: it prepares its job on the user-interface thread and starts its
// worker through the dialog, or returns false when it ends at once. A number
// without a registered command does nothing on Start.
#pragma once

#include <functional>
#include <memory>

#include "TransferJob.h"

class CMirZedoDerodizurDlg;

constexpr int kLastCommand = 39;

using CommandStarter = std::function<bool(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job)>;

// An empty starter removes the command.
void RegisterCommandStarter(int command, CommandStarter starter);
const CommandStarter* FindCommandStarter(int command);
