/*
 * Reads one face of a font file through FreeType and copies its names and glyph bitmaps out. If
 * the library or the face cannot be opened, the result is returned as it was made.
 */
#include "testsupport/FreeTypeReader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace glyphs::testing {

FreeTypeFont readWithFreeType(const std::string& path, int characters, long faceIndex) {
    FreeTypeFont result;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return result;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) == 0) {
        result.loaded = true;
        result.family = face->family_name ? face->family_name : "";
        result.faces = face->num_faces;
        // Glyph index 0 is the undefined glyph; the characters follow it.
        for (int i = 0; i < characters; ++i) {
            std::vector<std::vector<unsigned char>> rows;
            // A glyph that fails to load still adds an empty entry, so positions keep matching
            // characters.
            if (FT_Load_Glyph(face, static_cast<FT_UInt>(i + 1), FT_LOAD_DEFAULT) == 0) {
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                // Rows are copied, pitch bytes each, because the next load reuses the glyph slot.
                for (unsigned r = 0; r < bitmap.rows; ++r)
                    rows.emplace_back(bitmap.buffer + r * bitmap.pitch, bitmap.buffer + (r + 1) * bitmap.pitch);
            }
            result.glyphs.push_back(rows);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

}  // namespace glyphs::testing
