// CTrendCurveData: one curve of a trend window: the trend buffer it draws
// (by id, with a copy of the buffer's name), its Y range (integers, or
// floats for buffers that sample float values), colour, size and drawing
// style, and the panel variables of its Y range and cursor.
#pragma once

#include <string>

#include "model/chunks/DataChunk.h"
#include "model/fields/RefField.h"
#include "model/touch/TrendCurveDraw.h"
#include "sTRENDWNDREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CTrendCurveData : public CDataChunk {
    DECLARE_SERIAL(CTrendCurveData)

public:
    CTrendCurveData();
    CTrendCurveData(const CTrendCurveData& other);
    explicit CTrendCurveData(const sTRENDCURVEREC& record);
    ~CTrendCurveData() override;

    sTRENDCURVEREC& GetCurveRecord() { return record_; }
    const sTRENDCURVEREC& GetCurveRecord() const { return record_; }
    std::string GetTypeName() const;
    // The colour at 18, 24, 98 or 163.
    bool UsesColour(int index) const;

    // Replaces the own texts by copies of the source's.
    void CopyFromRecord(const sTRENDCURVEREC& source);
    // The target must own no texts: it gets copies.
    void CopyRecordOut(sTRENDCURVEREC& target) const;
    void CopyFrom(const CTrendCurveData& other);
    void SetDefaults() override;
    // Releases the six texts of a curve record.
    static void FreeRecord(sTRENDCURVEREC& record);
    void Serialize(CArchive& ar) override;

    // The style byte: a drawing style of 8 or more and a size of 3 or more
    // read and store as 0; bit 7 set reads as drawing style 0.
    int GetDrawStyle() const;
    int GetSize() const;
    void SetDrawStyle(int style);
    void SetSize(int size);

    WORD GetBufferId() const { return record_.bufferId; }
    void SetBuffer(WORD id, const std::string& name);
    std::string GetBufferName() const;
    int GetDirection() const { return (record_.flags & TRENDCURVE_DIRECTION_MASK) >> TRENDCURVE_DIRECTION_SHIFT; }
    // Names of the Y-range and cursor variables.
    std::string GetYMinName() const;
    std::string GetYMaxName() const;
    std::string GetYCurName() const;
    void SetVariableNames(const std::string& yMin, const std::string& yCur, const std::string& yMax);

    // The invented series the editor draws for the curve; copied with it.
    CTrendCurveDraw& GetPreview() { return preview_; }
    const CTrendCurveDraw& GetPreview() const { return preview_; }

private:
    void ResetReferences();

    sTRENDCURVEREC record_{};
    CRefField yMinRef_{&record_.yMinRef};
    CRefField yMaxRef_{&record_.yMaxRef};
    CTrendCurveDraw preview_;
};
