// CMacroKeyData: one key of a key-macro list with its four macros, one per
// key event (pressed, released, fast autorepeat, power up). Key codes: 1-32
// panel keys, 33-68 F1-F36, 97-101 further panel keys, 253 the power-up
// pseudo key, 0x200 + n touch (user) key n.
// Archive form: WORD version 0x0100, WORD key code, then the four macros.
#pragma once

#include <string>

#include "model/chunks/DataChunk.h"
#include "model/macros/PrimitiveDataVector.h"
#include "sKEYMACRO.h"
#include "pavimomodel_export.h"

class CPageData;
class CStringArray;

#define KEY_EVENT_PRESSED 2
#define KEY_EVENT_FAST_AUTOREPEAT 5
#define KEY_EVENT_RELEASED 6
#define KEY_EVENT_POWER_UP 8

#define KEY_CODE_POWER_UP 253
#define KEY_CODE_USER_BASE 0x200
#define KEY_CODE_NONE 0xFFFF
#define USER_KEY_LIMIT 254

namespace model {
// A touch (user) key: bit 0x200 set, and neither 0 nor 0xFFFF.
inline bool IsTouchKey(WORD code) { return code != 0 && code != KEY_CODE_NONE && (code & KEY_CODE_USER_BASE); }
}  // namespace model

class PAVIMOMODEL_EXPORT CMacroKeyData : public CDataChunk {
    DECLARE_SERIAL(CMacroKeyData)

public:
    explicit CMacroKeyData(WORD keyCode = 0);
    ~CMacroKeyData() override = default;

    void Serialize(CArchive& ar) override;

    virtual void OnPageDeleted(int pageNumber);
    virtual void OnPageInserted(int pageNumber);
    virtual int OnObjectDeleted(DWORD objectId);
    virtual int OnTrendBufferDeleted(LONG bufferId);
    virtual void OnReportDeleted(int reportNumber);
    virtual void OnFieldDeleted(int fieldNumber);
    virtual void OnFieldInserted(int fieldNumber);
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

    CMacroKeyData* Clone() const;
    void CopyFrom(const CMacroKeyData& other);
    // The macro of event type 2, 6, 5 or 8; null for any other type.
    CPrimitiveDataVector* GetPrimitiveList(int eventType);
    const CPrimitiveDataVector* GetPrimitiveList(int eventType) const;
    // Takes over the given macro's primitives (not copies) and header into
    // the macro of that event type; the given macro is left empty.
    void SetPrimitiveList(int eventType, CPrimitiveDataVector& macro);
    std::string GetKeyName() const;
    void GetDescriptions(CStringArray& descriptions) const;
    void CollectByOpcode(std::vector<CPrimitiveData*>& list, SHORT opcode) const;
    void GetMaxToggleKeyNumber(int& number) const;
    void RemoveNotAllowed(int context, int eventType);

    // The packed key record: the next block number after the blocks stored,
    // or 0 when a macro cannot be stored (too large for its block, or out of
    // memory); the blocks stored so far are then freed again.
    int StoreToPacked(sKEYMACROKEY& record, int nextBlock);
    // Loads the macros of a packed key record and applies the validity rule
    // of touch keys. False when a macro block is damaged.
    bool LoadFromPacked(const sKEYMACROKEY* record, const CPageData* page, BOOL touchKeyList);

    WORD GetKeyCode() const { return keyCode_; }
    void SetKeyCode(WORD code) { keyCode_ = code; }
    bool IsTouchKey() const { return model::IsTouchKey(keyCode_); }

private:
    WORD keyCode_;
    CPrimitiveDataVector pressed_, released_, autorepeat_, powerUp_;
    // The macros in member order: pressed, released, fast autorepeat, power up.
    CPrimitiveDataVector* macros_[4] = {&pressed_, &released_, &autorepeat_, &powerUp_};
};

// Project-tree images of key-macro nodes.
PAVIMOMODEL_EXPORT int GetEventTypeImage(int eventType);
PAVIMOMODEL_EXPORT int GetImageEventType(int image);
PAVIMOMODEL_EXPORT int GetKeyImage(WORD keyCode);
PAVIMOMODEL_EXPORT int GetNodeImage(int nodeImage);
