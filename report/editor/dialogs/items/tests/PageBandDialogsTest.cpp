// The page dialog and the report and section band dialogs through the
// tree's commands on the skeleton of a new report, A4 portrait.
#include "EditorFixture.h"
#include "reportitemdialogs/PageBandDialogs.h"
#include "reporteditor/resource.h"

namespace {

// The tests open a dialog on a page or band of the new report, work it through a pilot, then read
// the report and view.notices to see what was written and whether a new layout was asked for.
// Lengths are in millimetres on a page 297 high, and the bounds checked here follow from that
// height.
class PageBandDialogsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The properties commands are aimed at tree nodes, so the tree has to be filled before a
        // page or band can be the target of one.
        graph.FillTree(host.tree);
    }
    CPage* sectionPages() { return report.GetSection(1)->GetPage(1); }
    CPage* coverPage() { return report.GetSection(1)->GetPage(0); }
    CElement* reportBand(int kind) { return FindBand(ReportHeadFootPage(&report), kind); }
    // The bands sit on the last page of a section, so the page is found from the page count.
    // Sections added by a test must keep that order and add their holder page last.
    CElement* sectionBand(int section, int kind) {
        const CSection* s = report.GetSection(section);
        return FindBand(s->GetPage(s->GetPageCount() - 1), kind);
    }
    // The values come back as left, top, right, bottom. In {20, 15, 15, 20} the last 20 is
    // therefore the bottom margin.
    static std::vector<float> marginsOf(const CPage& page) {
        float left, top, right, bottom;
        page.GetMargins(&left, &top, &right, &bottom);
        return {left, top, right, bottom};
    }
    // A margin or height is bounded when its edit loses the focus, so the focus is moved on before
    // a test reads the corrected text.
    static void typeAndLeave(win32::DialogPilot& pilot, int edit, const std::string& text, int next) {
        pilot.setText(edit, text);
        moveFocus(pilot.dialog(), edit, next);
    }
    // Every page of every section, holder pages too.
    std::vector<CPage*> allPages() {
        std::vector<CPage*> pages;
        for (int s = 0; s < report.GetSectionCount(); ++s)
            for (int p = 0; p < report.GetSection(s)->GetPageCount(); ++p) pages.push_back(report.GetSection(s)->GetPage(p));
        return pages;
    }
};

