// The page objects of data fields. A field object draws a stand-in for the
// controller value it shows (sample digits, a bar, a hatched area, the date
// or time pattern, the first picture of an animation) in the panel's font
// and colours, and opens the field sheet on a working copy of its chunk.
#pragma once

#include <string>

#include "pavimofieldobjects_export.h"
#include "kernel/objects/PavOb.h"
#include "win32/types.h"

class CFieldRec;

// Tool commands of the field kinds (also their GetKind and name strings).
inline constexpr UINT kNumericFieldTool = 32780;
inline constexpr UINT kBargraphFieldTool = 32781;
inline constexpr UINT kAttributeFieldTool = 32783;
inline constexpr UINT kDynGraphFieldTool = 32802;
inline constexpr UINT kDateFieldTool = 32846;
inline constexpr UINT kTimeFieldTool = 32850;

class PAVIMOFIELDOBJECTS_EXPORT CFieldOb : public CPavOb {
public:
    explicit CFieldOb(CObDataChunk* chunk = nullptr);

    model::Size GetDefaultSize() const override;
    void AttachData(CObDataChunk* chunk) override;
    // A new field stays on the page only after its sheet was confirmed.
    BOOL InitNew(CPageViewBase* view) override;
    BOOL CanApplyCommand(UINT command) const override;

    // Hatched strips with a column of dots at both sides: the mark of a
    // field whose contents come from the controller at run time.
    void DrawEdgeMarks(CDC* dc, const model::Rect* target) const;

    CFieldRec* GetField() const;
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

protected:
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldNumericOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    UINT GetKind() const override { return kNumericFieldTool; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // One row in the panel font; the TrueType size otherwise.
    void RectFromData() override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    void GetDescription(CString& text) const override;

    const std::string& GetSampleText() const { return m_sample; }
    char GetDisplayChar() const { return m_displayChar; }
    void BuildSampleText();

private:
    void DrawScaledText(CDC* dc, const model::Rect& target, UINT textOption);

    std::string m_sample;
    char m_displayChar = '9';
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldBargraphOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    UINT GetKind() const override { return kBargraphFieldTool; }
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    void GetDescription(CString& text) const override;
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldAttributeOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    UINT GetKind() const override { return kAttributeFieldTool; }
    model::Size GetDefaultSize() const override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    void GetDescription(CString& text) const override;
};

// Date and time fields draw the pattern of the project's clock format.
class PAVIMOFIELDOBJECTS_EXPORT CFieldClockOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // 8 x 1 cells in the panel font; the TrueType size otherwise.
    void RectFromData() override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    // The pattern the field shows in the current project.
    virtual std::string GetPattern() const = 0;

private:
    void DrawTrueTypeText(CDC* dc, const model::Rect& target, UINT textOption);
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldDateOb : public CFieldClockOb {
public:
    using CFieldClockOb::CFieldClockOb;
    UINT GetKind() const override { return kDateFieldTool; }
    std::string GetPattern() const override;
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldTimeOb : public CFieldClockOb {
public:
    using CFieldClockOb::CFieldClockOb;
    UINT GetKind() const override { return kTimeFieldTool; }
    std::string GetPattern() const override;
};

// Registers the field kinds' page objects with the kind table.
PAVIMOFIELDOBJECTS_EXPORT void RegisterFieldObjectClasses();
