// CMacroKeyDataVector: the key macros of one context (all pages, one page, a
// special screen, the system level, or the time scheduler's triggers). It
// owns its keys; their order is kept.
// Archive form: WORD version 0x0100, LONG context, LONG table id, DWORD key
// count, then each key's archive form.
#pragma once

#include <vector>

#include "model/macros/MacroKeyData.h"
#include "pavimomodel_export.h"

class CFieldRecVector;
class CTouchCellVector;

// How CopyKeysFrom treats a key that the target already has.
#define COPY_KEYS_APPEND 1
#define COPY_KEYS_OVERWRITE 2
#define COPY_KEYS_SKIP 3

class PAVIMOMODEL_EXPORT CMacroKeyDataVector {
public:
    CMacroKeyDataVector() = default;
    CMacroKeyDataVector(const CMacroKeyDataVector&) = delete;
    CMacroKeyDataVector& operator=(const CMacroKeyDataVector&) = delete;
    virtual ~CMacroKeyDataVector();

    virtual UINT GetClipboardFormat() const;
    virtual void OnPageDeleted(int pageNumber);
    virtual void OnPageInserted(int pageNumber);
    virtual void OnReportDeleted(int reportNumber);
    virtual int OnObjectDeleted(DWORD objectId);
    virtual int OnTrendBufferDeleted(LONG bufferId);
    virtual void OnFieldDeleted(int fieldNumber);
    virtual void OnFieldInserted(int fieldNumber);
    // Runs every key's pass; keys whose own flag is clear leave the list
    // (the document is told) and are deleted.
    virtual void DeleteInvalid(model::PavimoDocServices* document);
    virtual void CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display);
    virtual void CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                  std::vector<CRefField*>& references, const std::string& label);
    virtual void CollectTags(CTagVector* tags);
    virtual void AddTagsToProject();
    virtual void CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references);
    virtual void CollectFieldRecords(std::vector<tagFIELDREC*>& records);
    virtual void ValidateAddresses(int networkNode);
    virtual void RefreshAddresses();
    virtual void OnLanguageInserted(int index, int source);
    virtual void OnLanguageDeleted(int index);
    virtual void SetTreeItem(int item) { treeItem_ = item; }
    virtual int GetTreeItem() const { return treeItem_; }

    // The first key with the code; with `createPowerUp` set a missing power-up
    // key (253) is appended and returned.
    CMacroKeyData* FindKey(WORD keyCode, BOOL createPowerUp);
    BOOL RemoveKey(WORD keyCode);
    void DeleteKeyData(CMacroKeyData* key);
    void AppendCopy(const CMacroKeyData* key);
    void AppendCopiesOf(const CMacroKeyDataVector& other);
    // Appends a copy of the key macro of each touch object that has one.
    void AppendTouchObjectKeys(CTouchCellVector& objects);
    void RemoveKeysOf(const CMacroKeyDataVector& other);
    void CopyFrom(const CMacroKeyDataVector& other);
    void KeepTouchKeys();
    BOOL HasPanelKeyOf(const CMacroKeyDataVector& other) const;
    // Copies the panel keys of the source, cleaned for the context, by mode.
    void CopyKeysFrom(const CMacroKeyDataVector& source, int mode, int context, int eventType);
    // The number (without 0x200) for a new touch key.
    int GetNextUserKeyCode() const;
    // Drops keys of triggers gone from the project's trigger table and
    // numbers the triggers and their keys 1, 2, ...; TRUE when anything
    // changed.
    BOOL CompactTouchKeys();
    // After the fields of a page were reordered: the select-field actions of
    // every key follow their fields to their new positions.
    void RenumberFieldReferences(CFieldRecVector& fields);
    int GetMaxToggleKeyNumber() const;
    void CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const;
    void Serialize(CArchive& ar);

    // The packed table of the list; false when a macro cannot be stored or
    // memory runs out (nothing is then left allocated).
    bool StoreToRecord(sKEYMACROTABLE& table) const;
    // Appends the keys of a packed table (in the system-level table, only
    // panel keys); false when a macro block is damaged.
    bool LoadFromRecord(const sKEYMACROTABLE& table, const CPageData* page);
    // Appends the touch keys of a packed table.
    bool LoadTouchKeysFromRecord(const sKEYMACROTABLE& table);

    std::vector<CMacroKeyData*>& Keys() { return keys_; }
    const std::vector<CMacroKeyData*>& Keys() const { return keys_; }
    void Append(CMacroKeyData* key) { keys_.push_back(key); }
    void DeleteAll();
    int GetContext() const { return context_; }
    void SetContext(int context) { context_ = context; }
    int GetTableId() const { return tableId_; }
    void SetTableId(int id) { tableId_ = id; }

private:
    bool LoadKeys(const sKEYMACROTABLE& table, const CPageData* page, bool touchKeys);

    std::vector<CMacroKeyData*> keys_;
    int context_ = 0;
    int tableId_ = 0;
    int treeItem_ = 0;
};

namespace model {
// The user-key numbers of the project's trigger table, in order.
PAVIMOMODEL_EXPORT std::vector<WORD> TriggerKeyNumbers(const sPROJECT* project);
}  // namespace model
