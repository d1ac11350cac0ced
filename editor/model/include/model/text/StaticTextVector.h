// CStaticTextVector: the static texts of a page. It owns its texts. Besides
// the page-object list operations it builds texts from a page's character
// cells (with the page's run entries, and by scanning the free cells), adds
// a language from the cells of that language, loads the texts a page's
// touch list holds, and makes text boxes of the large texts for the panel.
#pragma once

#include <span>

#include "model/chunks/ChunkVector.h"
#include "model/project/EditBuffer.h"
#include "model/text/StaticText.h"
#include "sOBLISTREC.h"
#include "pavimomodel_export.h"

class CTouchCellVector;

class PAVIMOMODEL_EXPORT CStaticTextVector : public ob_chunk_vector<CStaticText> {
public:
    CStaticTextVector() = default;
    CStaticTextVector(const CStaticTextVector&) = delete;
    CStaticTextVector& operator=(const CStaticTextVector&) = delete;
    ~CStaticTextVector() override { DeleteAll(); }

    // Texts of a language from the run entries (10 bytes each) and, with
    // `scan`, from the cells no entry described; the cells of every text
    // taken are cleared. Entries whose cells leave the buffer are skipped.
    // The number of texts appended.
    virtual int BuildFromCells(int language, CEditBuffer& buffer, std::span<const BYTE> entries, bool scan);
    // Reads language `language` of every text from the buffer (a blank area
    // leaves the text empty in it) and makes new texts of `count` languages
    // from the cells left.
    virtual void AddLanguageFromCells(int language, int count, CEditBuffer& buffer, bool grow);
    // Appends the texts of a touch-list entry: text boxes (kind 10) and
    // TrueType texts (kind 37); damaged records are skipped. The number
    // appended.
    int LoadFromTouchList(const sOBLISTREC& entry);
    // Appends a text box to the touch list for each text of size code 2 or
    // 3, when the panel's font has a table entry and it shows text objects.
    int ConvertToTextBoxes(CTouchCellVector& touchList) const;
    bool ContainsCell(int column, int row) const;
    void SetLanguageCountAll(int count);
};
