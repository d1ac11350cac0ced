// CMeterInstrumentData: a gauge that shows one value, from a controller
// reference or a panel variable, as a needle on a circular scale with
// ticks, labels, coloured arcs, captions and an optional background
// picture. The scaled range the panel draws follows from the displayed
// range and the factors Y = A1 / A2 * X + B.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"
#include "sMETERREC.h"
#include "pavimomodel_export.h"

namespace model {
class TagChangeRecord;
}
class CPageData;
class CTagVector;

class PAVIMOMODEL_EXPORT CMeterInstrumentData : public CTouchCellData {
    DECLARE_SERIAL(CMeterInstrumentData)

public:
    CMeterInstrumentData();
    CMeterInstrumentData(const CMeterInstrumentData& other);
    explicit CMeterInstrumentData(const sMETERREC& record);
    ~CMeterInstrumentData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sMETERREC& GetMeterRecord() { return record_; }
    const sMETERREC& GetMeterRecord() const { return record_; }
    // Meters are bit 4 of the panel's capability flags.
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    bool IsSameAs(const CTouchCellData&) const override { return false; }
    bool HasLanguageVariants() const override { return true; }
    int GetStateCount() const override { return 1; }
    int GetBitmapCount() const override { return GetStateDib(0) ? 1 : 0; }
    std::string GetPictureName(int state) const override;
    void SetPictureName(int state, const std::string& name) override;
    std::string GetAltPictureName(int state) const;
    void SetAltPictureName(int state, const std::string& name);

    void InitRecord(sMETERREC& record);
    // Takes the meter's fields from 291 on, blocks duplicated; while an
    // older project is converted, its angles are turned into the current
    // form.
    void CopyFromRecord(const sMETERREC& source);
    void CopyRecordOut(sTOUCHREC& target) const override;
    static void FreeRecord(sMETERREC& record);
    void CopyFrom(const CTouchCellData& other) override;
    void SetDefaults() override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void PrepareForStore() override;
    void Serialize(CArchive& ar) override;
    // The languages of the title (caption 0) follow the project's; the text tools take
    // and put one language's text of it unchanged.
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    std::string GetTextForExport(int language) const;
    std::string SetTextFromImport(int language, const std::string& text);

    // The scaled range into 303 and 307; a zero A1 becomes the pair 1/1.
    void ComputeScaledRange();
    bool UsesColourIndex(int index) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;

    bool UsesVariable() const { return record_.valueSource == METER_SOURCE_VARIABLE; }
    std::string GetVariableName() const { return HeapText(record_.variableName); }
    void SetVariableName(const std::string& name);
    std::string GetCaption(int index) const;
    void SetCaption(int index, const std::string& text);
    // The panel variable's use follows the meter into and out of the
    // document.
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    BOOL ReplaceInDocument(model::PavimoDocServices* document, const CMeterInstrumentData& previous);
    // Whether one more meter fits on the page: the meters among `objects`
    // (accepted before this one in a paste) and on the page stay below the
    // panel model's limit; else 0, with message 10128 when asked.
    BOOL CanPlace(const std::vector<CObDataChunk*>& objects, const CPageData* page, bool showMessage) const;

    CRefField& GetReference() { return reference_; }
    void CollectFieldRefs(std::vector<CRefField*>& references) { references.push_back(&reference_); }
    void CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes, const std::string& pageText);
    const uPLCADR* GetRefAddress(int index) const { return index == 0 ? &record_.value.address : nullptr; }
    void SwapAddressDirection();
    // Tag binding of the controller value: by its tag name in the given list, or by the
    // tag database's name for its address in the document's list.
    void RegisterTags(CTagVector& tags);
    void RebindTagsByAddress();
    // The plug-in's check of the reference's address, then the embedded
    // reference's; after a change of the controller setup, their revalidation.
    void ValidateAddresses(int flag);
    void ValidateOnPlcSetupChange();

protected:
    BYTE KindCode() const override { return model::kTouchMeter; }

private:
    void ConvertOldAngles();

    sMETERREC record_{};
    CRefField reference_{&record_.value};
};
