// Send command: the panel sends a command string to the controller through
// one controller location. Record: opcode 74, length 115: field record
// (its width holds the string's length in bytes), then the DWORD index of
// the string in the project's string folder at parameter offset 111 (0 for
// an empty string). The stored record holds one reference to the string;
// the command keeps the text in the escaped notation of macro texts.
#pragma once

#include "model/macros/FieldCommandRecord.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitiveSendCommand : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveSendCommand)

public:
    CPrimitiveSendCommand();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { model::fieldcmd::ApplyCommonDefaults(record_); }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL IsAllowedIn(int context, int eventType) const override;
    bool GetArchiveText(std::string& text) const override;
    void SetArchiveText(const std::string& text) override { text_ = text; }

    const tagFIELDREC& GetFieldRecord() const { return record_; }
    const std::string& GetCommandText() const { return text_; }
    void SetCommandText(const std::string& text) { text_ = text; }
    DWORD GetStringIndex() const { return stringIndex_; }

protected:
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageWrite; }

private:
    tagFIELDREC record_{};
    // Written when the command is stored.
    mutable DWORD stringIndex_ = 0;
    std::string text_;
};
