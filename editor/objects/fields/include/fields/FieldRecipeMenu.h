// The recipe menu field: a list box on a panel page in which the operator
// picks a record of a recipe. The object draws it as the panel shows it: a
// frame, a row per text line, the first row highlighted; a TrueType menu
// shows the record names of the recipe the page edits.
#pragma once

#include <string>
#include <vector>

#include "pavimofieldobjects_export.h"
#include "fields/FieldOb.h"
#include "fields/FieldPps.h"

#include <memory>

class CFieldRecipeData;
class CPageData;
class CRecipeData;

inline constexpr UINT kRecipeMenuFieldTool = 32849;

#define IDD_RECIPE_MENU_GENERAL 3419
#define IDC_RECIPE_BLINK 1277
#define IDC_RECIPE_HIGHLIGHT 1278
#define IDC_RECIPE_REVERSE 1279
#define IDC_RECIPE_SHOW_NUMBERS 6041

namespace fields {
// The recipe a menu on the page shows: the last marked parameter of the
// page's recipe parameters, or none, in the parameters built from the page.
struct ShownRecipe {
    std::shared_ptr<CRecipeData> parameters;
    CFieldRecipeData* recipe = nullptr;
};
PAVIMOFIELDOBJECTS_EXPORT ShownRecipe FindShownRecipe(CPageData* page);
// A TrueType menu's size in characters of its font: the columns its width
// takes, the lines its height takes (each at least 1).
model::Size TrueTypeSizeInChars(const CFieldRec& field);
}  // namespace fields

class PAVIMOFIELDOBJECTS_EXPORT CFieldRecipeMenuOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    UINT GetKind() const override { return kRecipeMenuFieldTool; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void RectFromData() override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;

    const std::string& GetPlaceholderText() const { return m_placeholder; }
    // The text of a TrueType row: the record number in five digits when
    // shown, a space, the record name; empty beyond the records.
    static std::string RowText(const CFieldRecipeData* recipe, int row, bool showNumbers);
    // The texts of the first `lines` rows as the TrueType menu draws them:
    // "No Recipe" in the first row when the page marks no parameter.
    std::vector<std::string> ShownRows(int lines) const;

private:
    void BuildPlaceholder();
    void DrawTrueTypeRows(HDC dc, const model::Rect& r, COLORREF line, COLORREF back);
    void DrawPanelRows(HDC dc, const model::Rect& r, COLORREF line);

    std::string m_placeholder;
};

class CFieldRecipeMenuGenPpg : public CFieldGenPpg {
public:
    explicit CFieldRecipeMenuGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void UpdateControls() override {}

    void OnStyleChanged(NMHDR* header, LRESULT* result);
    void OnBlink();
    void OnHighlight();
    void OnReverse();
    void OnShowNumbers();
    void OnMenuWidthChanged();
    void OnMenuHeightChanged();

    DECLARE_MESSAGE_MAP()

private:
    bool IsTrueType() const;
    // Sets the TrueType size in characters; a larger one must fit the page.
    void ResizeTrueType(int columns, int rows, bool growing, UINT edit, int shownBefore);
    CListCtrl m_styles;
};

namespace fields {
int RunRecipeMenuSheet(CWnd* parent, CObDataChunk* copy);
}  // namespace fields
