// The touch objects of one panel page: older touch cells with their keys and
// attributes, or objects with their type, font, style, references, labels in
// every selected language, bitmaps, key macro and, for meters and trend
// windows, every property of the instrument.
#pragma once

#include "reporttables_export.h"
#include "afx/CString.h"
#include "reportlayout/CRpTable.h"
#include "win32ui/gdi.h"

class CTouchDesc;

// "Face, 15pt, bold, italic" for a font; "Not specified" without a face.
// The size in points is on an output device of `dpi` dots per inch.
REPORTTABLES_EXPORT CString DescribeFont(const LOGFONT* font, int dpi);

class REPORTTABLES_EXPORT CTableTouchCellsList : public CRpTable {
    DECLARE_SERIAL(CTableTouchCellsList)

public:
    static constexpr int kKind = 22;
    CTableTouchCellsList();
    void SetPage(int page) { m_nPage = page; }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void FillNoPage();

    void ListTouches(CProject* project);
    void ListObjects(CProject* project);
    void AddLabels(CProject* project, CTouchDesc* object);
    void AddCustomBitmaps(CProject* project, CTouchDesc* object);
    void AddKeyMacro(CProject* project, CTouchDesc* object);
    void AddMeterDetails(CProject* project, CTouchDesc* object);
    void AddTrendDetails(CProject* project, CTouchDesc* object, int firstRow);

    // The device resolution the font sizes are given for; the screen's by default.
    void SetFontDpi(int dpi) { m_nFontDpi = dpi; }

private:
    void listObject(CProject& project, CTouchDesc& object, int index, int number);
    void addTypeRows(CProject& project, CTouchDesc& object, int firstRow);
    void addSwitchRows(CProject& project, CTouchDesc& object);
    void addTextBoxRows(CProject& project, CTouchDesc& object, int first);
    void addTimeBoxRows(CTouchDesc& object);
    void keepTogether(int first);
    // A label in column 2 with its value in column 3; the row.
    int labelRow(UINT label, const CString& value, bool indented = false);
    int headingRow(UINT label, int row = -1);
    // A text of the project's text table in column 3 once per selected
    // language, the first in `row`; the record's LOGFONT at `fontOffset`
    // (none when negative) unless the object uses the language fonts.
    void languageValue(CProject& project, const CTouchDesc& object, int row, const CString& text,
                       std::ptrdiff_t fontOffset);
    int fontDpi() const;

    int m_nPage = 0;
    int m_nFontDpi = 0;
};
