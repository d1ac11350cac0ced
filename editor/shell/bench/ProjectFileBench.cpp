// Opening and saving a project in the editor, as a user waits for it: the
// seeded synthetic project of the test support (20 fields a page, two
// languages) of 100, 1,000 and 10,000 pages, opened through the program's
// File Open path (the document manager's OpenDocumentFile) and saved through
// the document's save with its data changed, in this process with Qt's
// offscreen platform, a private registry and home. Each figure is the
// processor time of the process (all its threads), not the wall clock, the
// median of the size's iterations.
//
// The run ends with the verdict: open and save of 1,000 pages each under a
// second, and the cost per page at 10,000 pages within a quarter of that at
// 1,000 (the editor's work grows with the project, not faster).
// Not a test: run it by hand from the program folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TestProject.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/CpuClock.h"
#include "testsupport/JudgedBench.h"
#include "testsupport/OwnUserEnvironment.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr char kMagic[] = "Mirak Project File\x1A";
constexpr int kFieldsPerPage = 20;

// The middle of the iterations' seconds: a 10,000-page run is a few
// iterations, the first of them touching its memory for the first time.
double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

// Seconds of processor time of one open or save, by operation and pages.
std::map<std::string, std::map<int, double>>& figures() {
    static std::map<std::string, std::map<int, double>> measured;
    return measured;
}

// One editor of this process, started as the program starts, with a project
// of each size written beside it once: its header file made by File New and
// its data file the codec's body of the synthetic project.
class Editor : public shelltest::EditorFixture {
public:
    Editor() {
        shipIniFiles();
        started = start() && app->m_pMainWnd != nullptr;
    }
    ~Editor() override { TearDown(); }

    bool started = false;

    // The header file of the project of `pages` pages, or empty when it
    // could not be written.
    std::string project(int pages) {
        const std::string name = "P" + std::to_string(pages);
        const std::filesystem::path header = folder.path() / "projects" / (name + ".ppr");
        if (std::filesystem::exists(header)) return header.string();
        newProjectThroughWizard(name);
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || !doc->OnSaveDocument(header.string().c_str())) return {};
        doc->OnCloseDocument();
        const HGLOBAL synthetic =
            testsupport::BuildSyntheticProject({.pages = pages, .fieldsPerPage = kFieldsPerPage, .seed = 1});
        const std::vector<BYTE> body = mprjtest::Save(codec, synthetic);
        testsupport::ReleaseProject(synthetic);
        if (body.empty()) return {};
        folder.write("projects/" + name + ".mpr", std::string(kMagic) + std::string(body.begin(), body.end()));
        return header.string();
    }

    // The project opened as File Open opens it: the document, or null. The
    // tag database the project names is not there; the user goes on without it.
    CPavimoDoc* open(const std::string& header, double& seconds) {
        win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDCANCEL); });
        const double start = testsupport::ProcessCpuSeconds();
        app->OpenDocumentFile(header.c_str());
        seconds = testsupport::ProcessCpuSeconds() - start;
        win32::clearDialogScripts();
        return app->GetCurrentDoc();
    }

    const std::vector<win32::MessageBoxRequest>& boxesShown() const { return boxes.shown(); }

private:
    void TestBody() override {}
    mprjtest::Codec codec;
};

// Made by the first benchmark, ended in main before the program's statics go.
std::unique_ptr<Editor>& editorSlot() {
    static std::unique_ptr<Editor> one;
    return one;
}
Editor& editor() {
    if (!editorSlot()) editorSlot() = std::make_unique<Editor>();
    return *editorSlot();
}

void BM_OpenProject(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    Editor& e = editor();
    if (!e.started) return state.SkipWithError("the editor does not start");
    const std::string header = e.project(pages);
    if (header.empty()) return state.SkipWithError("the project could not be written");
    std::vector<double> runs;
    for (auto _ : state) {
        double seconds = 0;
        CPavimoDoc* doc = e.open(header, seconds);
        if (doc == nullptr) return state.SkipWithError("the project does not open");
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
        doc->OnCloseDocument();
    }
    const double each = median(runs);
    state.counters["cpu_ms"] = each * 1e3;
    state.counters["us_per_page"] = each / pages * 1e6;
    figures()["open"][pages] = each;
}

void BM_SaveProject(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    Editor& e = editor();
    if (!e.started) return state.SkipWithError("the editor does not start");
    const std::string header = e.project(pages);
    if (header.empty()) return state.SkipWithError("the project could not be written");
    double ignored = 0;
    CPavimoDoc* doc = e.open(header, ignored);
    if (doc == nullptr) return state.SkipWithError("the project does not open");
    std::vector<double> runs;
    for (auto _ : state) {
        // As any edit does: the data file is written again, not only the header.
        doc->SetDataChanged(TRUE);
        const double start = testsupport::ProcessCpuSeconds();
        const BOOL saved = doc->OnSaveDocument(header.c_str());
        const double seconds = testsupport::ProcessCpuSeconds() - start;
        if (!saved) {
            doc->OnCloseDocument();
            return state.SkipWithError("the project does not save");
        }
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    doc->OnCloseDocument();
    const double each = median(runs);
    state.counters["cpu_ms"] = each * 1e3;
    state.counters["us_per_page"] = each / pages * 1e6;
    state.counters["mpr_bytes_per_page"] =
        static_cast<double>(std::filesystem::file_size(std::filesystem::path(header).replace_extension(".mpr"))) / pages;
    figures()["save"][pages] = each;
}

void judge(testsupport::BenchVerdict& verdict) {
    constexpr int kJudged = 1000, kLargest = 10000;
    constexpr double kSeconds = 1.0, kFlat = 0.25;
    for (const char* operation : {"open", "save"}) {
        const auto& sizes = figures()[operation];
        const auto at = sizes.find(kJudged), big = sizes.find(kLargest);
        if (at == sizes.end() || big == sizes.end()) {
            verdict.unmeasured("%s: not measured at %d and %d pages", operation, kJudged, kLargest);
            continue;
        }
        verdict.figure(at->second < kSeconds, "%s of %d pages: %.3f s CPU (target < %.1f s)", operation, kJudged,
                       at->second, kSeconds);
        const double perPage = at->second / kJudged, bigPerPage = big->second / kLargest;
        const double growth = bigPerPage / perPage - 1;
        verdict.figure(growth <= kFlat, "%s per page at %d pages: %.1f us, at %d: %.1f us, %+.0f %% (target <= %+.0f %%)",
                       operation, kJudged, perPage * 1e6, kLargest, bigPerPage * 1e6, growth * 100, kFlat * 100);
    }
    // What the editor told the user on the way (a missing controller plug-in, for one).
    if (editorSlot() && !editorSlot()->boxesShown().empty())
        std::printf("(%zu message boxes answered, the first: \"%s\")\n", editorSlot()->boxesShown().size(),
                    editorSlot()->boxesShown().front().text.c_str());
}

}  // namespace

// The largest project takes over the minimum time in one iteration; it runs
// a fixed three, so that its figure, like the smaller ones, is not one cold run.
BENCHMARK(BM_OpenProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_OpenProject)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_SaveProject)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    testsupport::UseOwnUserEnvironment(testsupport::processTempRoot());
    const int status = testsupport::RunJudgedBench(argc, argv, judge);
    editorSlot().reset();
    return status;
}
