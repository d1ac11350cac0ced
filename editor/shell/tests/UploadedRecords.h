// A page's objects as a project file holds them, and what an upload from
// the panel gives back of each: the comparison of a saved project's first
// page with the project an upload made of its image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/touch/TrendWndData.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "TrendWindowNotCarried.h"
#include "testsupport/SerializedBytes.h"

namespace shelltest {

// A page object as a project file holds it: its class, the head of its
// record (place, size, colours, transparency, alignment, controller
// reference) less the list index that every save assigns anew, and the whole
// object as the clipboard carries it (record body and extension, texts,
// pictures): what a user would lose.
struct FullRecord {
    std::string className;
    std::vector<BYTE> head;
    std::vector<BYTE> objectPart;
    std::vector<BYTE> whole;
};

// The page-object part of an object's archived form, which every kind
// writes first: the head, the embedded controller reference block and its
// text.
struct PageObjectPart {
    CObDataChunk& chunk;
    void Serialize(CArchive& ar) { chunk.CObDataChunk::Serialize(ar); }
};

// The objects' numbers by class, on a page with one object of each class.
using NumbersByClass = std::map<std::string, DWORD>;

// The first page's objects of an open document by number. The image does
// not carry the editor's object numbers (the upload numbers the objects in
// the order of the image's lists): with `numbers`, each object takes the
// number its class has there before it is compared.
inline std::map<DWORD, FullRecord> pageRecordsOf(CPavimoDoc& doc, const NumbersByClass* numbers = nullptr) {
    std::map<DWORD, FullRecord> records;
    CObDataChunkVector chunks;
    doc.GetPageVector()->FindPage(1)->CollectObjects(chunks);
    for (CObDataChunk* chunk : chunks) {
        sOBHDR* head = chunk->GetRecord();
        head->link = 0;
        if (numbers != nullptr)
            if (const auto known = numbers->find(chunk->GetRuntimeClass()->m_lpszClassName); known != numbers->end())
                head->objectNumber = known->second;
        const auto* first = reinterpret_cast<const BYTE*>(head);
        const DWORD number = head->objectNumber;
        PageObjectPart part{*chunk};
        // A trend window is whole as far as the image carries it.
        const auto* window = dynamic_cast<const CTrendWndData*>(chunk);
        records[number] = {chunk->GetRuntimeClass()->m_lpszClassName, std::vector<BYTE>(first, first + sizeof(sOBHDR)),
                           testsupport::SerializeToBytes(part),
                           window ? ArchivedAsTheImageCarriesIt(*window) : testsupport::SerializeToBytes(*chunk)};
    }
    return records;
}

// The first page's objects of a project by number, opened in this process
// and closed again; empty when it does not open.
inline std::map<DWORD, FullRecord> pageRecords(CPavimoApp& app, const std::filesystem::path& project,
                                               const NumbersByClass* numbers = nullptr) {
    app.OpenDocumentFile(project.string().c_str());
    CPavimoDoc* doc = app.GetCurrentDoc();
    if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) {
        ADD_FAILURE() << project << " does not open here";
        return {};
    }
    std::map<DWORD, FullRecord> records = pageRecordsOf(*doc, numbers);
    doc->OnCloseDocument();
    return records;
}

inline NumbersByClass numbersByClass(const std::map<DWORD, FullRecord>& records) {
    NumbersByClass numbers;
    for (const auto& [number, record] : records) numbers[record.className] = number;
    return numbers;
}

