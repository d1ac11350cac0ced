// CPrimitiveDataVector: one macro, the ordered list of the actions that run
// on one key event. It owns its primitives. Its packed form is the macro
// block of the project image:
//   WORD length (bytes after this word: 6 + the records)
//   WORD event type, WORD block number, WORD action count N,
//   then N sACTION records back to back.
// Its archive form (clipboard, drag and drop) is WORD version 0x0100, BYTE
// event type, WORD block number, DWORD count, then each action's archive form.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class CStringArray;

#define MACRO_BLOCK_HEAD_SIZE 8
// A block's length word counts at most this many bytes after itself.
#define MACRO_BLOCK_MAX_LENGTH 0xFFFF

class PAVIMOMODEL_EXPORT CPrimitiveDataVector {
public:
    CPrimitiveDataVector() = default;
    CPrimitiveDataVector(const CPrimitiveDataVector&) = delete;
    CPrimitiveDataVector& operator=(const CPrimitiveDataVector&) = delete;
    virtual ~CPrimitiveDataVector();

    virtual UINT GetClipboardFormat() const;
    virtual void OnReportDeleted(int reportNumber);
    virtual void OnPageDeleted(int pageNumber);
    virtual void OnPageInserted(int pageNumber);
    virtual void OnFieldDeleted(int fieldNumber);
    virtual void OnFieldInserted(int fieldNumber);
    virtual int OnObjectDeleted(DWORD objectId);
    virtual int OnTrendBufferDeleted(LONG bufferId);
    virtual void CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display);
    virtual int DeleteInvalid(model::PavimoDocServices* document);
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

    // Replaces the primitives by clones of the other's, and takes its
    // event type, block number and tree item.
    void CopyFrom(const CPrimitiveDataVector& other);
    // Replaces the primitives by clones of a bare list.
    void CopyFrom(const std::vector<CPrimitiveData*>& primitives);
    // Deletes the first entry that is this primitive.
    void Remove(CPrimitiveData* primitive);
    void AppendCopies(const CPrimitiveDataVector* other);
    // Whether the primitive may join; a set-toggle-key action is refused
    // when the macro already has one, else numbered for its place.
    BOOL CanAppend(CPrimitiveData* primitive);
    void GetMaxToggleKeyNumber(int& number) const;
    void CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const;
    // 0-based position by pointer; -1 when the macro does not hold it.
    int IndexOf(const CPrimitiveData* primitive) const;
    BOOL RemoveNotAllowed(int context, int eventType);
    void GetDescriptions(CStringArray& descriptions) const;
    void PrepareForStore();

    // 12 + the records' sizes, computed in 32 bits.
    DWORD GetBlockSize() const;
    // False, with nothing written, when the block would pass the 16-bit
    // length word or `block` is smaller than GetBlockSize.
    bool StoreToBlock(std::span<BYTE> block, WORD blockNumber) const;
    // Appends the actions of a block. False when the block is damaged (a
    // length or a record runs past it); the actions read before the damage
    // stay, the rest are dropped.
    bool LoadFromBlock(std::span<const BYTE> block);
    void Serialize(CArchive& ar);

    // Takes the primitives of another macro (not copies) and its header
    // members; the other is left empty.
    void TakeOver(CPrimitiveDataVector& other);
    void Append(CPrimitiveData* primitive) { primitives_.push_back(primitive); }
    void DeleteAll();

    std::vector<CPrimitiveData*>& Primitives() { return primitives_; }
    const std::vector<CPrimitiveData*>& Primitives() const { return primitives_; }
    bool IsEmpty() const { return primitives_.empty(); }
    int GetCount() const { return static_cast<int>(primitives_.size()); }
    BYTE GetEventType() const { return eventType_; }
    void SetEventType(BYTE type) { eventType_ = type; }
    WORD GetBlockNumber() const { return blockNumber_; }
    void SetBlockNumber(WORD number) { blockNumber_ = number; }

private:
    std::vector<CPrimitiveData*> primitives_;
    BYTE eventType_ = 0;
    WORD blockNumber_ = 0;
    int treeItem_ = 0;
};
