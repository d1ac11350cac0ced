// The layout of one recipe page: its recipe fields in controller order, the
// byte offset of each inside the page's data record (fields of one memory
// area share the bytes they share in the controller, others follow without
// gaps), the 8-byte recipe page record and every parameter set's values in
// the controller's form.
#pragma once

#include <vector>

#include "DriverBinding.h"
#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// One recipe field of the page being laid out.
struct RecipeField {
    WORD item = 0;                 // position in the page's record table + 1
    const BYTE* projectField = nullptr;
    DWORD record = 0;              // image offset of the field record
    BYTE generic[kGenericAddressRoom] = {};
    BYTE sizeClass = 0;            // format byte 0 bits 0-5
    BYTE bitNumber = 0;            // format byte 1 bits 0-4
    BYTE size = 0;                 // bytes of one value
    WORD group = 0;                // memory area group
    DWORD byteOffset = 0;          // in the controller
    DWORD offset = 0;              // in the data block
};

class RecipePageLayout {
public:
    // StartRecipePage: an empty list for page `pageIndex` whose data starts at `base`.
    RecipePageLayout(sPROJECT& project, Image& image, WORD pageIndex, WORD parameterSets, DWORD base);

    // AddRecipeField: places the field of the image record in controller
    // order; a field whose plug-in cannot compare areas is left out.
    void AddRecipeField(WORD item, const BYTE* projectField, DWORD record);
    bool empty() const { return fields_.empty(); }

    // LayOutRecipePage: offsets, write groups, the page record at `cursor`
    // and the values into `data` (grown to the page's end). cursor + 8; -1
    // when the page's end reaches 0xFFFF without the separate block option.
    LONG LayOut(DWORD cursor, std::vector<BYTE>& data, DWORD& total, WORD& recordSize);

    const std::vector<RecipeField>& fields() const { return fields_; }
    WORD recipeNumber() const { return static_cast<WORD>(pageIndex_ + 1); }

private:
    bool comparable(const RecipeField& a, const RecipeField& b) const;
    bool compatible(const RecipeField& a, const RecipeField& b) const;
    void assignOffsets(DWORD& end);
    void writeValues(std::vector<BYTE>& data, WORD recordSize);

    sPROJECT& project_;
    Image& image_;
    WORD pageIndex_;
    WORD sets_;
    DWORD base_;
    WORD groupCounter_ = 0;
    std::vector<RecipeField> fields_;
};

}  // namespace saveget
