// The data fields of one panel page: for each its number, position and size,
// kind, controller address, display format and access, and as far as the
// field has them its scaling, limits, decimals, selected fields, message
// texts in every selected language and the pictures of a dynamic graph.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class CVariableDesc;

class REPORTTABLES_EXPORT CTableVariableList : public CRpTable {
    DECLARE_SERIAL(CTableVariableList)

public:
    static constexpr int kKind = 23;
    CTableVariableList();
    CTableVariableList& SetPage(int page) {
        m_nPage = page;
        return *this;
    }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void FillPlaceholder();

    int m_nInitialRows = 0;
    BYTE m_bNoFields = 1;

private:
    void writeField(CProject& project, int index);
    void writeControllerField(CProject& project, const CVariableDesc& field, int index, int first);
    void writeNumericFacts(const CVariableDesc& field, bool selector);
    void writeSelectorList(const CVariableDesc& field, bool fromZero);
    void writeDataFormat(const CVariableDesc& field);
    void writeMessages(CProject& project, const CVariableDesc& field, int index, bool selector);
    void writeMessageHeading(CProject& project, int language);
    void writeMessage(CProject& project, const CVariableDesc& field, int row, int language, const CString& text);
    void writeDynamicGraph(CProject& project, const CVariableDesc& field, int first);

    int m_nPage = 0;
    CProject* m_pProject = nullptr;
};
