// CTrendWndData: a trend window: a touch object that plots the contents of
// trend buffers as curves against an X axis of time, of samples or driven
// by the controller. It owns its curves and names the panel variables
// through which the panel exposes its X range and cursor and each curve's
// Y range and cursor; those names are counted in the document while the
// window is on a page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TrendCurveData.h"
#include "sTRENDWNDREC.h"
#include "pavimomodel_export.h"

class CPageData;
class CTrendBufferVector;

class PAVIMOMODEL_EXPORT CTrendWndData : public CTouchCellData {
    DECLARE_SERIAL(CTrendWndData)

public:
    CTrendWndData();
    CTrendWndData(const CTrendWndData& other);
    explicit CTrendWndData(const sTRENDWNDREC& record);
    ~CTrendWndData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sTRENDWNDREC& GetWindowRecord() { return record_; }
    const sTRENDWNDREC& GetWindowRecord() const { return record_; }
    // Trends are bit 3 of the panel's capability flags.
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    bool IsSameAs(const CTouchCellData&) const override { return false; }
    bool HasLanguageVariants() const override { return true; }
    int GetStateCount() const override { return 1; }
    std::string GetPictureName(int state) const override;
    void SetPictureName(int state, const std::string& name) override;

    void InitRecord(sTRENDWNDREC& record);
    // Takes the window from a record (the own common part stays) with a
    // curve per curve record of the source; the Y grid from the first.
    void CopyFromRecord(const sTRENDWNDREC& source);
    // The target must own no blocks: it gets copies and a new curve array.
    void CopyRecordOut(sTOUCHREC& target) const override;
    // Releases the texts, the picture and the curve array of a record.
    static void FreeRecord(sTRENDWNDREC& record);
    void CopyFrom(const CTouchCellData& other) override;
    void SetDefaults() override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void PrepareForStore() override;
    void Serialize(CArchive& ar) override;
    // The languages of the title follow the project's; the text tools take
    // and put one language's text of it unchanged.
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    std::string GetTextForExport(int language) const;
    std::string SetTextFromImport(int language, const std::string& text);

    // Curves.
    int GetCurveCount() const { return static_cast<int>(curves_.size()); }
    CTrendCurveData* GetCurve(int index) const;
    void AddCurve(std::unique_ptr<CTrendCurveData> curve);
    // Gives the curve's three names back to the document when `release`,
    // then deletes the curve.
    void ReleaseCurveVariable(int index, bool release);
    // The record's curve count follows the list.
    void RebuildCurveArray();

    // Panel variable names: the window's from "TW%d..." with the first
    // number free among the trend windows of the page, a curve's from the
    // window's prefixes and the first curve number free in the window.
    void AssignWindowVariableNames(const CPageData* page);
    void AssignCurveVariableNames(CTrendCurveData& curve) const;
    std::string GetXMinName() const { return HeapText(record_.xMinName); }
    std::string GetXMaxName() const { return HeapText(record_.xMaxName); }
    std::string GetXCurName() const { return HeapText(record_.xCursorName); }

    // X axis; every query is false for a window without curves.
    int GetAxisKind() const { return (record_.flags & TRENDWND_AXIS_MASK) >> TRENDWND_AXIS_SHIFT; }
    void SetAxisKind(int kind);
    bool IsTimeAxis() const { return !curves_.empty() && GetAxisKind() == TRENDWND_AXIS_TIME; }
    bool IsSamplesAxis() const { return !curves_.empty() && GetAxisKind() == TRENDWND_AXIS_SAMPLES; }
    bool IsPlcAxis() const { return !curves_.empty() && GetAxisKind() == TRENDWND_AXIS_PLC; }
    void SelectAxisKind(const CTrendBufferVector& buffers);
    bool AnyBufferNotCyclic(const CTrendBufferVector& buffers) const;
    bool AnyBufferSamplesOnPlc(const CTrendBufferVector& buffers) const;
    bool AllBuffersSampleOnPlc(const CTrendBufferVector& buffers) const;
    bool AllBuffersEventDriven(const CTrendBufferVector& buffers) const;
    bool HasDirection2Or3() const;

    // TRUE when every curve names a buffer of the list whose sampling suits
    // the X axis; else FALSE with the index of the first offending curve.
    // With the previous list the Y ranges follow a change between integer
    // and float buffers.
    BOOL CheckCurveBuffers(int& outIndex, const CTrendBufferVector& buffers, const CTrendBufferVector* previous);

    bool UsesColourIndex(int index) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // Refused (after a beep) when a curve draws a page buffer that a trend
    // window of another page draws; else the names are counted.
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    // Curves new in this state add their names, curves gone from the
    // previous state release theirs (compared by Y-maximum name).
    BOOL ReplaceInDocument(model::PavimoDocServices* document, const CTrendWndData& previous);
    // Whether the window fits on the page beside the trend windows among
    // `objects` and on the page: their curves and this window's within the
    // curve limit (else 10131), the windows below the window limit (else
    // 10129); the message only when asked.
    BOOL CanPlace(const std::vector<CObDataChunk*>& objects, const CPageData* page, bool showMessage) const;

    void CollectFieldRefs(std::vector<CRefField*>& references);
    const uPLCADR* GetRefAddress(int index) const;
    void SwapAddressDirection();

    LONG yGrid = 0;
    BYTE yGridMarks = 0;
    BYTE yGridColour = 0;

protected:
    BYTE KindCode() const override { return model::kTouchTrendWindow; }

private:
    void DeleteCurves();
    void SetNames(const std::string& xMin, const std::string& xMax, const std::string& xCur);
    // The names the window and its curves count in the document.
    std::vector<std::string> VariableNames() const;

    sTRENDWNDREC record_{};
    CRefField xMinRef_{&record_.xMin};
    CRefField xMaxRef_{&record_.xMax};
    std::vector<std::unique_ptr<CTrendCurveData>> curves_;
};
