// Projects with pages, fields and recipes for the image codec's tests, saved
// through the loaded codec with the field stub plug-in, and small readers of
// the page table of the image that came out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "testsupport/DataFields.h"
#include "win32/types.h"

namespace savegettest {

using testsupport::DataField;
using testsupport::FieldBytes;
using testsupport::SetLimits;

struct PageSpec {
    std::string title;
    std::vector<FieldBytes> fields;
    WORD parameterSets = 0;
};

// A project of pages; the codec is loaded and the field stub is its plug-in.
class PageProject {
public:
    PageProject();
    ~PageProject();
    TestProject project;
    Codec codec;
    SaveCallbacks callbacks{};
    BYTE capability[200] = {};
    HGLOBAL image = 0;
    HGLOBAL recipeDefaults = 0;
    VADDR resultBlock = 0;

    // Builds the page records; sub-field tables and value lists are added
    // to the returned records before saving.
    BYTE* setPages(const std::vector<PageSpec>& pages);
    BYTE* page(WORD index);
    BYTE* field(WORD page, WORD index);
    // A sub-field table of `fields` for the field.
    void setSubFields(BYTE* field, const std::vector<FieldBytes>& fields);
    // A text folder of list A with {first, last, text} ranges.
    void setTexts(BYTE* field, const std::vector<std::array<LONG, 3>>& ranges, size_t listAt = 30);
    WORD string(const char* text);
    LONG save();
    // The project the codec rebuilds from the image (0 when refused), with the field stub plug-in.
    HGLOBAL upload(const std::vector<BYTE>& image);
    // The same with the upload callbacks as `adjust` leaves them.
    HGLOBAL upload(const std::vector<BYTE>& image, const std::function<void(saveget::UploadCallbacks&)>& adjust);
    // The image of another project (an uploaded one) with the same callbacks; empty when refused.
    std::vector<BYTE> encodeProject(HGLOBAL other);
    SaveResult& result();
    std::vector<BYTE> bytes() const;
};

// A project text block {u32 m, m bytes} freed with the project, and the text
// of one ("<none>" for a null block).
VADDR TextBlock(TestProject& project, const std::string& text);
std::string BlockText(VADDR block);

// The block sums of an image whose bytes a test changed, made again.
void Resum(std::vector<BYTE>& image);

// Readers of an encoded image.
DWORD PageTableOffset(const std::vector<BYTE>& image);
DWORD FarPtr(const std::vector<BYTE>& image, DWORD at);
DWORD PageRecord(const std::vector<BYTE>& image, WORD page);
// The linear offset of record k of the page (offsets are in the page's 32 KB page).
DWORD FieldRecordAt(const std::vector<BYTE>& image, WORD page, WORD k);
WORD U16(const std::vector<BYTE>& image, DWORD at);
DWORD DirectorySlot(const std::vector<BYTE>& image, DWORD slot);

}  // namespace savegettest
