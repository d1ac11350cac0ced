// The print setup dialog run headless for printing and preview: its check
// tree, the panel page list, the stored options, the template list and the
// exchange with the layout view.
#include <fstream>

#include "PrintFixture.h"

namespace {

using Pilot = win32::DialogPilot;

// Every test starts with an alarms table and a display preview with three sub data sets. The
// stored marks are therefore five: alarms, the preview, then page view, key macros and pictures.
class PrintDialogTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        addTable(0);  // alarms
        preview = addDisplayPreview();
        // Has to happen before runDialog, which builds the selection from these flags.
        preview->GetDataSets().flags[CTableMirakPageViewItem::kTouchCells] = 0;
        preview->GetDataSets().flags[CTableMirakPageViewItem::kVariables] = 0;
        preview->GetDataSets().flags[CTableMirakPageViewItem::kRecipes] = 0;
    }
    void makeTemplate(const std::string& name) { std::ofstream(folder.path() / name) << "x"; }
    // Looked up anew on each call, because runDialog and a template load replace the selection. A
    // reference kept across either would dangle.
    CItemDesc& alarms() { return *selection->m_dataSets[0]; }
    CItemDesc& display() { return *selection->m_dataSets[1]; }
    CSubitemDesc& sub(int i) { return *display().m_subitems[static_cast<std::size_t>(i)]; }

    CTableMirakPageViewItem* preview = nullptr;
};

TEST_F(PrintDialogTest, ClicksOnTheCheckPicturesMarkDataSetsAndRefuseTheLastMark) {
    runDialog([&](Pilot& pilot) {
        ASSERT_EQ(display().m_subitems.size(), 3u);  // page view, key macros, pictures
        EXPECT_EQ(imageOf(display().m_hTreeItem), CCommonPrintDlg::kChecked);
        clickNode(sub(1).m_hTreeItem, true);  // on the text: nothing
        EXPECT_EQ(sub(1).m_bChecked, 1);
        clickNode(sub(1).m_hTreeItem);
        EXPECT_EQ(sub(1).m_bChecked, 0);
        EXPECT_EQ(imageOf(sub(1).m_hTreeItem), CCommonPrintDlg::kNotChecked);
        // The picture sums up the node and its children: the preview's own flag is 1 but its sub
        // data sets stand at 1, 0, 1.
        EXPECT_EQ(imageOf(display().m_hTreeItem), CCommonPrintDlg::kPartlyChecked);
        clickNode(sub(0).m_hTreeItem);
        clickNode(sub(2).m_hTreeItem);
        EXPECT_EQ(display().m_bChecked, 1) << "its own flag stays";
        EXPECT_EQ(imageOf(display().m_hTreeItem), CCommonPrintDlg::kNotChecked);
        // Clearing the data set clears its sub data sets; checking one checks the set.
        clickNode(display().m_hTreeItem);
        // The click works on the flag, which was still 1, and not on the picture, which already
        // showed the node as unchecked.
        EXPECT_EQ(display().m_bChecked, 0);
        clickNode(sub(2).m_hTreeItem);
        // The click on the sub data set raised the parent's flag as well, since that was 0 before.
        EXPECT_EQ(display().m_bChecked, 1);
        EXPECT_EQ(sub(2).m_bChecked, 1);
        clickNode(alarms().m_hTreeItem);
        EXPECT_EQ(alarms().m_bChecked, 0);
        EXPECT_EQ(imageOf(alarms().m_hTreeItem), CCommonPrintDlg::kNotChecked);
        EXPECT_TRUE(boxes.shown().empty());

        // Only the display preview and its pictures are checked: two entries.
        clickNode(display().m_hTreeItem);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{}) << "display cleared, alarms unchecked";
        // Checks alarms again, which makes it the single mark in the tree. The boxes are emptied
        // next so that the refusal of the following click is seen alone.
        clickNode(alarms().m_hTreeItem);
        boxes.clear();
        clickNode(alarms().m_hTreeItem);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"At least one item must be checked. This operation can not be done"});
        EXPECT_EQ(alarms().m_bChecked, 1);
        pilot.press(IDC_PRINT_SELECT_ALL);
        // Five ones: two data sets and the three sub data sets of the preview.
        EXPECT_EQ(CheckStatesOf(*selection), std::vector<BYTE>(5, 1));
        // Clearing the first sub data set and alarms after everything was checked gives the list
        // expected below: alarms 0, preview 1, then 0, 1, 1.
        clickNode(sub(0).m_hTreeItem);
        clickNode(alarms().m_hTreeItem);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(graph.IsPrintSelectionValid());
    EXPECT_EQ(graph.GetPrintSelection(), (std::vector<BYTE>{0, 1, 0, 1, 1}));

    // A second opening for the same layout shows the first one's marks.
    runDialog([&](Pilot& pilot) {
        // runDialog has built a new selection by now, so these marks can only have come through
        // the list kept in the graph.
        EXPECT_EQ(imageOf(alarms().m_hTreeItem), CCommonPrintDlg::kNotChecked);
        EXPECT_EQ(imageOf(sub(0).m_hTreeItem), CCommonPrintDlg::kNotChecked);
        EXPECT_EQ(imageOf(display().m_hTreeItem), CCommonPrintDlg::kPartlyChecked);
        pilot.press(IDCANCEL);
    });
    // Cancel leaves the list of the earlier OK in place.
    EXPECT_EQ(graph.GetPrintSelection(), (std::vector<BYTE>{0, 1, 0, 1, 1}));
}

