// ReportPavimo's unattended print, as the project editor starts it
// (`/t TEMPLATE /p PROJECT /quit`): the report of two table sets (alarms,
// panel setup and contents; a display preview of every page with its
// pictures and data fields) over the seeded synthetic project of the test
// support of 100 pages (20 fields a page, two languages), printed on the
// "PDF" printer into a file, in this process with Qt's offscreen platform,
// a private registry and home. The figure is the processor time of the
// process (all its threads) from the program's start to the end of its
// message loop, not the wall clock; each run's PDF is read back by poppler
// and must hold the report's pages.
//
// The run ends with the verdict: the 100-page project printed in under two
// seconds.
// Not a test: run it by hand from the program folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "PdfPages.h"
#include "PrintedReport.h"
#include "testsupport/CpuClock.h"
#include "testsupport/JudgedBench.h"
#include "testsupport/OwnUserEnvironment.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kPages = 100;
constexpr int kFieldsPerPage = 20;
constexpr double kTargetSeconds = 2.0;

// The report editor of this process on the tests' profile (one installed
// printer, "PDF"), with the template and the project written once.
class ReportRun : public reportapptest::AppFixture {
public:
    ReportRun() {
        SetUp();
        sendViewCommands = true;  // the run prints as the program does
        pdf = path("report.pdf");
        tpl = writeReport("report.tpl");
        project = writeSyntheticProject("report.mpr");
    }
    ~ReportRun() override { TearDown(); }

    // One run of the program as the command line starts it: its processor
    // seconds, and whether it ended with status 0 and left a PDF file of at
    // least one page a project page.
    bool print(double& seconds, int& printedPages) {
        std::filesystem::remove(pdf);
        const double start = testsupport::ProcessCpuSeconds();
        const BOOL started = this->start({"/t", tpl, "/p", project, "/quit", "/nosplash"});
        const int status = started ? app->Run() : -1;
        seconds = testsupport::ProcessCpuSeconds() - start;
        if (app) app->m_pMainWnd = nullptr;
        app.reset();
        printedPages = pdfpages::pageCount(pdf);
        return started && status == 0 && printedPages >= kPages;
    }

    std::string tpl, project, pdf;

private:
    void TestBody() override {}

    // The template saved by the editor itself, printing into the PDF file.
    std::string writeReport(const std::string& name) {
        if (!start()) return {};
        choosePrinter("", pdf);
        printedreport::buildTwoTableSets(*document()->m_pReport);
        const bool saved = document()->SaveTemplateAs(path(name).c_str());
        close();
        return saved ? path(name) : std::string();
    }

    // The project data file as the project editor writes it.
    std::string writeSyntheticProject(const std::string& name) {
        mprjtest::Codec codec;
        const HGLOBAL synthetic =
            testsupport::BuildSyntheticProject({.pages = kPages, .fieldsPerPage = kFieldsPerPage, .seed = 1});
        const std::vector<BYTE> body = mprjtest::Save(codec, synthetic);
        testsupport::ReleaseProject(synthetic);
        if (body.empty()) return {};
        std::ofstream out(path(name), std::ios::binary);
        out << reportapptest::kProjectHead << '\x1A';
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        return path(name);
    }
};

std::unique_ptr<ReportRun>& runSlot() {
    static std::unique_ptr<ReportRun> one;
    return one;
}

double g_seconds = -1;

void BM_UnattendedPrint(benchmark::State& state) {
    if (!runSlot()) runSlot() = std::make_unique<ReportRun>();
    ReportRun& run = *runSlot();
    if (run.tpl.empty() || run.project.empty()) return state.SkipWithError("the template or project could not be written");
    double total = 0;
    int printed = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!run.print(seconds, printed)) return state.SkipWithError("the run did not print the report");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_seconds = total / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = g_seconds * 1e3;
    state.counters["pdf_pages"] = printed;
}

void judge(testsupport::BenchVerdict& verdict) {
    if (g_seconds < 0) {
        verdict.unmeasured("unattended print of %d pages: not measured", kPages);
        return;
    }
    verdict.figure(g_seconds < kTargetSeconds, "unattended print of a %d-page project to PDF: %.3f s CPU (target < %.1f s)",
                   kPages, g_seconds, kTargetSeconds);
}

}  // namespace

BENCHMARK(BM_UnattendedPrint)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);

int main(int argc, char** argv) {
    testsupport::UseOwnUserEnvironment(testsupport::processTempRoot());
    const int status = testsupport::RunJudgedBench(argc, argv, judge);
    runSlot().reset();
    return status;
}
