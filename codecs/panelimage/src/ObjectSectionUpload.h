// Upload of a version 4 object section: the page-object directory with its
// page, special-page and extra object lists, the internal variable list and
// every object's packed project record, rebuilt from the records that the
// graphic-panel writers placed. Every count, pointer and length is checked
// against the image; an object whose record does not fit is left out.
#pragma once

#include <optional>
#include <span>

#include "FieldReferenceTable.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The packed project record size of an object kind; 0 for a kind without one.
DWORD ObjectRecordSize(BYTE kind);
// Whether a record's type byte can belong to an object of the descriptor's
// kind: the kinds whose records carry the kind itself must match it.
bool KindsAgree(WORD descriptorKind, BYTE recordType);

// A page object's entry in the project's object binding list.
#pragma pack(push, 1)
struct ObjectBindingRecord {
    DWORD objectNumber;
    DWORD colour;  // 0xFFFFFFFF: none
    DWORD binding;
    WORD variable;
    DWORD textRecord;  // from 1; 0 none
};
#pragma pack(pop)
static_assert(sizeof(ObjectBindingRecord) == 18);

// The first record of the object in the project's binding list; none when
// the list lacks it.
std::optional<ObjectBindingRecord> FindObjectBinding(const sPROJECT& project, DWORD objectNumber);

// 0 done, 1 nothing decoded (no field-reference table, or out of memory for
// the directory). `bindingTable` is the binding table of the image (0: none).
int UploadObjectSectionV4(sPROJECT& project, const ImageView& image, DWORD section, DWORD bindingTable = 0);

// A version 3 section (character-cell panels): the touch cells of the
// character-cell writers. `pictureBlock` is the image's picture block, whose
// cell size places text and time boxes (0: none). 0 done, 1 nothing decoded.
// Its records carry no object numbers: the objects take theirs, and their
// bindings, from the binding list by the order of the page-object lists
// where that order tells them. `bindingTable` as for version 4.
int UploadObjectSectionV3(sPROJECT& project, const ImageView& image, DWORD section, DWORD pictureBlock = 0,
                          DWORD bindingTable = 0);

// What every object of a version 3 section shares.
struct CellSectionForm {
    bool multiLanguage = false;  // the extension blocks' text form
    BYTE textCellWidth = 0, textCellHeight = 0;
};
// One object of a version 3 section; 0 when the record or its extension
// does not fit the image or names no kind.
VADDR UploadObjectV3(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                     const CellSectionForm& form);

// The project's internal variable list from the image form at `list`; 0 when
// memory runs out.
VADDR UploadInternalVariableList(const ImageView& image, DWORD list);

// One object from its record at `record`, reading its controller references
// from `references`; 0 when the record names no kind or does not fit.
// The object's binding (colour, bound field or variable name) follows it.
VADDR UploadObject(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                   DWORD bindingTable = 0);

}  // namespace saveget
