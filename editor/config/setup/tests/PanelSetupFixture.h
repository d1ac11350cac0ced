// Model files, display descriptions and working copies for the panel setup
// sheet: three models (two plain ones and the generic one) in a "Panels"
// folder beside a display description file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/PanelSetupDlg.h"
#include "testsupport/TempFolder.h"

namespace setuptest {

class PanelSetupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes (or replaces) a model file of the "Panels" folder.
    void writeModel(const std::string& file, const std::string& text);
    void writeMainIni(const std::string& text);
    // A sheet over the working copies, on the fixture's folder.
    std::unique_ptr<setup::CPanelSetupDlg> makeSheet();
    // A bitmap file of the given size that starts with "BM".
    void writePicture(const std::string& file, std::size_t size, bool bitmap = true);
    void writePanelPicture(const std::string& file);

    testsupport::TempFolder folder;
    std::string programFolder;
    CTargetSetupData targetSetup;
    CPanelDisplayData panelModel;
    CPanelRPTData passthrough;
    setup::EthernetBlock ethernet{};
    std::vector<std::array<BYTE, 134>> nodeDrivers;
    WORD projectWord = 0;
    std::string uploadPassword;
};

// The bytes of a record, for comparing whole chunks.
template <typename Record>
std::vector<BYTE> bytesOf(const Record& record) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(begin, begin + sizeof(Record));
}

}  // namespace setuptest
