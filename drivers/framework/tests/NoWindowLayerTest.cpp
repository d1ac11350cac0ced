// A plug-in loaded by a program that has no window layer at hand (none loaded,
// none in its folder): the dialog exports answer as cancelled, the failure is
// reported once, and the windowless exports go on working.
#include <gtest/gtest.h>

#include <string>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "win32/module.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(PluginWithoutWindowLayer, DialogsAnswerCancelledAndTheFailureIsReportedOnce) {
    const HMODULE module = LoadLibrary(PLC_TEST_PLUGIN);
    ASSERT_NE(module, nullptr);
    const auto setupDialog = reinterpret_cast<decltype(&ExecPlcSetupDlg)>(GetProcAddress(module, "ExecPlcSetupDlg"));
    const auto formatName =
        reinterpret_cast<decltype(&ExpGetDataFormatStringFromId)>(GetProcAddress(module, "ExpGetDataFormatStringFromId"));
    ASSERT_NE(setupDialog, nullptr);
    ASSERT_NE(formatName, nullptr);

    PlcSetupDlgRecord record{};
    record.size = sizeof record;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(setupDialog(nullptr, &record), FALSE);
    EXPECT_EQ(setupDialog(nullptr, &record), FALSE);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(errors, "libplatform_win32ui.dll cannot be loaded"), 1u) << errors;
    EXPECT_EQ(GetModuleHandle("libplatform_win32ui.dll"), nullptr);

    char name[32] = {};
    EXPECT_GT(formatName(1, name, sizeof name), 0);
    FreeLibrary(module);
}

}  // namespace
