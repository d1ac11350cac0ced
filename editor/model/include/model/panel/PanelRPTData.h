// CPanelRPTData: how the panel passes the programming link through to its
// controller, over its own port or a modem: the port settings, the modem
// commands and the strings with which the engineer's tool starts and stops
// the pass-through and asks for configuration mode. The chunk holds the
// texts in place; the image record names them in the string folder.
#pragma once

#include <string>

#include "model/chunks/DataChunk.h"
#include "sPASSTHROUGH.h"
#include "pavimomodel_export.h"

#define PANEL_RPT_SIGNATURE 0x50520054u

namespace model {
class CPanelFile;
}

class PAVIMOMODEL_EXPORT CPanelRPTData : public CSettingChunk {
    DECLARE_DYNCREATE(CPanelRPTData)

public:
    CPanelRPTData() { SetDefaults(); }
    CPanelRPTData(const CPanelRPTData& other);
    explicit CPanelRPTData(const sPASSTHROUGH& record) : record_(record) {}
    CPanelRPTData& operator=(const CPanelRPTData& other);
    ~CPanelRPTData() override = default;

    void CopyNumbers(const CDataChunk& other) override;
    virtual DWORD GetClassSignature() const { return PANEL_RPT_SIGNATURE; }
    void SetDefaults() override;

    void CopyRecordFrom(const sPASSTHROUGH& record) { record_ = record; }
    void CopyRecordTo(sPASSTHROUGH& record) const { record = record_; }
    sPASSTHROUGH* GetRecord() { return &record_; }
    BYTE GetMode() const { return record_.mode; }

    // The panel model sets nothing here; with reset the defaults come back.
    BOOL ReadModelDescription(const model::CPanelFile& file, int version, BOOL reset);
    BOOL ReadModelDescriptionFile(const std::string& fileName, int version, BOOL reset);

    BOOL LoadFromImage(sPROJECT& project, const sPASSTHROUGHIMAGE& record);
    // One reference of each text the record held is released and the
    // chunk's texts entered anew, so storing twice leaves the counts alone.
    BOOL StoreIntoImage(sPROJECT& project, sPASSTHROUGHIMAGE& record);
    // The record at its place in the project image.
    BOOL LoadFromImage(const sPROJECT& project) override;
    BOOL StoreIntoImage(sPROJECT& project) override;

    // The edit form of a command string shows a carriage return as "^M".
    static std::string ControlToCaret(const std::string& text);
    static std::string CaretToControl(const std::string& text);
    // The same conversions in place in a zero-terminated buffer of `size`
    // bytes; a text that would grow past the buffer is cut.
    static void ControlToCaret(char* buffer, std::size_t size);
    static void CaretToControl(char* buffer, std::size_t size);

private:
    sPASSTHROUGH record_{};
};
