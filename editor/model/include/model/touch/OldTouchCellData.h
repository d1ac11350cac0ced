// COldTouchCellData: the generic command button: a touch key that acts as
// an ASCII key or a panel function key or starts a key macro, optionally
// with a lamp on a controller reference that doubles its states to four.
// A button that starts a macro owns it in the key-macro list of its page,
// under a key code of its own; the macro travels with the button through
// the clipboard. Keys of projects of the previous generation become such
// buttons.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"
#include "sBITMAPTABLE.h"
#include "sOLDTOUCHREC.h"
#include "pavimomodel_export.h"

namespace model {
class TagChangeRecord;
}
class CMacroKeyData;
class CTagVector;
class CMacroKeyDataVector;

// While one lives, generic buttons read from an archive that know no
// key-macro list yet file their macros in the given list: the list of the
// page they are pasted or dropped on. Scopes nest.
class PAVIMOMODEL_EXPORT CArchiveKeyListScope {
public:
    explicit CArchiveKeyListScope(CMacroKeyDataVector* list);
    ~CArchiveKeyListScope();
    CArchiveKeyListScope(const CArchiveKeyListScope&) = delete;
    CArchiveKeyListScope& operator=(const CArchiveKeyListScope&) = delete;
    // The list of the innermost scope; null outside every scope.
    static CMacroKeyDataVector* Current();

private:
    CMacroKeyDataVector* previous_;
};

class PAVIMOMODEL_EXPORT COldTouchCellData : public CTouchCellData {
    DECLARE_SERIAL(COldTouchCellData)

public:
    static constexpr SHORT kVersion = 0x0102;
    static constexpr WORD kMacroPartMark = 152;

    COldTouchCellData();
    COldTouchCellData(const COldTouchCellData& other);
    ~COldTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sOLDTOUCHREC& GetButtonRecord() { return record_; }
    const sOLDTOUCHREC& GetButtonRecord() const { return record_; }
    int GetTouchOrder() const override { return record_.light ? 2 : 1; }
    DWORD GetPlacementFlags() const override { return record_.touch.style == 8 ? 512 : 2; }
    DWORD GetOverlapMask() const override { return record_.touch.style == 8 ? 4095 : 713; }

    // The key-macro list of the page that owns the button's macro.
    void SetOwningKeyList(CMacroKeyDataVector* list) { keyList_ = list; }
    CMacroKeyDataVector* GetOwningKeyList() const { return keyList_; }

    void SetDefaults() override;
    void InitButtonRecord(sOLDTOUCHREC& record);
    void CopyFrom(const CTouchCellData& other) override;
    // The common part, then the button's fields and per-state blocks, each
    // duplicated.
    void CopyCommonFromRecord(const sTOUCHREC& source) override;
    void CopyRecordOut(sTOUCHREC& target) const override;
    static void FreeRecord(sOLDTOUCHREC& record);
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void Serialize(CArchive& ar) override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    bool IsSameAs(const CTouchCellData& other) const override;
    // The key macro's value; 0 without one.
    LONG GetAttribute() const override;

    int GetStateCount() const override { return record_.light ? 4 : 2; }
    int GetShownStateCount() const override;
    void GetStateNames(std::vector<std::string>& names) const;
    std::string GetPictureName(int state) const override;
    void SetPictureName(int state, const std::string& name) override;
    std::string GetAltPictureName(int state) const;
    void SetAltPictureName(int state, const std::string& name);
    std::string GetStateText(int state) const;
    void SetStateText(int state, const std::string& text);
    // Stores a copy of the handle in place of the stored one.
    void SetStateDib(int state, HGLOBAL dib);
    HGLOBAL GetStateDibHandle(int state) const;
    // Each state whose alternative picture name is in the bitmap table
    // takes a copy of that bitmap and the name as its picture name.
    void ResolveStateBitmapsByAltName(const sBITMAPTABLE& table);

    // The key macro: none unless the action starts one.
    CMacroKeyData* GetKeyMacro() override;
    WORD GetStartedKeyMacroCode() const override;
    // Makes the button start a copy of the macro under a key code of its
    // own; with no free code (string 10454) the button keeps its action and
    // key code.
    void SetKeyMacro(const CMacroKeyData* macro);
    // The text of the key code for display.
    std::string GetKeyName() const;

    // Makes the button from a key of a page of the previous generation:
    // `areas` the page's old touch-area table, `table` the project's bitmap
    // table, `project` the image whose texts the key names.
    void ImportOldKey(const sOLDKEYENTRY& key, std::span<const sOLDTOUCHAREA> areas, const sBITMAPTABLE* table,
                      sPROJECT* project);

    // Reads the macro part of an archive of the older form.
    void ReadOldKeyMacro(CArchive& ar);
    void SerializeKeyMacro(CArchive& ar);

    CRefField& GetReference() { return reference_; }
    void CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes, const std::string& pageText);
    void CollectFieldRefs(std::vector<CRefField*>& references);
    const uPLCADR* GetRefAddress(int index) const { return index == 0 ? &record_.lamp.address : nullptr; }
    void SwapAddressDirection();
    // Tag binding of the lamp: by its tag name in the given list, or by the
    // tag database's name for its address in the document's list.
    void RegisterTags(CTagVector& tags);
    void RebindTagsByAddress();
    // The plug-in's check of the reference's address, then the embedded
    // reference's; after a change of the controller setup, their revalidation.
    void ValidateAddresses(int flag);
    void ValidateOnPlcSetupChange();

protected:
    BYTE KindCode() const override { return model::kTouchGenericButton; }

private:
    // Files a macro read from an archive under the page's next free key
    // code; with none it is dropped and the key code becomes 0.
    void AdoptMacro(std::unique_ptr<CMacroKeyData> macro);
    void SerializeTexts(CArchive& ar, std::size_t arrayOffset);

    sOLDTOUCHREC record_{};
    CRefField reference_{&record_.lamp};
    CMacroKeyDataVector* keyList_ = nullptr;
    int constructed_ = 1;
};