TEST_F(PrintDialogTest, ALastSubDataSetCannotBeClearedEither) {
    // Only the page view remains as a sub data set, so the tree has three marks and sub(0) is the
    // last of them.
    preview->GetDataSets().flags[CTableMirakPageViewItem::kKeyMacros] = 0;
    preview->GetDataSets().flags[CTableMirakPageViewItem::kPictures] = 0;
    // Without the valid flag BuildPrintSelection would ignore the list and leave every node
    // checked.
    graph.SetPrintSelectionValid(1);
    // The set's own flag cleared, its one sub data set still checked: the last mark.
    graph.GetPrintSelection() = {0, 0, 1};
    runDialog([&](Pilot& pilot) {
        clickNode(sub(0).m_hTreeItem);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"At least one item must be checked. This operation can not be done"});
        EXPECT_EQ(sub(0).m_bChecked, 1);
        pilot.press(IDCANCEL);
    });
}

TEST_F(PrintDialogTest, TypedPageListsAreReadWhenTheEditLosesTheFocus) {
    // The stored value 1 opens the dialog on the chosen pages, while 0 stands for all pages.
    settings.SetPagesSelection(1);
    for (auto& entry : pages.m_entries) entry.selected = 0;
    // Page numbers start at 1 and entries at 0, so page 5 is entry 4. The four marks are shown as
    // "1-3,5".
    for (const int p : {1, 2, 3, 5}) pages.m_entries[static_cast<std::size_t>(p - 1)].selected = 1;
    runDialog([&](Pilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(IDC_PRINT_CHOSEN_PANEL_PAGES));
        EXPECT_TRUE(pilot.isEnabled(IDC_PRINT_PANEL_PAGE_LIST));
        EXPECT_EQ(pilot.text(IDC_PRINT_PANEL_PAGE_LIST), "1-3,5");
        // The cases build on each other: a refused text is replaced by the last accepted list,
        // which is why "1-3" returns four times. "11" is above the ten pages of the project, and
        // "1-2-3" has one number too many.
        const struct {
            const char* typed;
            const char* shown;
            bool refused;
        } cases[] = {{"3,1-2,2", "1-3", false}, {"5-3", "1-3", true},   {"0", "1-3", true},
                     {"11", "1-3", true},       {"1-2-3", "1-3", true}, {"4", "4,", false},
                     {"2-4,7,9-10", "2-4,7,9-10", false}};
        for (const auto& c : cases) {
            boxes.clear();
            pilot.setText(IDC_PRINT_PANEL_PAGE_LIST, c.typed);
            // Setting the text alone does not start the check; the edit has to lose the focus to
            // another control.
            moveFocus(pilot.dialog(), IDC_PRINT_PANEL_PAGE_LIST, IDC_PRINT_NO_PAGE_BREAKS);
            EXPECT_EQ(pilot.text(IDC_PRINT_PANEL_PAGE_LIST), c.shown) << c.typed;
            EXPECT_EQ(shownTexts(), c.refused ? std::vector<std::string>{"This is not a valid print range"}
                                              : std::vector<std::string>{})
                << c.typed;
            if (c.refused) {
                EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
            }
        }
        pilot.press(IDOK);
    });
    // The pages of the last case, "2-4,7,9-10", written out one by one.
    EXPECT_EQ(selection->m_panelPages, (std::vector<UINT>{2, 3, 4, 7, 9, 10}));
    EXPECT_EQ(stored("CommonPrintDialogOptions", "PagesSelection"), 1);
}

