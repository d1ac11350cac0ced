// The plug-in's own module: its handle, its strings and its messages.
#pragma once

#include <string>

#include "win32/types.h"

namespace plc {

// The module that holds the framework and the plug-in's tables.
HINSTANCE PluginModule();

// A string of the plug-in's string table; empty when the plug-in lacks it.
std::string LoadDriverString(UINT id);

// Shows the plug-in's string textId in a message box. The caption is string
// 101 of the about-box library; without that library, string 101 of the
// caption module (null: an empty caption). Returns the box's answer.
int ShowDriverMessage(HWND owner, HINSTANCE captionModule, UINT textId, UINT flags);

}  // namespace plc
