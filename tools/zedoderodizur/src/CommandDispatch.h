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

// A registered starter takes the place of the command's own; an empty one
// removes the registered starter.
void RegisterCommandStarter(int command, CommandStarter starter);
const CommandStarter* FindCommandStarter(int command);
// The program's own starter of a command; null for a number it does not run here.
const CommandStarter* BuiltInCommandStarter(int command);