TEST_F(PrintDialogTest, AllPagesCoversEveryPanelPageOnOk) {
    for (auto& entry : pages.m_entries) entry.selected = 0;
    // Entry 3 is page 4. The mark does not show at first, because without a stored option the
    // dialog opens on all pages and lists "1-10".
    pages.m_entries[3].selected = 1;
    runDialog([&](Pilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(IDC_PRINT_ALL_PANEL_PAGES));
        EXPECT_FALSE(pilot.isEnabled(IDC_PRINT_PANEL_PAGE_LIST));
        EXPECT_EQ(pilot.text(IDC_PRINT_PANEL_PAGE_LIST), "1-10");
        pilot.check(IDC_PRINT_CHOSEN_PANEL_PAGES, true);
        EXPECT_TRUE(pilot.isEnabled(IDC_PRINT_PANEL_PAGE_LIST));
        pilot.setText(IDC_PRINT_PANEL_PAGE_LIST, "4");
        moveFocus(pilot.dialog(), IDC_PRINT_PANEL_PAGE_LIST, IDC_PRINT_NO_PAGE_BREAKS);
        EXPECT_EQ(pilot.text(IDC_PRINT_PANEL_PAGE_LIST), "4,");
        pilot.check(IDC_PRINT_ALL_PANEL_PAGES, true);
        // Going back to all pages disables the edit, but the typed choice stays in the selection
        // until the dialog is confirmed.
        EXPECT_FALSE(pilot.isEnabled(IDC_PRINT_PANEL_PAGE_LIST));
        EXPECT_EQ(selection->m_panelPages, std::vector<UINT>{4}) << "reset only on OK";
        pilot.press(IDOK);
    });
    // OK with all pages chosen replaces the single page 4 by all ten pages of the project.
    EXPECT_EQ(selection->m_panelPages.size(), static_cast<std::size_t>(kProjectPages));
}

TEST_F(PrintDialogTest, WithoutADisplayPreviewThePanelPageRangeIsOff) {
    // Taken out before the dialog runs, so the selection built from the report holds the alarms
    // table alone.
    body().RemoveItem(preview, TRUE);
    runDialog([&](Pilot& pilot) {
        for (const int id : {IDC_PRINT_ALL_PANEL_PAGES, IDC_PRINT_CHOSEN_PANEL_PAGES, IDC_PRINT_PANEL_PAGE_LIST})
            EXPECT_FALSE(pilot.isEnabled(id)) << id;
        pilot.press(IDCANCEL);
    });
    // "Pages:" stored last time enables the edit all the same.
    settings.SetPagesSelection(1);
    runDialog([&](Pilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDC_PRINT_ALL_PANEL_PAGES));
        EXPECT_TRUE(pilot.isEnabled(IDC_PRINT_PANEL_PAGE_LIST));
        pilot.press(IDCANCEL);
    });
}

TEST_F(PrintDialogTest, AFirstRunStoresTheDefaultsAndCancelStoresNothing) {
    // The fixture deletes the registry key before each test, so the boxes show the defaults here.
    runDialog([&](Pilot& pilot) {
        for (const int id : {IDC_PRINT_NO_PAGE_BREAKS, IDC_PRINT_SUPPRESS_COVERS, IDC_PRINT_HIDE_EMPTY_TABLES})
            EXPECT_TRUE(pilot.isChecked(id)) << id;
        EXPECT_FALSE(pilot.isChecked(IDC_PRINT_SAVE_CHANGES));
        EXPECT_FALSE(pilot.isChecked(IDC_PRINT_PANEL_FONT));
        // Every option is turned away from its default, so a value that slipped through Cancel
        // would show up in the table below.
        for (const int id : {IDC_PRINT_NO_PAGE_BREAKS, IDC_PRINT_SUPPRESS_COVERS, IDC_PRINT_HIDE_EMPTY_TABLES})
            pilot.check(id, false);
        pilot.check(IDC_PRINT_SAVE_CHANGES, true);
        pilot.check(IDC_PRINT_PANEL_FONT, true);
        pilot.check(IDC_PRINT_CHOSEN_PANEL_PAGES, true);
        clickNode(alarms().m_hTreeItem);
        pilot.press(IDCANCEL);
    });
    const struct {
        const char* group;
        const char* name;
        // The expected number, where -1 is what stored() returns for a missing value. The first
        // run writes the other defaults but no SaveChanges.
        long value;
    } values[] = {{"CommonPrintDialogOptions", "PagesSelection", 0}, {"CommonPrintDialogOptions", "SupressPagebreak", 1},
                  {"CommonPrintDialogOptions", "HideEmptyTables", 1}, {"CommonPrintDialogOptions", "SaveChanges", -1},
                  {"Preferences", "SuppressCoverPages", 1},           {"Preferences", "UsePanelFont", 0}};
    for (const auto& v : values) EXPECT_EQ(stored(v.group, v.name), v.value) << v.name;
    // The alarms mark was cleared in the dialog, yet Cancel passes no marks on to the graph.
    EXPECT_FALSE(graph.IsPrintSelectionValid());
    ASSERT_EQ(stand.messages.size(), 1u);
    EXPECT_EQ(stand.messages[0].message, WM_PRINT_SELECTION_DONE);
    // Cancel also sends the closing message; lParam 1 tells it from OK, which sends 0.
    EXPECT_EQ(stand.messages[0].lParam, 1);
}

