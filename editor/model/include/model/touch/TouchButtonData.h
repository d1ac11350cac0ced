// CTouchButtonData: what the six button kinds do alike on top of
// CTouchCellData. Each kind keeps its record inside the object; this layer
// works on the record's per-state tail (model/touch/TouchButtonTail.h):
// loading it from a record with owned blocks duplicated, writing it out,
// the archive form, the per-state accessors, the state counts and names.
// The kinds give their own fields through the Kind* hooks.
#pragma once

#include <string>
#include <vector>

#include "model/touch/TouchButtonTail.h"
#include "model/touch/TouchCellData.h"
#include "pavimomodel_export.h"

class CRefField;

class PAVIMOMODEL_EXPORT CTouchButtonData : public CTouchCellData {
public:
    ~CTouchButtonData() override;


    // Defaults of the common part and the kind's; the per-state arrays keep
    // their contents.
    void SetDefaults() override;
    // The common part, the kind's fields, then every state slot's text
    // (an empty one becomes none), picture names and picture.
    void CopyCommonFromRecord(const sTOUCHREC& source) override;
    void CopyFrom(const CTouchCellData& other) override;
    // The target must own no blocks yet: its entries are overwritten. The
    // pictures written are those of the state bitmaps, not the record's own.
    void CopyRecordOut(sTOUCHREC& target) const override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void Serialize(CArchive& ar) override;

    // Per-state accessors; a state outside the slots reads none and is not
    // stored (a raw block given for it is released).
    void SetPictureNameRaw(int state, VADDR name);
    VADDR GetPictureNameRaw(int state) const;
    std::string GetPictureName(int state) const override;
    void SetPictureName(int state, const std::string& name) override;
    void SetAltPictureNameRaw(int state, VADDR name);
    VADDR GetAltPictureNameRaw(int state) const;
    std::string GetAltPictureName(int state) const;
    void SetAltPictureName(int state, const std::string& name);
    void SetStateDibRaw(int state, HGLOBAL dib);
    // Stores a copy of the handle in place of the stored one.
    void SetStateDib(int state, HGLOBAL dib);
    HGLOBAL GetStateDibHandle(int state) const;
    // One state's text (normalized multi-language form); none for empty.
    std::string GetStateText(int state) const;
    void SetStateText(int state, const std::string& text);

    // Two-colour styles (0 and 3) need one picture unless the panel model
    // disables that saving.
    int GetShownStateCount() const override;
    // Appends one display name per state.
    virtual void GetStateNames(std::vector<std::string>& names) const;

    // Controller references: each operation takes the kind's references in
    // the kind's order, then (except CollectFieldRefs) the base's embedded
    // reference. Tag checks report each reference with the kind's usage
    // code at the object's cell position.
    void CollectTagChanges(model::RefTagContext& report, const std::string& pageText) override;
    void CollectFieldRefs(std::vector<CRefField*>& references) override;
    void ValidateAddresses(int flag) override;
    void ValidateOnPlcSetupChange() override;
    void RegisterTags(CTagVector& tags) override;
    void SwapAddressDirection() override;
    void RebindTagsByAddress() override;

protected:
    CTouchButtonData() = default;
    // Zeroes the record, then sets the defaults (construction paths).
    void InitRecord();
    const model::TouchTailLayout& Tail() const { return *model::GetTouchTailLayout(KindCode()); }
    int SlotCount() const { return Tail().slots; }
    // The number of entries an archive holds per array: the slots, or for a
    // kind with a state count, that count.
    virtual int ArchivedStateCount() const { return SlotCount(); }

    // Kind hooks (besides the kind code): the defaults of its fields, their
    // copy from a source record of the same kind, and its archive block (also
    // any data that follows the two reserved words).
    virtual void SetKindDefaults() {}
    virtual void CopyKindFields(const sTOUCHREC& source) = 0;
    virtual void SerializeKindBlock(CArchive& ar) = 0;
    virtual void SerializeAfterReserved(CArchive& ar) {}

    // The orders in which the reference operations take the references:
    // the tag checks', the address checks' (which may take slots past a
    // state count), and that of the others.
    enum class ReferenceOrder { kTagChecks, kAddressChecks, kOthers };
    virtual std::vector<CRefField*> References(ReferenceOrder order) { return {}; }
    // The usage code of the kind's references in the tag-change report.
    virtual int TagUsage() const { return 0; }
    // The page text that goes with the tag check of the reference at
    // `position` in the tag checks' order.
    virtual std::string TagCheckPageText(std::size_t position, const std::string& pageText) const {
        return pageText;
    }

private:
    VADDR Entry(UINT arrayOffset, int state) const;
    void ReplaceEntry(UINT arrayOffset, int state, VADDR value);
    bool IsSlot(int state) const { return state >= 0 && state < SlotCount(); }
    void SerializeTexts(CArchive& ar, UINT arrayOffset, int count);
    void SerializePictures(CArchive& ar, int count);
};
