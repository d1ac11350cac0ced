// Opening, scrolling to the end of and editing the largest grids the
// editor shows: a recipe of 100 items by 32,000 sets and 1,024 alarms.
#include <benchmark/benchmark.h>

#include "GridTestHost.h"
#include "RecipeTestSupport.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "alarmgrids/RecipeGridView.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Each pass builds a frame and view on the caller's document, which outlives them all, so an edit
// the document keeps is already there when the next pass opens. Rows and columns count from 1.
template <typename View>
void openScrollEdit(benchmark::State& state, CDocument& document, ROWCOL lastRow, ROWCOL lastCol) {
    // Teardown is timed too: a pass covers opening, scrolling, editing and closing.
    for (auto _ : state) {
        CFrameWnd frame;
        frame.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        auto* view = new View;
        document.AddView(view);
        view->Create(&frame);
        view->OnInitialUpdate();
        ::ShowWindow(frame.m_hWnd, SW_SHOWNOACTIVATE);
        CGXViewGrid& grid = view->Grid();
        // UpdateWindow, here and after the store, paints at once rather than leaving the paint
        // queued, so the drawing counts in the measured time.
        grid.ScrollCellInView(lastRow, lastCol);
        ::UpdateWindow(grid.m_hWnd);
        grid.SetCurrentCell(lastRow, lastCol);
        grid.SetCurrentCellText("12");
        grid.StoreCurrentCell();
        ::UpdateWindow(grid.m_hWnd);
        win32::DialogPilot::settle();
        // Detach before deleting, or the document would carry a dangling view into the next pass.
        document.RemoveView(view);
        view->DestroyWindow();
        delete view;
        frame.DestroyWindow();
    }
}

void RecipeOf100ItemsBy32000Sets(benchmark::State& state) {
    win32::ensureGuiApplication();
    alarms::testing::TestHost host;
    alarms::testing::RecipeFieldHost fields;
    alarms::testing::RecipePage page(1);
    for (int item = 0; item < 100; ++item) page.AddItem(RECIPE_KIND_NUMERIC);
    CRecipeGridDoc document;
    document.AttachRecipe(page.page());
    // Needs the recipe attached above. Like all the setup here, it runs once, outside the timed
    // loop.
    document.GetRecipe()->SetAllParameters(32000);
    openScrollEdit<CRecipeGridView>(state, document, 100, 32001);
}
BENCHMARK(RecipeOf100ItemsBy32000Sets)->Unit(benchmark::kMillisecond);

void AlarmListOf1024Alarms(benchmark::State& state) {
    win32::ensureGuiApplication();
    alarms::testing::TestHost host;
    CAlarmData alarms;
    CAlarmBlock* block = alarms::testing::AddBlock(alarms, 1024);
    for (int alarm = 1; alarm <= 1024; ++alarm) block->GetRecord(alarm)->PutLanguageText(0, "Pump pressure low");
    // Declared after the alarm set it points to, so it is destroyed first.
    CAlarmGridDoc document;
    document.InitDocument(&alarms, block);
    // The message column is column 1, so this case scrolls down only, while the recipe also
    // scrolls across to column 32001.
    openScrollEdit<CAlarmGridView>(state, document, 1024, kAlarmColMessage);
}
BENCHMARK(AlarmListOf1024Alarms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
