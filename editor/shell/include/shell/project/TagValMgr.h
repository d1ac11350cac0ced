// One tag validation run over the open document: the addresses whose tag
// binding no longer agrees with the tag database (the data fields of the
// pages and their touch objects, then the reserved areas, the interlock
// mailbox, the transfer jobs and the alarm blocks), the "Tag
// Incompatibility" choice and the "TagValidation" sheet over them, and the
// updates the user chose: an address rebuilt from its tag, or a tag written
// from its address.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "controllers/TagCommands.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/RefFieldHost.h"
#include "modelservices/TagServices.h"
#include "projecttext/TagValidation.h"

class CDocumentChunks;
class CMacroKeyData;
class CMacroKeyDataVector;
class CRefField;
class CWnd;

struct sTARGSETUP;

// The reserved area the model update areas are laid out from after an
// address took its tag: with "keep the areas continuous" (byte 403) set, the
// first of the keys, panel and controller areas whose update word (395, 397,
// 399) is 0; null when the byte is clear or every word is set.
PAVIMOSHELL_EXPORT const uPLCADR* ModelUpdateArea(const sTARGSETUP& target);
// Lays the model update areas out again through the plug-in of that area's
// protocol, with its node's setup; nothing without such an area.
void ApplyModelUpdateAreas(sTARGSETUP& target);

class PAVIMOSHELL_EXPORT CTagValMgr : public controllers::TagValidation, public TagValidationRows {
public:
    // `owner`: the window the dialogs run over (null: none).
    CTagValMgr(CDocumentChunks* chunks, CWnd* owner);
    ~CTagValMgr() override;

    // Collects both row lists (again).
    void BuildFieldList() override;
    bool Compare() override { return fieldRows_.empty() && otherRows_.empty(); }
    std::optional<Options> RunOptionDialog() override;
    // Every row of both lists from the database; false when one could not
    // take its tag.
    bool ApplyMismatches() override;
    void RunReportSheet() override;

    std::vector<model::TagChangeRecord*> FieldRows() override { return fieldRows_; }
    std::vector<model::TagChangeRecord*> OtherRows() override { return otherRows_; }
    // Rows marked "update database" write their tag from the address; rows
    // marked "update field" take the tag's address.
    void ApplyRows(const std::vector<model::TagChangeRecord*>& rows) override;
    std::string DatabasePath() override;

    // The row's address takes its tag's address and data format through the
    // controller's plug-in. A tag of a group the dictionary lacks leaves it
    // as it is (true); a missing tag or an ASCII format on one side only
    // gives false.
    bool UpdateFromDatabase(model::TagChangeRecord& row);
    // The row's address text and data format become its tag's, the group
    // and the tag created when missing; false when that fails.
    bool WriteToDatabase(const model::TagChangeRecord& row);

private:
    bool takeTag(model::TagChangeRecord& row);
    void collectFieldRows();
    void collectOtherRows();
    void addOther(uPLCADR* address, int usage);
    // The rows of a key-macro list's controller commands, each paired with
    // the field over the command's own record.
    void addMacroRows(CMacroKeyDataVector& list, const std::string& label);
    void addMacroRows(CMacroKeyData& key, const std::string& label);
    void takeMacroRows(std::vector<std::unique_ptr<model::TagBinding>>& changes, std::vector<CRefField*>& fields);
    void changed();

    CDocumentChunks* chunks_;
    CWnd* owner_;
    // The field rows and the reference fields the touch objects' checks made.
    model::RefTagContext fields_;
    std::vector<std::unique_ptr<CPlcAddress>> addresses_;
    std::vector<std::unique_ptr<CRefField>> macroFields_;
    std::vector<std::unique_ptr<model::TagChangeRecord>> others_;
    std::vector<model::TagChangeRecord*> fieldRows_;
    std::vector<model::TagChangeRecord*> otherRows_;
};