TEST_F(PrintDialogTest, OkStoresTheOptionsAndTellsTheView) {
    // Set to 1 beforehand, so the 0 checked later proves that OK carried the cleared box over to
    // this global flag.
    HideEmptyTablesFlag = 1;
    document.SetModifiedFlag(TRUE);
    runDialog([&](Pilot& pilot) {
        pilot.check(IDC_PRINT_NO_PAGE_BREAKS, false);
        pilot.check(IDC_PRINT_HIDE_EMPTY_TABLES, false);
        pilot.check(IDC_PRINT_PANEL_FONT, true);
        pilot.press(IDOK);
    });
    EXPECT_EQ(stored("CommonPrintDialogOptions", "SupressPagebreak"), 0);
    EXPECT_EQ(stored("CommonPrintDialogOptions", "HideEmptyTables"), 0);
    // OK writes the option even when its box is left unchecked, so the value is 0 here and not the
    // -1 of a missing one.
    EXPECT_EQ(stored("CommonPrintDialogOptions", "SaveChanges"), 0);
    EXPECT_EQ(stored("Preferences", "UsePanelFont"), 1);
    EXPECT_EQ(HideEmptyTablesFlag, 0);
    EXPECT_FALSE(document.IsModified()) << "printed without saving: nothing left unsaved";
    EXPECT_EQ(selection->m_bAllReportPages, 1);
    EXPECT_EQ(stand.numbers(), std::vector<UINT>{WM_PRINT_SELECTION_DONE});
    EXPECT_EQ(stand.messages[0].lParam, 0);

    // "Save changes on exit" asks the view to save before it prints.
    stand.messages.clear();
    document.SetModifiedFlag(TRUE);
    runDialog([&](Pilot& pilot) {
        EXPECT_FALSE(pilot.isChecked(IDC_PRINT_NO_PAGE_BREAKS)) << "the stored choice";
        pilot.check(IDC_PRINT_SAVE_CHANGES, true);
        pilot.press(IDOK);
    });
    // The order counts: the save request has to reach the view before the message that the
    // selection is done.
    EXPECT_EQ(stand.numbers(), (std::vector<UINT>{WM_PRINT_SAVE_TEMPLATE, WM_PRINT_SELECTION_DONE}));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(stored("CommonPrintDialogOptions", "SaveChanges"), 1);
}

TEST_F(PrintDialogTest, PreviewHidesThePrinterSetupAndClosesWithItsOwnMessage) {
    runDialog(
        [&](Pilot& pilot) {
            EXPECT_FALSE(pilot.isVisible(IDC_PRINT_PRINTER_SETUP));
            EXPECT_EQ(pilot.text(IDOK), "Preview");
            for (const int id : {IDC_PRINT_REPORT_PAGES_GROUP, IDC_PRINT_ALL_REPORT_PAGES, IDC_PRINT_LAST_REPORT_PAGE,
                                 IDC_PRINT_EDIT_FIELDS, IDC_PRINT_LANGUAGES})
                EXPECT_FALSE(pilot.isVisible(id)) << id;
            pilot.press(IDOK);
        },
        true);
    // The true passed to runDialog sets both the preview flag of the selection and this closing
    // message.
    EXPECT_EQ(stand.numbers(), std::vector<UINT>{WM_PREVIEW_SELECTION_DONE});
    EXPECT_EQ(selection->m_bAllReportPages, 0);
}

