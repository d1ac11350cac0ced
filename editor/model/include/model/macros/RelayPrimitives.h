// The commands on controller bits.
//
// Toggle relay: opcode 121, length 115: field record, then two int16 words
// carried unchanged (0 when created) at parameter offsets 111 and 113.
// Generic toggle relay: opcode 176, length 222: source and target field
// records. Set toggle key: opcode 96, length 123: field record, the toggle
// number (1-based among the system page's toggle keys) at 111, the state
// (2) at 113 and 8 reserved zero bytes.
#pragma once

#include <array>

#include "model/macros/FieldCommandRecord.h"
#include "pavimomodel_export.h"

// Models commands that act on controller bits, each built around one or two field records.
// FieldRecords exposes those records to the common base as a span, and TagUsageCode tells it the
// kind of use, so shared code needs no knowledge of the concrete class. Loading fills the members
// and storing writes them back with the words that follow the field record.
class PAVIMOMODEL_EXPORT CPrimitiveToggleRelay : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveToggleRelay)

public:
    CPrimitiveToggleRelay();
    void CopyFrom(const CPrimitiveData& source) override;
    // Resets the field record only; carried_ keeps its values.
    void SetDefaults() override { model::fieldcmd::ApplyCommonDefaults(record_); }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

    const tagFIELDREC& GetFieldRecord() const { return record_; }

protected:
    // A view of the member, not a copy: writes through the span change this command, and the span
    // must not outlive it.
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageRelay; }

private:
    tagFIELDREC record_{};
    // Kept only so that loading and storing returns the same words: 111 + 2 + 2 gives the length
    // of 115.
    std::array<SHORT, 2> carried_{};
};

class PAVIMOMODEL_EXPORT CPrimitiveGenericToggleRelay : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveGenericToggleRelay)

public:
    CPrimitiveGenericToggleRelay();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

    const tagFIELDREC& GetSource() const { return records_[0]; }
    const tagFIELDREC& GetTarget() const { return records_[1]; }

protected:
    std::span<tagFIELDREC> FieldRecords() override { return records_; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageGenericRelay; }

private:
    // Source first, target second, the order of the stored record; 2 * 111 bytes give the length
    // of 222.
    std::array<tagFIELDREC, 2> records_{};
};

class PAVIMOMODEL_EXPORT CPrimitiveSetToggleKey : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveSetToggleKey)

public:
    CPrimitiveSetToggleKey();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { model::fieldcmd::ApplyCommonDefaults(record_); }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL IsAllowedIn(int context, int eventType) const override;
    // The base returns 0 for other kinds, so a nonzero number marks a set-toggle-key action that
    // has been numbered.
    int GetToggleKeyNumber() const override { return toggle_; }
    // Reached through the base interface when the action joins a macro, which accepts at most one
    // of this kind.
    void NumberToggleKey(int number) override;

    const tagFIELDREC& GetFieldRecord() const { return record_; }
    SHORT GetState() const { return state_; }

protected:
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageRelay; }

private:
    tagFIELDREC record_{};
    // Follows the 111 record bytes; with state_ and the reserved bytes the length is 111 + 2 + 2 +
    // 8 = 123.
    SHORT toggle_ = 0;
    SHORT state_ = 0;
};
