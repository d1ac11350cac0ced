#include "ssfdc/Simulation.h"

#include "CardImage.h"
#include "SimulationState.h"
#include "ssfdc/P32SSFDCLib10.h"

namespace ssfdc {

SimulationState& simulationState() {
    static SimulationState state;
    return state;
}

std::string simulatedImagePath() { return imagePath(); }

void serveCardFromMemory(std::vector<BYTE>* card) { serveCard(card); }

void setFailingWritePages(std::set<unsigned> pages) { simulationState().failingWritePages = std::move(pages); }

void setFailingReadPages(std::set<unsigned> pages) { simulationState().failingReadPages = std::move(pages); }

void setReportedDeviceCode(std::optional<BYTE> code) { simulationState().reportedDeviceCode = code; }

namespace {

SSFDCDriverFeatures programmerFeatures() { return SSFDC_FEATURE_BLOCK_TEST; }

// The programmer's own test of a run of pages (the first bytesPerPage bytes
// of each): bad when any of them lies in a failed block or refuses writes.
TestResult programmerBlockTest(unsigned firstPage, unsigned bytesPerPage, unsigned pages) {
    const auto image = CardImage::open();
    if (!image || pages == 0) return SSFDC_TEST_NOT_TESTED;
    const auto& type = *image->geometry().type;
    if (bytesPerPage == 0 || bytesPerPage > type.bytesPerPage || firstPage >= image->geometry().pages() ||
        pages > image->geometry().pages() - firstPage)
        return SSFDC_TEST_NOT_TESTED;
    for (unsigned page = firstPage; page < firstPage + pages; ++page) {
        if (simulated_bad_blocks.count(page / type.pagesPerBlock) != 0 ||
            simulationState().failingWritePages.count(page) != 0)
            return SSFDC_TEST_BAD;
    }
    return SSFDC_TEST_GOOD;
}

}  // namespace

void enableProgrammerBlockTest(bool on) {
    GetSSFDCFeatures = on ? programmerFeatures : nullptr;
    TestSSFDC = on ? programmerBlockTest : nullptr;
}

void resetSimulation() {
    serveCard(nullptr);
    simulationState() = SimulationState{};
    enableProgrammerBlockTest(false);
    simulated_bad_blocks.clear();
}

}  // namespace ssfdc