TEST_F(PrintDialogTest, PrinterSetupTellsTheViewOnlyWhenConfirmed) {
    int asked = 0;
    bool confirm = false;
    // Takes the place of the system's printer dialog. The lambda refers to locals of this test, so
    // the previous presenter has to be put back before they go out of scope.
    const auto previous = win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
        ++asked;
        EXPECT_NE(request.flags & PD_PRINTSETUP, 0u);
        return win32::PrintDialogAnswer{confirm, "PDF", ""};
    });
    // Answers as a view would, with a refresh sent to the dialog window from wParam. SendMessage
    // returns after the refresh is handled, so the controls can be checked right after the press.
    stand.onPrinterChanged = [&](HWND dialogWindow) { ::SendMessage(dialogWindow, WM_PRINT_REFRESH, 0, 0); };
    runDialog([&](Pilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(IDC_PRINT_PRINTER_SETUP));
        pilot.press(IDC_PRINT_PRINTER_SETUP);
        EXPECT_EQ(selection->m_bPrinterChanged, 1);
        EXPECT_TRUE(stand.messages.empty());
        // Captured by reference, so the second press gets a confirmed answer from the same
        // presenter.
        confirm = true;
        pilot.check(IDC_PRINT_PANEL_FONT, true);
        pilot.press(IDC_PRINT_PRINTER_SETUP);
        EXPECT_EQ(stand.numbers(), std::vector<UINT>{WM_PRINT_PRINTER_CHANGED});
        EXPECT_EQ(reinterpret_cast<HWND>(stand.messages[0].wParam), pilot.dialog());
        EXPECT_TRUE(pilot.isChecked(IDC_PRINT_PANEL_FONT)) << "read before the setup, shown again after";
        pilot.press(IDCANCEL);
    });
    win32::setPrintDialogPresenter(previous);
    EXPECT_EQ(asked, 2);
}

TEST_F(PrintDialogTest, TheTemplateListOffersTheFolderAndLoadsAnotherTemplate) {
    makeTemplate("Other.tpl");
    makeTemplate("Plant.tpl");
    // A folder whose name ends like a template's must not appear in the list.
    std::filesystem::create_directory(folder.path() / "Folder.tpl");
    int beeped = 0;
    const auto previousBeep = win32::setMessageBeepHook([&](UINT) { ++beeped; });
    // The view loads the template: a second alarms table, and answers 9488.
    LPARAM answer = kTemplateLoaded;
    std::string asked;
    stand.onLoadTemplate = [&](HWND dialogWindow, const std::string& name) {
        asked = name;
        if (answer == kTemplateLoaded) {
            // The steps have an order: the new selection replaces the old one and is handed to the
            // dialog before the loaded message, on which the dialog fills its tree again.
            addTable(0);
            BuildPrintSelection(selection, sources(("/templates/" + name).c_str()), true);
            dialog->SetPrintSelection(selection.get());
        }
        ::SendMessage(dialogWindow, WM_PRINT_TEMPLATE_LOADED, 1, answer);
    };
    runDialog([&](Pilot& pilot) {
        std::vector<std::string> offered = pilot.items(IDC_PRINT_TEMPLATE_LIST);
        // Sorted first, so the check does not depend on the order in which the folder was read.
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, (std::vector<std::string>{"Other.tpl", "Plant.tpl"}));
        // Preselected because the fixture's default template path ends in this name.
        EXPECT_EQ(pilot.text(IDC_PRINT_TEMPLATE_LIST), "Plant.tpl");
        // The current template again: a beep, nothing sent.
        pilot.chooseText(IDC_PRINT_TEMPLATE_LIST, "Plant.tpl");
        EXPECT_EQ(beeped, 1);
        answer = kTemplateNotLoaded;
        pilot.chooseText(IDC_PRINT_TEMPLATE_LIST, "Other.tpl");
        EXPECT_EQ(asked, "Other.tpl");
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"Can not load specified template, or template does not exist"});
        // A failed load shows the message but keeps the dialog open for another choice.
        EXPECT_FALSE(pilot.ended());
        answer = kTemplateLoaded;
        pilot.chooseText(IDC_PRINT_TEMPLATE_LIST, "Plant.tpl");
        // After the failed choice of Other.tpl, Plant.tpl counts as a change and is requested from
        // the view, where earlier it only beeped.
        EXPECT_EQ(asked, "Plant.tpl");
        EXPECT_EQ(selection->m_dataSets.size(), 3u);
        EXPECT_NE(selection->m_dataSets[2]->m_hTreeItem, nullptr) << "the tree shows the new selection";
        // Three data sets, the two alarms tables and the preview, plus the preview's three sub
        // data sets.
        EXPECT_EQ(dialog->GetTree().GetCount(), 3u + 3u);
        pilot.press(IDCANCEL);
    });
    win32::setMessageBeepHook(previousBeep);
}