// What the upload does not bring back as saved yet, by class; every other
// object, and every part of these not named, comes back byte for byte (a
// trend window with its panel variable names, but for what its image
// record does not carry, which both sides leave out).
struct NotYetBack {
    bool objectPart = false;  // the head (but its no-colour value) and the page-object part
    bool whole = false;
};
inline const std::map<std::string, NotYetBack>& notYetBackAfterUpload() {
    // The controller field records come back as far as the panel image
    // carries them. A touch object's field record travels as the
    // conversion of its address alone (data form and address): the rest of
    // the record (place, size, display format, limits, scaling) comes back
    // zero. A field's record travels whole but for its height (a numeric
    // field's display form carries its width and decimals; it comes back
    // one line high, where the editor keeps the drawn TrueType height in
    // character cells of the field's text size, 0 when the field is lower
    // than one cell), its scaling when scaling is off (back as 1, 1, 0)
    // and, in a date field, the limits and address of a date not read
    // from the controller (the date's record holds its size alone). In
    // every one the address's node byte comes back 255: the image holds
    // the controller setup's node, not the field's byte, and the plug-in
    // gives 255 for an address that comes with its data form.
    constexpr NotYetBack kFieldRecords{true, false};
    static const std::map<std::string, NotYetBack> classes{
        {"CPushTouchCellData", kFieldRecords}, {"CSwitchTouchCellData", kFieldRecords},
        {"CLightTouchCellData", kFieldRecords}, {"CMeterInstrumentData", kFieldRecords},
        {"CNumericField", kFieldRecords},      {"CDateField", kFieldRecords},
        {"CBarGraphField", kFieldRecords},     {"CTTFMsgTextField", kFieldRecords},
        // A picture's "no colour" (-1) comes back as "none" (0): the
        // image's object binding block writes no colour for -1, nor for a
        // colour whose three bytes are 0, so the upload cannot tell them
        // apart.
        {"CBitmapData", NotYetBack{false, false}},
    };
    return classes;
}

// The head with its RGB colour value left out, for a picture.
inline std::vector<BYTE> headLessColourValue(std::vector<BYTE> head) {
    if (head.size() >= offsetof(sOBHDR, colour5Value) + sizeof(LONG))
        std::fill_n(head.begin() + offsetof(sOBHDR, colour5Value), sizeof(LONG), BYTE{0});
    return head;
}

// Every object of the saved project's first page comes back from the
// upload as the same class with the same record head, page-object part and
// whole object, byte for byte, but for what `notBack` names (the table
// above unless a test names more).
inline void expectUploadedAsSaved(const std::map<DWORD, FullRecord>& saved,
                                  const std::map<DWORD, FullRecord>& uploaded,
                                  const std::map<std::string, NotYetBack>& notBack = notYetBackAfterUpload()) {
    EXPECT_EQ(uploaded.size(), saved.size()) << "objects on the uploaded page";
    for (const auto& [number, record] : saved) {
        const auto found = uploaded.find(number);
        if (found == uploaded.end()) {
            ADD_FAILURE() << record.className << " " << number << " did not come back";
            continue;
        }
        const FullRecord& back = found->second;
        EXPECT_EQ(back.className, record.className) << "object " << number;
        const auto known = notBack.find(record.className);
        const NotYetBack compared = known == notBack.end() ? NotYetBack{true, true} : known->second;
        const std::vector<BYTE> headBefore = compared.objectPart ? record.head : headLessColourValue(record.head);
        const std::vector<BYTE> headAfter = compared.objectPart ? back.head : headLessColourValue(back.head);
        for (const auto& [part, before, after, checked] :
             {std::tuple{"head", &headBefore, &headAfter, true},
              std::tuple{"page-object part", &record.objectPart, &back.objectPart, compared.objectPart},
              std::tuple{"whole object", &record.whole, &back.whole, compared.whole}}) {
            if (!checked) continue;
            std::size_t at = 0;
            while (at < before->size() && at < after->size() && (*before)[at] == (*after)[at]) ++at;
            if (at == before->size() && at == after->size()) continue;
            ADD_FAILURE() << record.className << " " << number << ": the " << part << " (" << before->size()
                          << " bytes) came back as " << after->size() << " bytes, first unlike at byte " << at
                          << (at < before->size() && at < after->size()
                                  ? ": " + std::to_string((*before)[at]) + " came back as " +
                                        std::to_string((*after)[at])
                                  : std::string());
        }
    }
}

}  // namespace shelltest
