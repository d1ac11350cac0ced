// Recipe commands:
//   Recipe control (105 download, 106 upload, 118 select): WORD page (0:
//   the page shown), WORD parameter set (0: the current set).
//   Go to recipe menu (148): WORD menu page, WORD recipe page.
//   Scroll recipe menu (149): the signed step (-128 to 127) as one byte.
// The page numbers follow the insertion and deletion of pages.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

// Keeps the parameters of the recipe commands in plain members between loading and storing.
// LoadAction fills them from an action record, the dialog or the setters change them, and
// StoreAction writes them into a record the caller has sized. The two kinds that name pages
// override the page handlers; the scroll kind holds a step and needs none.
class PAVIMOMODEL_EXPORT CPrimitiveRecipeControl : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveRecipeControl)

public:
    // One class stands for three opcodes, so an object's command is told by GetOpcode, not by its
    // class.
    CPrimitiveRecipeControl();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    void OnPageDeleted(int pageNumber) override;
    void OnPageInserted(int pageNumber) override;

    WORD GetPage() const { return page_; }
    WORD GetSet() const { return set_; }
    void SetPage(WORD page) { page_ = page; }
    void SetSet(WORD set) { set_ = set; }

private:
    // Page 1 with set 0 means page 1 with whichever set is current; 0 here would mean the page
    // shown, not "no page".
    WORD page_ = 1;
    WORD set_ = 0;
};

class PAVIMOMODEL_EXPORT CPrimitiveGoToRecipeMenu : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveGoToRecipeMenu)

public:
    CPrimitiveGoToRecipeMenu();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { menuPage_ = recipePage_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    // Two independent page numbers are held, so one page event can concern either of them or both.
    void OnPageDeleted(int pageNumber) override;
    void OnPageInserted(int pageNumber) override;

    WORD GetMenuPage() const { return menuPage_; }
    WORD GetRecipePage() const { return recipePage_; }
    // Both arguments are WORD, so swapped pages compile without complaint: menu first, recipe
    // second, as in the record.
    void SetPages(WORD menu, WORD recipe) {
        menuPage_ = menu;
        recipePage_ = recipe;
    }

private:
    WORD menuPage_ = 1;
    WORD recipePage_ = 1;
};

class PAVIMOMODEL_EXPORT CPrimitiveScrollRecipeMenu : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveScrollRecipeMenu)

public:
    CPrimitiveScrollRecipeMenu();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { step_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    SHORT GetStep() const { return step_; }
    // The range is not checked here, and the record has one byte: -1 is stored as 0xFF and must be
    // sign-extended on loading, or it would read as 255.
    void SetStep(SHORT step) { step_ = step; }

private:
    SHORT step_ = 1;
};
