// The recipe grid: one row per recipe item and one column per parameter
// set, every accepted value normalised by the item's controller driver.
#pragma once

#include <string>

#include "pavimoalarmgrids_export.h"
#include "controls/CDropEdit.h"
#include "grid/CGXGridView.h"

class CRecipeGridDoc;
class CRecipeData;

class PAVIMOALARMGRIDS_EXPORT CRecipeGridView : public CGXGridView, public ICharInsertTarget {
    DECLARE_DYNCREATE(CRecipeGridView)

public:
    // Menu commands of the description column.
    static constexpr UINT kSetRecipeName = 2;
    static constexpr UINT kDisableRecipeName = 3;

    CRecipeGridDoc* GetRecipeDoc() const;
    CRecipeData* GetRecipe() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Column count, headers and the description column.
    void LayoutGrid();

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) override;

    // The text a value cell keeps for what was typed (Algorithms of the
    // end of editing): numbers in the driver's form, ASCII cut to the
    // field's width, message numbers in decimal.
    std::string NormaliseText(ROWCOL row, ROWCOL col, const std::string& text) const;
    // Pastes text at the current cell and normalises every cell it filled.
    BOOL PasteText(const CString& text);
    void OnEditPaste();
    void OnEditCut();
    // The one entry of the description menu of a row and whether it is
    // greyed.
    UINT RecipeNameCommand(ROWCOL row, bool& grayed) const;
    void ApplyRecipeNameCommand(ROWCOL row, UINT command);

    void InsertCharacters(const std::string& text) override;
    void OnSpecialCharacters();
    DECLARE_MESSAGE_MAP()

private:
    void normaliseRange(const CGXRange& range);
    bool m_bLaidOut = false;
};
