// Fills, measures and paginates a table of 100,000 rows of 4 text columns
// on an A4 body at 600 dots per inch, and draws every page into a PDF file.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "SampleTable.h"
#include "reportlayout/CTableContainer.h"
#include "reportshell/DeviceMapping.h"
#include "win32ui/application.h"
#include "win32ui/print.h"

namespace {

void PaginateAndPrint(benchmark::State& state) {
    win32::ensureGuiApplication();
    QTemporaryDir folder;
    const std::string file = (folder.path() + "/bench.pdf").toStdString();
    GetReportDeviceMapping() = CReportDeviceMapping{600.0f, 600.0f, 0, 0};
    int pages = 0;
    for (auto _ : state) {
        CSampleTable table(100000, 4);
        CTableContainer container;
        container.AddTable(&table);
        container.SetBodyOrigin(15.0f, 15.0f);
        container.SetBodyWidth(180.0f);
        container.SetBodyHeight(267.0f);
        const DEVMODEA settings = a4Settings(600);
        const HDC dc = CreateDC("PDF", "PDF", file.c_str(), &settings);
        pages = container.Paginate(dc, nullptr, nullptr);
        printPages(container, dc, pages);
        DeleteDC(dc);
        container.ReleaseTables();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PaginateAndPrint)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
