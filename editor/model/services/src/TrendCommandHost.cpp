/*
 * Keeps two independent installations for the trend commands: the host falls back to a built-in
 * object, while the dialogs pointer may be null and must be tested before use.
 */
#include "modelservices/TextTrendDialogs.h"
#include "modelservices/TrendCommandHost.h"

namespace model {
namespace {

TrendCommandHost builtIn;
TrendCommandHost* installed = nullptr;
TextTrendDialogs* installedDialogs = nullptr;

}  // namespace

TrendCommandHost& CurrentTrendCommandHost() { return installed ? *installed : builtIn; }
void SetCurrentTrendCommandHost(TrendCommandHost* host) { installed = host; }

TextTrendDialogs* CurrentTextTrendDialogs() { return installedDialogs; }
void SetCurrentTextTrendDialogs(TextTrendDialogs* dialogs) { installedDialogs = dialogs; }

}  // namespace model