TEST_F(PrintDialogTest, AnUnsavedTemplateIsShownOnceAndNoTemplatesDisableTheList) {
    runDialog([&](Pilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDC_PRINT_TEMPLATE_LIST));
        pilot.press(IDCANCEL);
    });
    makeTemplate("Other.tpl");
    // Reports success without building a new selection, which is enough to see what happens to the
    // list.
    stand.onLoadTemplate = [&](HWND dialogWindow, const std::string&) {
        ::SendMessage(dialogWindow, WM_PRINT_TEMPLATE_LOADED, 1, kTemplateLoaded);
    };
    runDialog([&](Pilot& pilot) {
        EXPECT_TRUE(pilot.isEnabled(IDC_PRINT_TEMPLATE_LIST));
        // The selection's own template, Plant.tpl, is not in the folder, so the dialog adds an
        // entry for it. Once Other.tpl is loaded the entry is gone.
        EXPECT_EQ(pilot.items(IDC_PRINT_TEMPLATE_LIST), (std::vector<std::string>{"Other.tpl", "New template - not saved"}));
        EXPECT_EQ(pilot.text(IDC_PRINT_TEMPLATE_LIST), "New template - not saved");
        pilot.chooseText(IDC_PRINT_TEMPLATE_LIST, "Other.tpl");
        EXPECT_EQ(pilot.items(IDC_PRINT_TEMPLATE_LIST), std::vector<std::string>{"Other.tpl"});
        pilot.press(IDCANCEL);
    });
}

TEST_F(PrintDialogTest, ATemplateWithoutDataSetsCancelsTheDialog) {
    makeTemplate("Empty.tpl");
    // Sent while the dialog is still waiting for its load request to return, so the dialog has
    // already ended when chooseText comes back.
    stand.onLoadTemplate = [&](HWND dialogWindow, const std::string&) {
        ::SendMessage(dialogWindow, WM_PRINT_TEMPLATE_LOADED, 1, kTemplateWithoutDataSets);
    };
    const INT_PTR result = runDialog([&](Pilot& pilot) {
        pilot.chooseText(IDC_PRINT_TEMPLATE_LIST, "Empty.tpl");
        EXPECT_TRUE(pilot.ended());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"There are no data sets defined in the loaded template."});
    // No button was pressed, yet the view still gets the closing message after the load request,
    // marked as cancelled by lParam 1.
    EXPECT_EQ(stand.numbers(), (std::vector<UINT>{WM_PRINT_LOAD_TEMPLATE, WM_PRINT_SELECTION_DONE}));
    EXPECT_EQ(stand.messages[1].lParam, 1);
}

TEST_F(PrintDialogTest, PictureOfTheDialog) {
    makeTemplate("Plant.tpl");
    // Opens on the chosen pages, so the picture shows the page list enabled.
    settings.SetPagesSelection(1);
    const INT_PTR result = runDialog([&](Pilot& pilot) {
        // The picture shows one page of the display preview left out: the
        // preview's node partly checked, the template list holding Plant.tpl.
        clickNode(sub(1).m_hTreeItem);
        // The cleared node is the key macros, the second of the preview's three sub data sets.
        EXPECT_EQ(sub(1).m_bChecked, 0);
        EXPECT_EQ(imageOf(sub(1).m_hTreeItem), CCommonPrintDlg::kNotChecked);
        EXPECT_EQ(imageOf(display().m_hTreeItem), CCommonPrintDlg::kPartlyChecked);
        EXPECT_EQ(imageOf(alarms().m_hTreeItem), CCommonPrintDlg::kChecked);
        EXPECT_EQ(pilot.items(IDC_PRINT_TEMPLATE_LIST), std::vector<std::string>{"Plant.tpl"});
        // Taken after the click and before Cancel, while the window still exists and shows the
        // changed marks.
        savePicture(pilot.dialog(), "report-print-setup.png");
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
