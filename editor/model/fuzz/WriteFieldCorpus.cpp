// Writes the corpus of the field fuzz target: message text fields (plain and
// indexed, with several messages), dynamic graphic fields with pictures and
// an attribute field with state texts and a field of every other kind, in
// their archive forms.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "FieldInputs.h"
#include "afx/CArchive.h"
#include "CorpusFiles.h"
#include "afx/CMemFile.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/FieldRecord.h"
#include "win32/memory.h"

namespace {

// Creates fields of each kind, gives them some content and writes each one in archive form to its
// own corpus file, tagged with the kind that selects its decoder. Each field is initialised first
// and filled afterwards, since the content goes into lists and records the field already has.
// Messages, pictures and state texts get cases of their own; the remaining kinds share one loop at
// the end.
void Write(const std::filesystem::path& folder, const std::string& name, FieldInputKind kind, CObject& object) {
    modelfuzz::WriteCorpusFile(folder, name, kind, modelfuzz::SerializeToBytes(object));
}

// The list is emptied first, so it ends up with exactly count messages, numbered from 0.
void FillMessages(CMsgString& list, int count) {
    list.DeleteAll();
    for (int i = 0; i < count; ++i) list.Append(model::NewMessage(("message " + std::to_string(i)).c_str()));
}

HGLOBAL Picture(LONG width, LONG height) {
    // Rows of a bitmap are padded to a multiple of four bytes: a width of 3 needs 9 bytes and
    // takes 12. A 3 x 2 picture is thus 40 + 2 * 12 = 64 bytes.
    const DWORD row = ((width * 3 + 3) / 4) * 4;
    // GHND zeroes the memory, so the header fields not set below read as 0 and the pixels are
    // black.
    const HGLOBAL dib = GlobalAlloc(GHND, 40 + row * height);
    BYTE* bytes = win32::resolve(dib).data();
    const DWORD header = 40;
    const WORD planes = 1, bits = 24;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bits, 2);
    return dib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (int messages : {1, 3, 12}) {
        CTTFMsgTextField field;
        field.Init();
        FillMessages(*field.GetMessageLists()[0], messages);
        Write(folder, "message-" + std::to_string(messages), kMessageFieldInput, field);
    }
    {
        CTTFMsgTextField indexed;
        indexed.Init();
        tagFIELDREC& record = *indexed.GetFieldRecord();
        record.indexFlags = model::kExtraBlock;
        record.extraCount = 2;
        // The number of records allocated must agree with extraCount, and the loop below makes one
        // message list for each.
        record.extraRecords = win32::heapCalloc(2 * sizeof(tagFIELDREC));
        // The lists made so far are dropped, so that exactly two remain, with 2 and 3 messages.
        indexed.GetMessageLists().clear();
        for (int i = 0; i < 2; ++i) {
            indexed.GetMessageLists().push_back(std::make_unique<CMsgString>());
            FillMessages(*indexed.GetMessageLists().back(), 2 + i);
        }
        Write(folder, "message-indexed", kMessageFieldInput, indexed);
    }
    for (int images : {1, 3}) {
        CDynGraphicField field;
        field.Init();
        // The count is set before the picture is stored, so that slot 0 exists. With three images,
        // slots 1 and 2 get no picture here.
        field.SetImageCount(images);
        auto* picture = new CBitmapData;
        picture->SetDibHandle(Picture(3, 2));
        picture->SetBitmapName("PIC");
        (*field.GetImageList())[0] = picture;
        Write(folder, "graphic-" + std::to_string(images), kGraphicFieldInput, field);
    }
    {
        // An attribute field with two state texts, read from a page record.
        tagFIELDREC page{};
        page.fieldClass = model::kFieldTypeAttribute;
        sFOLDER& states = *model::ValueFolder(page);
        states.count = 2;
        states.block = GlobalAlloc(GHND, 2 * sizeof(sFOLDERREC));
        auto* entries = reinterpret_cast<sFOLDERREC*>(win32::resolve(states.block).data());
        for (WORD i = 0; i < 2; ++i) {
            // Each state covers a single value, as first and last are equal. Text numbers start at
            // 1: value 0 has text 1, value 1 has text 2.
            entries[i].first = entries[i].last = static_cast<SHORT>(i);
            entries[i].text = static_cast<WORD>(i + 1);
        }
        CAttributeField field;
        field.Init();
        field.LoadFromPageRecord(&page, nullptr, nullptr);
        Write(folder, "attribute-states", kAttributeFieldInput, field);
    }
    // The attribute kind comes up again here, this time without state texts loaded and under
    // another file name.
    const std::pair<FieldInputKind, const char*> others[] = {
        {kNumericFieldInput, "numeric"},       {kTimeFieldInput, "time"},
        {kDateFieldInput, "date"},             {kPanelFontMessageFieldInput, "panel-font-message"},
        {kTouchGraphicFieldInput, "touch-graphic"}, {kBarGraphFieldInput, "bar-graph"},
        {kAttributeFieldInput, "attribute"},   {kRecipeMenuFieldInput, "recipe-menu"},
    };
    for (const auto& [kind, name] : others) {
        const auto field = NewFieldOfInput(kind);
        field->Init();
        field->GetFieldRecord()->width = 4;
        field->GetFieldRecord()->height = 1;
        // The rectangle agrees with the size set above: 4 columns and 1 row at 6 x 8 pixels each.
        field->SetRectExact({0, 0, 24, 8});
        Write(folder, name, kind, *field);
    }
    return 0;
}
