// A project image for the graphics coder's tests: the root record in movable
// memory with a character font, picture tables, language lists, the TrueType
// bitmap table and the alarm icons, each a block of its own; pictures are
// packed bitmaps made by CreateDIB. Everything is freed with the fixture.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "P32XSG.h"
#include "sPROJECT.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace xsgtest {

// A picture of `bits` per pixel (1, 4, 8, 16 or 24) whose colour count field
// says `colours` (0: by the bit count); pixel (x, y) from the top is
// value(x, y).
HGLOBAL makePicture(DWORD width, DWORD height, WORD bits, DWORD colours,
                    const std::function<unsigned(DWORD, DWORD)>& value);
// The pixel indices of a picture of at most 8 bits, rows from the top.
std::vector<BYTE> pixelsOf(HGLOBAL picture);
unsigned bitCountOf(HGLOBAL picture);
DWORD widthOf(HGLOBAL picture);
DWORD heightOf(HGLOBAL picture);

struct Slot {
    HGLOBAL picture = 0;
    WORD width = 0;   // record's size fields (cells in the second table)
    WORD height = 0;
};

class TestProject : public testsupport::ProjectRoot {
public:
    // Frees the first table's pictures; the root frees every other block.
    ~TestProject();

    // Glyph g of the font holds bytes g + 1, g + 2, ...
    void setFont(BYTE width, BYTE height, WORD count);
    void setColour(bool colour);
    void setLanguages(BYTE count);
    void setSecondTable(const std::vector<Slot>& slots);
    // `count` empty records in the first table.
    void setFirstTable(WORD count);
    void setLanguageLists(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages);
    void setTrueTypeTable(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages);
    void setAlarmIcons(const std::vector<HGLOBAL>& icons);

    // Record i of the first or second table: picture handle, width, height.
    Slot firstRecord(std::size_t i);
    Slot secondRecord(std::size_t i);

private:
    VADDR listBlock(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages);
};

// Palettes as the editor hands them in: red, green, blue, unused.
std::vector<BYTE> testPalette(std::size_t colours);

// The library loaded as the editor loads it, and a parameter block with the
// data handle slot and the palettes in blocks of their own.
class Coder {
public:
    Coder();
    ~Coder();
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;

    sGFXPARAMS params(const TestProject& project, DWORD flags, bool compress);
    HGLOBAL dataHandle() const;
    void setDataHandle(HGLOBAL data);
    // The bytes of the file in the data handle, and frees it.
    std::vector<BYTE> takeFile();
    // The bytes in a new block for GetProject and SizeofProject.
    void giveFile(const std::vector<BYTE>& file);

    DWORD saveProject(sGFXPARAMS& p) const { return saveProject_(&p); }
    DWORD getProject(sGFXPARAMS& p) const { return getProject_(&p); }
    DWORD saveTrueType(sGFXPARAMS& p) const { return saveTrueType_(&p); }
    DWORD saveAlarmIcons(sGFXPARAMS& p) const { return saveIcons_(&p); }
    DWORD sizeofProject(sGFXPARAMS& p) const { return sizeof_(&p); }
    HMODULE module() const { return module_; }

private:
    HMODULE module_ = nullptr;
    GFXSAVEPROJECTPROC saveProject_ = nullptr;
    GFXGETPROJECTPROC getProject_ = nullptr;
    GFXSAVETTFBITMAPFILEPROC saveTrueType_ = nullptr;
    GFXSAVEALARMICONSFILEPROC saveIcons_ = nullptr;
    GFXSIZEOFPROJECTPROC sizeof_ = nullptr;
    HGLOBAL slot_ = 0;
    HGLOBAL palettes_ = 0;
};

template <typename T>
T fieldAt(const std::vector<BYTE>& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace xsgtest
