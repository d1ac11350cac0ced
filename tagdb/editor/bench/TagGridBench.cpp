// The tag grid on a group of 20,000 tags: open, scroll to the last row,
// delete 1,000 scattered rows as one undoable step; and the import of a CSV
// file of 10,000 and of 20,000 tags.
//
// The run ends with the target beside the figure and a line "met" or
// "missed": 10,000 tags imported in under 0.5 s.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tagbench/DicMgr.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "tagbench/TagBenchDoc.h"
#include "tagbench/TagBenchView.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagImportRun.h"
#include "mdb/MDCDbMgr.h"
#include "testsupport/BenchVerdict.h"
#include "testsupport/JudgedBench.h"
#include "win32ui/testing.h"

namespace {

// The benchmarks share one pattern: makeDatabase writes a fresh SQLite tag database, a Session
// starts the whole editor on it, and the grid or the import is driven through the editor's own
// classes. BM_ImportCsv also leaves its best time in g_importSeconds, which report compares with
// the target. main has to set g_folder first, since the databases and CSV files are created below
// it.
constexpr int kTags = 20000;
constexpr int kDeleted = 1000;
constexpr int kTargetImport = 10000;
constexpr double kImportTargetSeconds = 0.5;
// The fastest round of the import of kTargetImport tags; 0 until measured.
double g_importSeconds = 0;

std::filesystem::path g_folder;

// Builds the file from the schema script plus one dictionary, one group and kTags tags, and
// returns its path. The recursive query counts from 1 to 20000; i = 300 gives tag T300 at DB10
// DW44, since 300 % 256 = 44. An SQL error is only printed, and the path is returned all the same.
std::string makeDatabase() {
    const std::filesystem::path path = g_folder / ("bench" + std::to_string(std::rand()) + ".mdb");
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream sql;
    sql << script.rdbuf();
    sql << "INSERT INTO DictionaryTable VALUES ('D1', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2);"
           "INSERT INTO GroupTable (GroupId, Dictionary, \"Group\") VALUES (1, 'D1', 'G');"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        << kTags
        << ") INSERT INTO TagTable SELECT 1, 'T' || i, 'DB10 DW' || (i % 256), 'WORD(Bin)', 'c' || i FROM n;";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK) fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return path.string();
}

struct Session {
    explicit Session(const std::string& database) {
        args = {"/nosplash", database};
        // The pointers refer to the strings in the member args, so the texts outlive this
        // constructor; the array itself does not.
        const char* argv[] = {args[0].c_str(), args[1].c_str()};
        app = std::make_unique<CTagBenchApp>();
        app->SetCommandLine(2, argv);
        app->InitInstance();
    }
    // The main window is closed before ExitInstance, and the application object is freed only
    // after this body, when the members are destroyed.
    ~Session() {
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
    }
    CTagBenchView* open() {
        // "D1" and group 1 are the rows that makeDatabase inserts, so the two must change
        // together.
        CTagBenchDoc* doc = TagBenchGroupTemplate()->OpenGroup("", g_pDicMgr->FindGroupManager("D1"), 1);
        return doc != nullptr ? dynamic_cast<CTagBenchView*>(doc->GetViews().front()) : nullptr;
    }
    std::vector<std::string> args;
    std::unique_ptr<CTagBenchApp> app;
    // Members are constructed before the constructor body and destroyed after the destructor body,
    // so this one exists during both InitInstance and ExitInstance.
    win32::MessageBoxSink boxes;
};

void BM_OpenGroup(benchmark::State& state) {
    const std::string database = makeDatabase();
    for (auto _ : state) {
        // The session lives for one round, so the time covers starting the editor, opening the
        // group and shutting down again. The database is made once, outside the loop.
        Session session(database);
        benchmark::DoNotOptimize(session.open());
    }
}

void BM_ScrollToLastRow(benchmark::State& state) {
    Session session(makeDatabase());
    CTagBenchView* view = session.open();
    for (auto _ : state) {
        // Going back to the first record gives each LastRecord call the full distance to cover.
        view->Grid().FirstRecord();
        view->Grid().LastRecord();
        // What a repaint reads: the rows now in view.
        const ROWCOL last = view->Grid().GetLastRecordRow();
        // With 20000 rows this reads rows 19960 to 20000, which is 41 rows; with 40 or fewer it
        // starts at row 1.
        for (ROWCOL row = last > 40 ? last - 40 : 1; row <= last; ++row)
            for (ROWCOL col = kColTag; col <= kColComment; ++col) benchmark::DoNotOptimize(view->Grid().GetValueRowCol(row, col));
    }
}