TEST_F(PageBandDialogsTest, PageMarginsAreBoundedByThePageAndCancelWritesNothing) {
    // A bottom margin of 20 sets the bound for the top one: 297 - 20 = 277, which is where the
    // typed 290 ends below.
    sectionPages()->SetMargins(20, 15, 15, 20);
    win32::MessageBoxSink boxes;
    EXPECT_EQ(run(ID_PAGE_PROPERTIES, sectionPages(), [&](win32::DialogPilot& pilot) {
                  EXPECT_EQ(pilot.text(IDC_PAGE_BOTTOM), "20.0 mm");
                  EXPECT_EQ(pilot.selection(IDC_PAGE_APPLY_TO), 0);
                  typeAndLeave(pilot, IDC_PAGE_TOP, "290", IDC_PAGE_LEFT);
                  EXPECT_EQ(pilot.text(IDC_PAGE_TOP), "277.0 mm");
                  pilot.type(IDC_PAGE_TOP, "\r");
                  EXPECT_FALSE(pilot.ended()) << "Enter in a margin edit does not close";
                  pilot.press(IDC_PAGE_DEFAULT);
                  EXPECT_EQ(pilot.text(IDC_PAGE_TOP), "10.0 mm");
                  savePicture(pilot.dialog(), "report-page-properties.png");
                  pilot.press(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(marginsOf(*sectionPages()), (std::vector<float>{20, 15, 15, 20}));
    // Cancel leaves the margins as they were and also asks for no new layout.
    EXPECT_TRUE(view.notices.empty());

    run(ID_PAGE_PROPERTIES, sectionPages(), [&](win32::DialogPilot& pilot) {
        // Typed and not left: OK reads it and refuses the overlap.
        pilot.setText(IDC_PAGE_TOP, "290");
        // The top edit still has the focus, so 290 has not been cut to 277 yet. With the bottom
        // margin of 20 it makes 310, more than the 297 of the page, so OK keeps the dialog open
        // and returns to the edit.
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        EXPECT_EQ(::GetFocus(), pilot.control(IDC_PAGE_TOP));
        pilot.setText(IDC_PAGE_TOP, "30");
        pilot.press(IDC_PAGE_SECTION_HEADER);
        pilot.press(IDOK);
        EXPECT_TRUE(pilot.ended());
    });
    EXPECT_EQ(marginsOf(*sectionPages()), (std::vector<float>{20, 30, 15, 20}));
    int header = 0, footer = 0;
    sectionPages()->GetSectionHeadFoot(&header, &footer);
    EXPECT_EQ(header, 1);
    // The cover belongs to the same section but keeps its margins, because the choice of where to
    // apply was left at its first entry.
    EXPECT_EQ(marginsOf(*coverPage()), (std::vector<float>{20, 15, 15, 15})) << "this page only";
    // One notice although OK was pressed twice: the refused press sends none. The refusal shows no
    // message box either, as the next check confirms.
    EXPECT_EQ(view.notices, (std::vector<NoticeWindow::Notice>{{WM_RELAYOUT_REPORT, kRegenerateContents}}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PageBandDialogsTest, PageSettingsGoToTheSectionOrToEveryPageOfTheReport) {
    run(ID_PAGE_PROPERTIES, sectionPages(), [&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_PAGE_LEFT, "25");
        pilot.choose(IDC_PAGE_APPLY_TO, CPagePropertiesDialog::kThisSection);
        pilot.press(IDOK);
    });
    // The section choice reaches the three pages of section 1, its holder page included, and stops
    // there: section 0 still has a left margin of 20.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(marginsOf(*report.GetSection(1)->GetPage(p))[0], 25.0f) << p;
    EXPECT_EQ(marginsOf(*report.GetSection(0)->GetPage(0))[0], 20.0f);

    run(ID_PAGE_PROPERTIES, sectionPages(), [&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_PAGE_RIGHT, "12");
        pilot.press(IDC_PAGE_REPORT_HEADER);
        pilot.choose(IDC_PAGE_APPLY_TO, CPagePropertiesDialog::kAllPages);
        pilot.press(IDOK);
    });
    const std::vector<CPage*> pages = allPages();
    EXPECT_EQ(pages.size(), 8u);
    for (const CPage* page : pages) {
        // The whole set of margins is written, not just the edit that changed. Right was the one
        // typed this time, yet the page in section 0 also gets left 25, the value the dialog was
        // opened with.
        EXPECT_EQ(marginsOf(*page), (std::vector<float>{25, 15, 12, 15})) << page->GetName().GetString();
        int header = 0, footer = 0;
        page->GetReportHeadFoot(&header, &footer);
        EXPECT_EQ(header, 1) << page->GetName().GetString();
    }
}

TEST_F(PageBandDialogsTest, ReportBandsAreBoundedByThePageHeight) {
    CElement* header = reportBand(CElement::kReportHeader);
    CElement* footer = reportBand(CElement::kReportFooter);
    // Opened from the footer, the dialog still offers both heights; the second run opens it from
    // the header. The apply button starts disabled, since nothing has changed yet.
    run(ID_BAND_PROPERTIES, footer, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Report Property dialog");
        EXPECT_FALSE(pilot.isEnabled(IDC_BAND_APPLY));
        typeAndLeave(pilot, IDC_BAND_HEADER, "400", IDC_BAND_FOOTER);
        // A band may be as high as the page but no higher, so 400 is cut to 297.
        EXPECT_EQ(pilot.text(IDC_BAND_HEADER), "297.0 mm");
        savePicture(pilot.dialog(), "report-head-foot-properties.png");
        pilot.press(IDCANCEL);
    });
    EXPECT_FLOAT_EQ(header->GetHeight(), 15.0f);
    run(ID_BAND_PROPERTIES, header, [&](win32::DialogPilot& pilot) {
        typeAndLeave(pilot, IDC_BAND_HEADER, "20", IDC_BAND_FOOTER);
        // One step adds 0.1, taking the footer from 15 to 15.1. That sum is not exact in float,
        // hence the tolerance in the check below.
        pilot.spin(IDC_BAND_FOOTER_SPIN, true);
        pilot.press(IDOK);
    });
    EXPECT_FLOAT_EQ(header->GetHeight(), 20.0f);
    EXPECT_NEAR(footer->GetHeight(), 15.1f, 1e-5);
    // The run that ended in Cancel left no notice, so the one here belongs to OK.
    EXPECT_EQ(view.notices, (std::vector<NoticeWindow::Notice>{{WM_RELAYOUT_REPORT, kRegenerateContents}}));
    // A body band has no dialog.
    EXPECT_EQ(RunPropertiesCommand(ID_BAND_PROPERTIES, host.tree, sectionPages()->GetElement(0)->GetTreeNode()), IDCANCEL);
}

TEST_F(PageBandDialogsTest, SectionBandsLeaveRoomForTheLeastUsedPage) {
    // Both pages are set up to use 40: the cover has margins of 15 + 15 plus a report header of
    // 10, the body margins of 20 + 20 and no report bands. The report header's height counts just
    // on the page that switches it on.
    coverPage()->SetMargins(20, 15, 15, 15);
    coverPage()->SetReportHeadFoot(1, 0);
    sectionPages()->SetMargins(20, 20, 15, 20);
    sectionPages()->SetReportHeadFoot(0, 0);
    reportBand(CElement::kReportHeader)->SetHeight(10);
    CElement* header = sectionBand(1, CElement::kSectionHeader);
    CElement* footer = sectionBand(1, CElement::kSectionFooter);
    footer->SetHeight(10);
    run(ID_BAND_PROPERTIES, header, [&](win32::DialogPilot& pilot) {
        auto* dialog = dynamic_cast<CSectionHeadFootProperties*>(CWnd::FromHandlePermanent(pilot.dialog()));
        ASSERT_NE(dialog, nullptr);
        EXPECT_FLOAT_EQ(dialog->GetLeastUsedHeight(), 40.0f) << "cover 15 + 15 + 10, body 20 + 20";
        EXPECT_EQ(pilot.selection(IDC_BAND_APPLY_TO), 0);
        typeAndLeave(pilot, IDC_BAND_HEADER, "300", IDC_BAND_FOOTER);
        // The header gets what the pages and the other band leave: 297 - 40 used - 10 for the
        // section footer = 247.
        EXPECT_EQ(pilot.text(IDC_BAND_HEADER), "247.0 mm");
        savePicture(pilot.dialog(), "report-section-head-foot-properties.png");
        pilot.press(IDCANCEL);
    });
    EXPECT_FLOAT_EQ(header->GetHeight(), 15.0f);

    // Opened on the footer this time, and the header is the one edited: either band leads to the
    // same pair.
    run(ID_BAND_PROPERTIES, footer, [&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_BAND_HEADER, "30");
        moveFocus(pilot.dialog(), IDC_BAND_HEADER, IDC_BAND_FOOTER);
        pilot.choose(IDC_BAND_APPLY_TO, CSectionHeadFootProperties::kReportHeader);
        pilot.press(IDOK);
    });
    EXPECT_FLOAT_EQ(header->GetHeight(), 30.0f) << "the section's own band first";
    // The chosen target takes the new height as well as the section's own header. The report
    // footer was not chosen and stays at 15.
    EXPECT_FLOAT_EQ(reportBand(CElement::kReportHeader)->GetHeight(), 30.0f);
    EXPECT_FLOAT_EQ(reportBand(CElement::kReportFooter)->GetHeight(), 15.0f);
}

TEST_F(PageBandDialogsTest, AllSectionsReportsOnlyTheSectionWithThreeBands) {
    // Two more table sets before the last-page section: one ordinary, one
    // whose header-and-footer page holds a third band.
    for (int extra = 0; extra < 2; ++extra) {
        auto* section = new CSection(extra ? "Broken" : "Second", CSection::kOrdinary);
        section->AddPage(new CPage("Cover", CPage::kCoverPage));
        section->AddPage(new CPage("Body", CPage::kSectionPages));
        auto* holder = new CPage("Holder", CPage::kHolder);
        // The header and footer kinds let FindBand tell the two bands apart. The holder is added
        // after the cover and the body because sectionBand looks on the last page.
        holder->AddElement(new CElement("Header", CElement::kSectionHeader));
        holder->AddElement(new CElement("Footer", CElement::kSectionFooter));
        if (extra) holder->AddElement(new CElement("Stray", CElement::kPlain));
        section->AddPage(holder);
        // Index 2 and then 3, so "Second" becomes section 2 and "Broken" section 3, which are the
        // numbers the checks below use.
        report.InsertSection(2 + extra, section);
    }
    // SetUp filled the tree before these sections existed, so it is filled again.
    graph.FillTree(host.tree);
    win32::MessageBoxSink boxes;
    run(ID_BAND_PROPERTIES, sectionBand(1, CElement::kSectionHeader), [&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_BAND_HEADER, "25");
        moveFocus(pilot.dialog(), IDC_BAND_HEADER, IDC_BAND_FOOTER);
        pilot.choose(IDC_BAND_APPLY_TO, CSectionHeadFootProperties::kAllSections);
        pilot.press(IDOK);
        EXPECT_TRUE(pilot.ended()) << "the message does not keep the dialog open";
    });
    // One message, for section 3, whose holder page has three bands. That section is skipped and
    // its header stays at 15, while sections 1 and 2 get 25: the failure does not undo or stop the
    // others.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Error: Wrong Page for Section Header and Footer");
    EXPECT_FLOAT_EQ(sectionBand(1, CElement::kSectionHeader)->GetHeight(), 25.0f);
    EXPECT_FLOAT_EQ(sectionBand(2, CElement::kSectionHeader)->GetHeight(), 25.0f);
    EXPECT_FLOAT_EQ(sectionBand(3, CElement::kSectionHeader)->GetHeight(), 15.0f);
    EXPECT_FLOAT_EQ(reportBand(CElement::kReportHeader)->GetHeight(), 15.0f);
}

TEST_F(PageBandDialogsTest, AReportWithoutItsBandPageShowsTheReportMessage) {
    CElement* header = sectionBand(1, CElement::kSectionHeader);
    // A third element on the report's band page is enough for it to be refused, as with the
    // section's holder page in the test above.
    ReportHeadFootPage(&report)->AddElement(new CElement("Stray", CElement::kPlain));
    win32::MessageBoxSink boxes;
    run(ID_BAND_PROPERTIES, header, [&](win32::DialogPilot& pilot) {
        // No height is changed here. Choosing the report footer as target is what makes OK look
        // for the report's band page.
        pilot.choose(IDC_BAND_APPLY_TO, CSectionHeadFootProperties::kReportFooter);
        pilot.press(IDOK);
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Error: Wrong Page for Report Header and Footer");
}

}  // namespace
