#include "objbase/TitleEditFont.h"

#include <algorithm>
#include <cstring>

#include "model/chunks/DataChunk.h"
#include "model/chunks/LanguageFont.h"
#include "model/project/MLImp.h"
#include "win32/codepage.h"

namespace objbase {
namespace {

constexpr LONG kEditFontHeight = 16;

LOGFONT ToLogFont(const model::LogFontBytes& bytes) {
    LOGFONT font{};
    std::memcpy(&font, bytes.data(), std::min(sizeof font, bytes.size()));
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return font;
}

}  // namespace

HFONT CreateTitleEditFont(const BYTE* logFont, SHORT fontKind, int language, UINT& codePage) {
    model::LogFontBytes bytes{};
    std::memcpy(bytes.data(), logFont, bytes.size());
    LOGFONT font = ToLogFont(model::LanguageLogFont(bytes, fontKind, language));
    font.lfHeight = kEditFontHeight;
    const UINT charsetPage = model::CharsetToCodePage(font.lfCharSet);
    codePage = charsetPage ? charsetPage : GetACP();
    return ::CreateFontIndirect(&font);
}

bool LanguageStartFont(const LOGFONT& own, int language, LOGFONT& start) {
    model::LogFontBytes bytes{};
    std::memcpy(bytes.data(), &own, std::min(sizeof own, bytes.size()));
    start = ToLogFont(model::LanguageLogFont(bytes, CHUNK_FONT_LANGUAGE, language));
    return std::strcmp(start.lfFaceName, own.lfFaceName) != 0 || start.lfCharSet != own.lfCharSet;
}

}  // namespace objbase
