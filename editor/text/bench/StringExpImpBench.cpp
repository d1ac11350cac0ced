// Timing of the project string export and import: 20,000 static texts in
// three languages on 100 pages, exported and imported back in each
// encoding. Prints the times; run by hand, not by ctest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "PageCmdTestHost.h"
#include "model/project/MLImp.h"
#include "model/text/StaticText.h"
#include "projecttext/StringExpImp.h"

namespace {

// Builds one project in memory, then for each encoding writes its texts to a temporary file and
// reads them back, taking the clock between the steps. The subclass answers the column choice and
// swallows the messages, so neither direction waits for a user. Both passes share one host and one
// language list, so the second exports the project as the first import left it.
class QuietExpImp : public CStringExpImp {
public:
    using CStringExpImp::CStringExpImp;

protected:
    BOOL ChooseImportColumns(const CStringArray&, int& column, int& language) override {
        column = language = -1;
        return TRUE;
    }
    void ShowMessage(const CString&, UINT) override {}
    void ShowImportErrors(const std::vector<CImportError>&) override {}
};

TEST(StringExpImpBench, TwentyThousandTextsInThreeLanguages) {
    constexpr int kPages = 100, kTextsPerPage = 200;
    pagecmdtest::FakePageHost host(kPages);
    host.image.AddLanguages(3);
    CMLImp languages;
    languages.LoadFromImage(&host.image.Project());
    languages.RenameLanguage(0, "English");
    languages.RenameLanguage(1, "Deutsch");
    languages.RenameLanguage(2, "Francais");
    for (int page = 1; page <= kPages; ++page)
        for (int i = 0; i < kTextsPerPage; ++i) {
            auto* label = new CStaticText;
            // Pages count from 1 and i stays below 1000, so no number repeats: page 3 with i = 17
            // gives 3017.
            label->SetNumber(static_cast<DWORD>(page * 1000 + i));
            label->SetRectExact({0, 0, 80, 16});
            // The semicolon and quotes are CCsvFile's default separator and quote character, so
            // its writer must quote such a field and double the inner quotes.
            for (int language = 0; language < 3; ++language)
                label->SetText(language, "Text " + std::to_string(i) + "; \"language\" " + std::to_string(language));
            host.pages.FindPage(page)->AddObject(&host.env.document, label, false, true);
        }
    const std::string path = (std::filesystem::temp_directory_path() / "strings_bench.csv").string();
    for (const BOOL unicode : {FALSE, TRUE}) {
        QuietExpImp exporter(&host, &languages, FALSE);
        const auto start = std::chrono::steady_clock::now();
        // A failed export ends the test, as the import and the size need its file.
        ASSERT_TRUE(exporter.ExportToFile(path.c_str(), unicode, 0));
        const auto exported = std::chrono::steady_clock::now();
        // Building the importer counts in the import time; the exporter is built before its clock
        // starts.
        QuietExpImp importer(&host, &languages, FALSE);
        EXPECT_EQ(importer.ImportFromFile(path.c_str()), 1);
        const auto imported = std::chrono::steady_clock::now();
        using ms = std::chrono::milliseconds;
        // The casts match %ju and %lld; duration_cast drops fractions, so 12.9 ms prints as 12.
        std::printf("%s: %d texts x 3 languages, file %ju bytes: export %lld ms, import %lld ms\n",
                    unicode ? "UTF-16" : "ANSI", kPages * kTextsPerPage,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(path)),
                    static_cast<long long>(std::chrono::duration_cast<ms>(exported - start).count()),
                    static_cast<long long>(std::chrono::duration_cast<ms>(imported - exported).count()));
    }
    std::filesystem::remove(path);
}

}  // namespace
