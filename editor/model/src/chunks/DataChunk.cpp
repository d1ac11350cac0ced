/*
 * Gives a new chunk the current chunk number, archives its version and builds its font. A copy is
 * first constructed as a new chunk and then takes over the source's numbers, so both share one
 * number.
 */
#include "model/chunks/DataChunk.h"

#include <cstring>

#include "afx/CArchive.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/LanguageFont.h"

IMPLEMENT_SERIAL(CDataChunk, CObject, 0)

CDataChunk::CDataChunk() : number_(model::NextChunkNumber()) {}

CDataChunk::CDataChunk(const CDataChunk& other) : CDataChunk() { CopyNumbers(other); }

void CDataChunk::CopyNumbers(const CDataChunk& other) {
    auxNumber_ = other.auxNumber_;
    number_ = other.number_;
}

void CDataChunk::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(version_);
    } else {
        WORD version = 0;
        ar >> version;
        version_ = static_cast<SHORT>(version);
    }
}

// The text is a DWORD count followed by characters. Count 3 with 0x20 0xFF 0x41 is blank, since
// the byte after 0xFF is skipped as an attribute. A count beyond the data is ignored.
bool CDataChunk::IsBlankAttributedText(std::span<const BYTE> text) {
    if (text.size() < sizeof(DWORD)) return true;
    DWORD count = 0;
    std::memcpy(&count, text.data(), sizeof count);
    auto characters = text.subspan(sizeof count);
    if (count < characters.size()) characters = characters.first(count);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == 0xFF) {
            ++i;  // the attribute byte that follows the escape
        } else if (characters[i] != 0x20) {
            return false;
        }
    }
    return true;
}

void CDataChunk::CreateObjectFont(model::ChunkFont& font, const model::LogFontBytes& logFont, int language) const {
    // The old font goes first, so without a factory the caller is left with no font.
    font.DeleteObject();
    model::FontFactory* factory = model::CurrentFontFactory();
    if (!factory) return;
    font.Attach(factory->CreateFontIndirect(model::LanguageLogFont(logFont, fontKind_, language)));
}
