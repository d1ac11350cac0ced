// The module handle, string loading and the plug-in's message boxes.
#include "plcframework/PluginModule.h"

#include <array>

#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace plc {
namespace {

constexpr UINT kCaptionStringId = 101;
constexpr int kCaptionSize = 50;
constexpr int kStringSize = 256;
constexpr const char* kAboutLibrary = "PavAbout.dll";

const char kModuleAnchor = 0;

std::string loadString(HINSTANCE module, UINT id, int size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    const int copied = LoadString(module, id, text.data(), size);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

std::string messageCaption(HINSTANCE captionModule) {
    if (HMODULE about = LoadLibrary(kAboutLibrary)) {
        std::string caption = loadString(about, kCaptionStringId, kCaptionSize + 1);
        FreeLibrary(about);
        return caption;
    }
    return captionModule ? loadString(captionModule, kCaptionStringId, kCaptionSize + 1) : std::string();
}

}  // namespace

HINSTANCE PluginModule() {
    // Found lazily: the framework is linked into the plug-in, so any address
    // of its own lies inside the plug-in's module.
    static HINSTANCE module = win32::moduleOfAddress(&kModuleAnchor);
    return module;
}

std::string LoadDriverString(UINT id) { return loadString(PluginModule(), id, kStringSize); }

int ShowDriverMessage(HWND owner, HINSTANCE captionModule, UINT textId, UINT flags) {
    const std::string text = LoadDriverString(textId);
    const std::string caption = messageCaption(captionModule);
    return MessageBox(owner, text.c_str(), caption.c_str(), flags);
}

}  // namespace plc
