// CTrendBufferData: the definition of one data log the panel keeps: what it
// samples and when, when it stops and is cleared, its size and scaling. It
// reuses the touch record and the load and store machinery of page objects
// but never shows on a page. Five references follow their slots of the
// record (sampled, second, clear, stop, event); a sixth is kept unbound.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"
#include "sTRENDBUFREC.h"
#include "pavimomodel_export.h"

namespace model {
class TagChangeRecord;
}
class CPageVector;
class CTagVector;

class PAVIMOMODEL_EXPORT CTrendBufferData : public CTouchCellData {
    DECLARE_SERIAL(CTrendBufferData)

public:
    // Validation codes; 0 is a valid buffer.
    enum ValidationCode {
        kValid = 0,
        kNoEventReference = 1,
        kNoStopReference = 4,
        kNoStopVariable = 5,
        kNoClearReference = 6,
        kNoClearVariable = 7,
        kNoSampledReference = 8,
        kNoName = 9,
        kNoEventVariable = 12,
        kZeroDivisor = 13,
        kBadPeriod = 14,
    };
    // Cyclic periods run from kLowestPeriod to below kFirstInvalidPeriod.
    static constexpr int kLowestPeriod = 1;
    static constexpr int kFirstInvalidPeriod = 9999;

    CTrendBufferData();
    CTrendBufferData(const CTrendBufferData& other);
    explicit CTrendBufferData(const sTRENDBUFREC& record);
    ~CTrendBufferData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sTRENDBUFREC& GetBufferRecord() { return record_; }
    const sTRENDBUFREC& GetBufferRecord() const { return record_; }
    UINT GetRecordSize() const override { return TRENDBUFREC_SIZE; }
    // Trends are bit 3 of the panel's capability flags.
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    bool IsSameAs(const CTouchCellData&) const override { return false; }

    void InitRecord(sTRENDBUFREC& record);
    // Takes everything from offset 289 on (the own common part stays), each
    // text duplicated; references whose address is all zero get the
    // touch-variable defaults.
    void CopyFromRecord(const sTRENDBUFREC& source);
    // The target must own no blocks: the name goes to 260 and 289, every
    // text is duplicated, the page and the int32 at 1007 go to the common
    // part's words 272 and 274.
    void CopyRecordOut(sTOUCHREC& target) const override;
    // Releases the texts a record owns.
    static void FreeRecord(sTRENDBUFREC& record);
    void CopyFrom(const CTouchCellData& other) override;
    void SetDefaults() override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void Serialize(CArchive& ar) override;

    std::string GetName() const { return HeapText(record_.name); }
    void SetName(const std::string& name);
    LONG GetId() const { return record_.id; }
    void SetId(LONG id) { record_.id = id; }
    WORD GetFlags() const { return record_.flags; }
    int GetSamplingMode() const { return record_.flags & TRENDBUF_MODE_MASK; }
    void SetSamplingMode(int mode);
    // The mode given already shifted (0, 16, 32, 48).
    void SetClearMode(int mode);
    // The mask when set, else 0.
    WORD SetFlag(WORD mask, bool on);
    void SetImageIndex(int tableKey, int index);
    LONG GetPage() const { return record_.page; }
    void SetPage(LONG page) { record_.page = page; }
    void SetPeriod(WORD period) { record_.period = period; }
    void SetScaling(LONG a1, LONG a2, LONG b);
    void SetSamples(LONG samples) { record_.samples = samples; }
    // A text of the record by its offset (offsetof(sTRENDBUFREC, ...)).
    void SetVariableName(std::size_t slot, const std::string& name);
    std::string GetVariableName(std::size_t slot) const;
    // The controller references the pages edit.
    enum ReferenceSlot { kSampledRef = 0, kClearRef = 2, kStopRef = 3, kEventRef = 4 };
    CRefField& GetReference(ReferenceSlot slot) { return references_[slot]; }

    int Validate();
    // Bytes the buffer takes in the panel: 4 per sample for a panel
    // variable, else the sampled controller value's size.
    unsigned long long GetMemoryUse();

    // References the flags make active, in the order sampled, second, stop,
    // clear, event.
    std::vector<CRefField*> ActiveReferences();
    void CollectFieldRefs(std::vector<CRefField*>& references);
    void CollectBufferTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes);
    void SwapAddressDirection();
    // Tag binding of the active references: by its tag name in the given list, or by the
    // tag database's name for its address in the document's list.
    void RegisterTags(CTagVector& tags);
    void RebindTagsByAddress();
    // The plug-in checks of all six references, in the order clear, second,
    // stop, sampled, event, sixth.
    void ValidateAddresses(int flag);
    void ValidateOnPlcSetupChange();
    // Address parts in the order clear, second, stop, sampled, event, sixth.
    const uPLCADR* GetRefAddress(int index) const;
    // Bit 0 sampled, 1 second, 2 stop, 3 clear, 4 and 5 together event.
    void SetTagIndex(SHORT value, int mask);

    // The curves of the trend windows of the pages that name this buffer.
    void TakeNameFromCurves(const CPageVector& pages);
    void RenameCurves(const CPageVector& pages);
    // A page buffer is usable on a page unless a trend window of another
    // page draws it.
    BOOL IsUsableOnPage(const CPageVector& pages, int page) const;
    // A trend window of a page numbered other than `pageNumber` draws this buffer.
    bool IsUsedOnPageOtherThan(const CPageVector& pages, int pageNumber) const;
    // Some curve draws this buffer; `outPage` the 0-based slot of its page,
    // -1 when more than one curve does.
    bool FindUsingWindow(const CPageVector& pages, int* outPage) const;

protected:
    BYTE KindCode() const override { return model::kTouchTrendBuffer; }

private:
    void BindReferences();
    void ResetEmptyReferences();
    std::array<tagFIELDREC*, 5> BoundSlots();

    sTRENDBUFREC record_{};
    std::array<CRefField, 6> references_;
};
