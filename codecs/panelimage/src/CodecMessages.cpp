#include "CodecMessages.h"

#include "win32/module.h"
#include "win32/resources.h"

namespace saveget {
namespace {

const int moduleAnchor = 0;

std::string loadString(HMODULE module, UINT id) {
    char buffer[1024] = {};
    const int length = LoadString(module, id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

std::string CodecString(UINT id) { return loadString(win32::moduleOfAddress(&moduleAnchor), id); }

std::string ProductCaption() {
    const HMODULE about = LoadLibrary("PavAbout.dll");
    if (!about) return {};
    std::string caption = loadString(about, 101);
    FreeLibrary(about);
    return caption;
}

void ShowPassError(const std::string& text) {
    MessageBox(nullptr, text.c_str(), ProductCaption().c_str(), MB_OK | MB_ICONERROR);
}

void ShowCodecMessage(UINT id, UINT icon) { MessageBox(nullptr, CodecString(id).c_str(), "", MB_OK | icon); }

}  // namespace saveget
