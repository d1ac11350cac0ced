// The field address dialogs: the field-dialog parameter block that the
// controller plug-in's address pages work on, and the runs of the field
// property sheet for a field, for a page object's reference record and for
// an extra reference record. The sheet itself belongs to the controller
// configuration and is reached through the field kind host.
#pragma once

#include <functional>

#include "_tagDEFIELD.h"
#include "modelservices/FieldKindHost.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class CFieldRec;

namespace model {

// Flags at offset 36 of the block by the way it is made.
inline constexpr DWORD kDlgFlagsObjectPage = 0x11000000;
inline constexpr DWORD kDlgFlagsProperties = 0x01000000;
inline constexpr DWORD kDlgFlagsExtraRecord = 0x01100000;
// The flag bit passed on when the chosen tag is entered into the tag list.
inline constexpr DWORD kDlgFlagTagBit = 1u << 22;
// Offset of the block the editor points at in the project's root record.
inline constexpr DWORD kProjectTagTableOffset = 802;

// Clears the block and sets size, project, new-object flag 1, flags
// 0x11000000, page number, resource instance and the project's byte 802.
PAVIMOMODEL_EXPORT void InitFieldDlgParams(_tagDEFIELD& block);
// The same with flags 0 (macro-command editors).
PAVIMOMODEL_EXPORT void InitFieldDlgParamsBasic(_tagDEFIELD& block);

// The common sheet runner: 0 without a driver; on OK the chosen tag becomes
// the record's tag number and the result is 1.
PAVIMOMODEL_EXPORT int RunFieldDialog(_tagDEFIELD& block, HWND parent, FieldDialogDriver* driver, int flag);
// Edits the address of the reference record a field object holds.
PAVIMOMODEL_EXPORT int RunFieldAddressDialog(CFieldRec& field, _tagDEFIELD& block, HWND parent);
// Edits the address of one extra reference record; 1 when it ended with OK.
PAVIMOMODEL_EXPORT int RunExtraAddressDialog(tagFIELDREC& extra, HWND parent);
// Edits a bare record's address on a block its caller prepared (its kind
// flags and new-field flag are kept; project, page and driver parts are
// filled in); 1 when it ended with OK.
PAVIMOMODEL_EXPORT int RunRecordAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent);

// The field property sheet of a field, shown inside the indirect addressing
// dialog. `prepare` adds the kind's pages to the request and gives it the
// sheet's field (a temporary field attached to the edited record);
// `finish` runs after the sheet, told whether it ended with OK. The record
// is edited in a block of the 32-bit address space and copied back. 1 only
// when the sheet ended with OK; 0 without a driver.
using SheetPreparation = std::function<void(tagFIELDREC& edited, FieldSheetRequest& request)>;
using SheetCompletion = std::function<void(tagFIELDREC& edited, bool ok)>;
BOOL RunFieldPropertySheet(CFieldRec& field, HWND parent, const SheetPreparation& prepare,
                           const SheetCompletion& finish = {});

}  // namespace model
