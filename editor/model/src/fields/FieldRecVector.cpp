/*
 * Turns the field block of a page record into a list of field objects and writes the list back as
 * a new block. Loading creates an object for each record it accepts, then blanks the edit cells
 * under the fields. Storing sorts the list first, because a field's index becomes its place in the
 * block and its link number. The other methods walk the list to gather bitmaps, pass page numbers
 * on or find an attribute field that covers a shape.
 */
#include "model/fields/FieldRecVector.h"

#include <algorithm>
#include <cstring>

#include "model/pages/CharShapeData.h"
#include "model/project/EditBuffer.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecord.h"
#include "win32/memory.h"

namespace {

// Orders by y, then by x. An equal position does not come after, so a field inserted later lands
// behind one at the same spot.
bool ComesAfter(const CFieldRec& listed, model::Point at) {
    const model::Point other = listed.GetFieldPosition();
    return other.y > at.y || (other.y == at.y && other.x > at.x);
}

}  // namespace

void CFieldRecVector::LoadFromPageRecord(const sPAGEREC& page, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) {
    if (!page.fieldCount || !page.fields) return;
    const auto block = win32::resolve(page.fields);
    // The stored count is capped by what the block holds: a count of 10 with room for 7 records
    // reads 7.
    const std::size_t count = std::min<std::size_t>(page.fieldCount, block.size() / sizeof(tagFIELDREC));
    for (std::size_t i = 0; i < count; ++i) {
        const auto* record = reinterpret_cast<const tagFIELDREC*>(block.data() + i * sizeof(tagFIELDREC));
        if (!model::IsLoadableStoredRecord(*record)) continue;
        CFieldRec* field = CreateFieldForRecord(record->fieldClass, record->display.displayType);
        if (!field) continue;
        field->Init();
        field->LoadFromPageRecord(record, buffer, bitmaps);
        push_back(field);
    }
    if (buffer) MarkFieldCells(*buffer);
}

bool CFieldRecVector::StoreToPageRecord(sPAGEREC& page, CEditBuffer* buffer, sPROJECT* project) {
    SortByPosition();
    if (empty()) {
        model::FreeFieldBlock(page, project);
        return true;
    }
    const VADDR block = win32::heapCalloc(size() * sizeof(tagFIELDREC));
    // The page keeps its previous block, so a failed store loses nothing.
    if (!block) return false;
    // This also resets fieldCount to 0, from which the loop below counts up. The old block is gone
    // before the fields write, so they must not depend on it.
    model::FreeFieldBlock(page, project);
    page.fields = block;
    const auto bytes = win32::resolve(block);
    for (std::size_t i = 0; i < size(); ++i) {
        CFieldRec* field = (*this)[i];
        auto* target = reinterpret_cast<tagFIELDREC*>(bytes.data() + i * sizeof(tagFIELDREC));
        field->StoreToPageRecord(target, buffer);
        if (sOBHDR* header = field->GetRecord()) header->link = static_cast<DWORD>(i);
        ++page.fieldCount;
    }
    return true;
}

void CFieldRecVector::SortByPosition() {
    CFieldRecVector sorted;
    for (CFieldRec* field : *this) sorted.InsertByPosition(field);
    this->swap(sorted);
}

// Expects a list already in order and returns the index used. With fields at (x 5, y 1) and (x 2,
// y 3), one at (7, 1) gets index 1.
int CFieldRecVector::InsertByPosition(CFieldRec* field) {
    const model::Point at = field->GetFieldPosition();
    auto it = std::find_if(begin(), end(), [&](const CFieldRec* listed) { return ComesAfter(*listed, at); });
    return static_cast<int>(insert(it, field) - begin());
}

void CFieldRecVector::MarkFieldCells(CEditBuffer& buffer) const {
    for (const CFieldRec* field : *this) {
        const tagFIELDREC* record = field->GetFieldRecord();
        const sOBHDR* header = field->GetRecord();
        if (!record || !header) continue;
        const model::Size step = CObDataChunk::GetCharCellSize(header->gridCode);
        // A width or height of 0 counts as 1. Width 4 with step.cx 2 marks 8 columns.
        for (int r = 0; r < std::max<int>(1, record->height) * step.cy; ++r) {
            for (int c = 0; c < std::max<int>(1, record->width) * step.cx; ++c) {
                model::EditCell* cell = buffer.CellAt(record->row + r, record->column + c);
                if (!cell) continue;
                cell->kind = 1;
                cell->character = 0;
            }
        }
    }
}

int CFieldRecVector::GetBitmapCount() const {
    int total = 0;
    for (const CFieldRec* field : *this) total += field->GetBitmapCount();
    return total;
}

void CFieldRecVector::GetBitmaps(CBitmapDataVector& list) const {
    for (CFieldRec* field : *this)
        if (field->GetBitmapCount() > 0) field->CollectBitmaps(list);
}

void CFieldRecVector::SetFieldVarPageNum(model::FieldDriver* driver, int value1, int value2) {
    for (CFieldRec* field : *this)
        if (field) field->SetFieldVarPageNum(driver, value1, value2);
}

// Adds the shape's number to the first intersecting attribute field whose group brings the
// coverage mask to 0xFF. Without such a field the result is false and no field is changed, but the
// shape keeps the coverage of the last candidate tried.
bool CFieldRecVector::AssignCoveringAttribute(CCharShapeData& shape) {
    const model::Rect area = shape.GetRectInCells();
    for (CFieldRec* field : *this) {
        auto* candidate = dynamic_cast<CAttributeField*>(field);
        if (!candidate || !candidate->IntersectsRect(area)) continue;
        // Fields of the same attribute together may cover the shape where
        // none covers it alone.
        shape.ResetCoverage();
        for (CFieldRec* other : *this) {
            const auto* related = dynamic_cast<const CAttributeField*>(other);
            if (related && candidate->SameAttributeAs(*related)) shape.MarkCovered(related->GetRectInCells());
        }
        if (shape.GetCoverage() != 0xFF) continue;
        std::vector<DWORD> covered = candidate->GetCoveredObjects();
        covered.push_back(shape.GetNumber());
        candidate->SetCoveredObjects(covered);
        return true;
    }
    return false;
}
