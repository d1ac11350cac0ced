#include "model/chunks/LanguageFont.h"

#include <algorithm>
#include <cstring>

#include "model/chunks/DataChunk.h"
#include "modelservices/PavimoDocServices.h"

namespace {

// The logical font with the language's face name and character set. A face
// name longer than the field keeps its first 31 characters and its
// terminator, so the font never reads past the field.
model::LogFontBytes WithLanguageFace(model::LogFontBytes font, const model::PavimoDocServices::LanguageFace& face) {
    font[model::kLogFontCharSetOffset] = face.charSet;
    BYTE* name = font.data() + model::kLogFontFaceOffset;
    std::memset(name, 0, model::kLogFontFaceSize);
    std::memcpy(name, face.faceName.data(), std::min(face.faceName.size(), model::kLogFontFaceSize - 1));
    return font;
}

}  // namespace

model::LogFontBytes model::LanguageLogFont(const LogFontBytes& logFont, SHORT fontKind, int language) {
    if (fontKind != CHUNK_FONT_LANGUAGE) return logFont;
    const model::PavimoDocServices* document = model::GetCurrentDoc();
    const std::optional<model::PavimoDocServices::LanguageFace> face =
        document ? document->GetLanguageFace(language) : std::nullopt;
    return face && !face->faceName.empty() ? WithLanguageFace(logFont, *face) : logFont;
}