void BM_DeleteScatteredRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting changes the data, so each round gets its own database and editor, built while
        // the clock is stopped.
        auto session = std::make_unique<Session>(makeDatabase());
        CTagBenchView* view = session->open();
        for (int i = 0; i < kDeleted; ++i) {
            // The step is 20000 / 1000 = 20, so the selected rows are 1, 21, 41 and so on up to
            // 19981, no two of them adjacent.
            const ROWCOL row = 1 + static_cast<ROWCOL>(i) * (kTags / kDeleted);
            view->Grid().SelectRange(CGXRange(row, 1, row, 5));
        }
        state.ResumeTiming();
        view->OnDeleteRecords();
        state.PauseTiming();
        if (view->Grid().GetLastRecordRow() != kTags - kDeleted) state.SkipWithError("rows were not deleted");
        // Shut down here explicitly, so that closing the editor falls in the paused time.
        session.reset();
        state.ResumeTiming();
    }
}

// A CSV file of that many tags read and written into the dictionary's group
// "New group" (emptied before each round), as the import run does it.
void BM_ImportCsv(benchmark::State& state) {
    const int tags = static_cast<int>(state.range(0));
    // The inner block closes the stream, so the whole file is flushed before the first import
    // reads it.
    const std::filesystem::path csv = g_folder / ("import" + std::to_string(tags) + ".csv");
    {
        std::ofstream out(csv, std::ios::binary);
        for (int i = 0; i < tags; ++i) out << "I" << i << ",DB10 DW" << (i % 256) << ",WORD(Bin),c" << i << "\r\n";
    }
    Session session(makeDatabase());
    g_pDicMgr->m_importColumns = EmptyColumnList();
    // Each code goes into the slot one below its value, so a code must lie between 1 and 15, the
    // size of the array.
    for (int code : {kTagName, kTagAddress, kTagFormat, kTagComment}) g_pDicMgr->m_importColumns[static_cast<std::size_t>(code - 1)] = code;
    CGroupManager& groups = *g_pDicMgr->FindGroupManager("D1");
    std::int64_t rows = 0;
    for (auto _ : state) {
        // A clock of its own supplies the figure for the verdict; it spans reading the file,
        // writing the tags and freeing the records.
        const auto start = std::chrono::steady_clock::now();
        std::vector<MDCTagItem*> records;
        ReadTextFile("D1", records, csv.c_str(), 0, 1, 0, g_pDicMgr->m_importColumns);
        const int imported = WriteImportedTags(groups, records, false).imported;
        rows += imported;
        FreeTagRecords(records);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (imported != tags) state.SkipWithError("not every tag was imported");
        // Only complete rounds of 10000 tags count, and the fastest is kept; the 20000 run never
        // touches the figure.
        if (tags == kTargetImport && imported == tags)
            g_importSeconds = g_importSeconds > 0 ? std::min(g_importSeconds, seconds) : seconds;
        // Empties the group with the clock stopped, so the next round does not meet the same tag
        // names. The row in GroupTable stays.
        sqlite3_exec(groups.GetDbMgr()->GetDatabase()->handle(),
                     "DELETE FROM TagTable WHERE GroupId IN (SELECT GroupId FROM GroupTable WHERE \"Group\" = 'New group')",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

// The import figure beside its target.
void report(testsupport::BenchVerdict& verdict) {
    // Zero means that no complete round ran, for example when a filter left the import out.
    if (g_importSeconds <= 0) return verdict.unmeasured("the import of %d tags was not measured", kTargetImport);
    // The comparison is strict: exactly 0.5 s misses the target.
    verdict.figure(g_importSeconds < kImportTargetSeconds, "import of %d tags: %.3f s (target < %.1f s)", kTargetImport,
                   g_importSeconds, kImportTargetSeconds);
}

BENCHMARK(BM_OpenGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteScatteredRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportCsv)->Arg(kTargetImport)->Arg(kTags)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/taggridbench.XXXXXX";
    g_folder = ::mkdtemp(pattern);
    // The editor's settings stay out of the user's profile.
    setenv("PAVIMO_REGISTRY_USER", (g_folder / "registry-user").c_str(), 1);
    setenv("PAVIMO_REGISTRY_MACHINE", (g_folder / "registry-machine").c_str(), 1);
    // The final 0 keeps a platform already set in the environment, while the registry folders
    // above are always overwritten.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return testsupport::RunJudgedBench(argc, argv, [](testsupport::BenchVerdict& verdict) {
        // The figure is held in memory, so the folder can go before the report.
        std::filesystem::remove_all(g_folder);
        report(verdict);
    });
}
