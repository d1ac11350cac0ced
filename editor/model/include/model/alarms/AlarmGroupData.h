// CAlarmGroupData: one alarm class, a named set of attributes that alarms
// share (acknowledgement, logging, printing, colours, default link page).
// CAlarmGroupVector: the project's classes, stored as the class table of the
// alarm extension record.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "model/chunks/ChunkVector.h"
#include "model/chunks/DataChunk.h"
#include "model/alarms/AlarmRecords.h"
#include "sDISPLAYREC.h"
#include "pavimomodel_export.h"

namespace model {
class PavimoDocServices;
}

class PAVIMOMODEL_EXPORT CAlarmGroupData : public CDataChunk {
    DECLARE_DYNCREATE(CAlarmGroupData)

public:
    CAlarmGroupData() : CAlarmGroupData(std::string()) {}
    explicit CAlarmGroupData(const std::string& name);
    explicit CAlarmGroupData(const sALARMCLASS& record) { LoadFromRecord(record); }
    explicit CAlarmGroupData(const sALARMREC16& record) { LoadFromRecord16(record); }
    ~CAlarmGroupData() override = default;

    void LoadFromRecord(const sALARMCLASS& record);
    void LoadFromRecord16(const sALARMREC16& record);
    // Copies the attributes; the name stays.
    void Assign(const CAlarmGroupData& other);
    void StoreToRecord(sALARMCLASS& record) const;

    std::string GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const sALARMCLASS& GetImage() const { return image_; }
    sALARMCLASS& GetImage() { return image_; }
    WORD GetClassNumber() const { return image_.number; }
    void SetClassNumber(WORD number) { image_.number = number; }
    BYTE GetStoredColourMode() const { return colourMode_; }

    bool RequiresAck() const { return (image_.attributes & 0x40) != 0; }
    bool IsEventOnly() const { return (image_.flags & 0x0800) != 0; }

    LONG GetTextColor() const;
    LONG GetBackColor() const;
    LONG GetAckTextColor() const;
    LONG GetAckBackColor() const;
    int SetTextColor(LONG colour);
    int SetBackColor(LONG colour);
    int SetAckTextColor(LONG colour);
    int SetAckBackColor(LONG colour);

    static BYTE GetColourMode(const sDISPLAYREC& record);
    void Normalize();
    virtual BOOL AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& newRecord, int flag);

private:
    // The four colour indexes, back to back from offset 46 of the record.
    BYTE* Colours() { return reinterpret_cast<BYTE*>(&image_) + offsetof(sALARMCLASS, textColour); }
    const BYTE* Colours() const { return reinterpret_cast<const BYTE*>(&image_) + offsetof(sALARMCLASS, textColour); }
    LONG ColourAt(int slot) const;
    int SetColourAt(int slot, LONG colour);

    sALARMCLASS image_{};
    std::string name_;
    BYTE colourMode_ = 0;
};

class PAVIMOMODEL_EXPORT CAlarmGroupVector : public chunk_vector<CAlarmGroupData> {
public:
    CAlarmGroupVector() = default;
    CAlarmGroupVector(const CAlarmGroupVector&) = delete;
    CAlarmGroupVector& operator=(const CAlarmGroupVector&) = delete;
    virtual ~CAlarmGroupVector() { DeleteAll(); }

    void DeleteAll();
    // The extension record's bytes; an empty span is no record. Classes from
    // a table that does not hold its count of records are not made.
    int LoadFromExtension(std::span<BYTE> extension);
    // Frees the old class table and writes a new one; false when no memory.
    bool StoreToExtension(std::span<BYTE> extension) const;
    // Frees the class table that an extension record points to.
    static void FreeClassTable(std::span<BYTE> extension);

    CAlarmGroupData* FindByNumber(int number) const;
    CAlarmGroupData* FindByName(const std::string& name) const;
    CAlarmGroupData* FindOrCreate(const sALARMREC16& record);
    std::string GetNamesText() const;
    virtual BOOL AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& newRecord, int flag);
};
