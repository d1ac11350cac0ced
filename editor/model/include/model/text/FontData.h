// CFontData: the project's panel font: its glyphs, glyph size and the 16
// block-glyph codes with which the panel draws large characters. The edit
// buffer turns a character into a text of block glyphs with it, and
// recognises such a text back.
//
// Glyph tables: a glyph is ((width + 7) / 8) x height bytes, rows top down,
// the leftmost pixel in the highest bit. A font descriptor of the image holds
// 256 glyphs one after another. A rendered table keeps each glyph behind a
// 2-byte prefix holding its character code: glyph c at
// c x (glyph bytes + 2) + 2.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/chunks/DataChunk.h"
#include "model/project/TypeTags.h"
#include "modelservices/Geometry.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

#define FONT_FIRST_BLOCK_CODE 127
#define FONT_GLYPHS 256
#define FONT_PREFIX_BYTES 2
// Font descriptor of a model with descriptors (root offset 726).
#define FONTDESC_NAME_OFFSET 4
#define FONTDESC_NAME_SIZE 32
#define FONTDESC_HEIGHT_OFFSET 36
#define FONTDESC_WIDTH_OFFSET 37
#define FONTDESC_FIRST_CODE_OFFSET 40
#define FONTDESC_GLYPHS_OFFSET 44
// Text-panel font record (root offset 492).
#define FONTREC_NAME_OFFSET 2
#define FONTREC_HANDLE_OFFSET 13
#define FONTREC_FIRST_CODE_OFFSET 18

namespace model {

// Renders the characters of a panel font that the window layer holds. The
// editor installs one; without it fonts of models without descriptors have
// no glyphs.
class GlyphRenderer {
public:
    virtual ~GlyphRenderer() = default;
    // The glyph of a code as `height` rows of `rowBytes` bytes each, drawn at
    // (0, 0) in a monochrome bitmap `rowBytes` x 8 pixels wide; light on dark
    // when asked. False when the font cannot be drawn.
    virtual bool RenderGlyph(HGLOBAL font, BYTE code, int height, int rowBytes, bool lightOnDark,
                             std::vector<BYTE>& rows) = 0;
};
PAVIMOMODEL_EXPORT void SetGlyphRenderer(GlyphRenderer* renderer);

}  // namespace model

class PAVIMOMODEL_EXPORT CFontData : public CDataChunk {
    DECLARE_DYNAMIC(CFontData)

public:
    CFontData();
    ~CFontData() override = default;

    DWORD GetTypeTag() const override { return model::tags::kFont; }

    // Takes the glyphs from the image: the font descriptor on models with
    // descriptors, else the rendered font of the text-panel font record.
    // False (and no glyphs) when the descriptor or the font is missing.
    BOOL LoadFromImage(const sPROJECT& project);
    BOOL StoreIntoImage(sPROJECT&) { return TRUE; }
    BOOL LoadFromProject(const sPROJECT& project) { return LoadFromImage(project); }

    bool IsBlockGlyph(int code) const { return code >= firstCode_ && code <= lastCode_; }
    bool IsEmptyOrFull(int code) const { return code == firstCode_ || code == lastCode_; }
    int GetFirstCode() const { return firstCode_; }
    int GetLastCode() const { return lastCode_; }
    const std::string& GetFontName() const { return fontName_; }
    bool HasGlyphs() const { return !glyphs_.empty(); }

    // Cells of a large character: block form (kind 2) and full form (kind 3).
    model::Size BlockSize() const;
    model::Size FullSize() const;
    model::Size GlyphSize() const { return {width_, height_}; }
    int RowBytes() const { return (width_ + 7) / 8; }
    int GlyphBytes() const { return RowBytes() * height_; }
    // The glyph of a code; empty when the table lacks it.
    std::span<const BYTE> GlyphOf(int code) const;

    // Builds an owned, prefixed glyph table from a panel font.
    bool RenderGlyphs(HGLOBAL font);
    // The block-glyph text of a character, cells row after row: kind 2
    // block form, kind 3 full form; kind 4 writes nothing. False when the
    // font has no glyph for it.
    bool DrawLargeChar(BYTE character, int kind, std::string& text) const;
    // The character a block-glyph text shows; 0 when none matches. Kind 4
    // answers the text's first character.
    bool RecogniseLargeChar(const std::string& text, int kind, BYTE& character) const;
    // The first glyph, in the search order of the code ranges, whose rows
    // (every `rowStep`th) equal the given ones (one byte per row).
    bool MatchGlyph(std::span<const BYTE> rows, int rowStep, BYTE& character) const;

    // Test and editor hook: a font built from a glyph table of its own.
    void SetGlyphs(std::vector<BYTE> table, bool prefixed, int width, int height, int firstCode);
    // The name of a font the editor builds itself (the big-character font).
    void SetFontName(std::string name) { fontName_ = std::move(name); }

private:
    bool Pixel(std::span<const BYTE> glyph, int row, int column) const;
    bool InvertsPixels() const;

    std::string fontName_;
    int firstCode_ = FONT_FIRST_BLOCK_CODE;
    int lastCode_ = FONT_FIRST_BLOCK_CODE + 15;
    std::vector<BYTE> glyphs_;
    bool prefixed_ = false;
    int width_ = 0;
    int height_ = 0;
};
