// What the data table tests share: a window layer, quiet message boxes, the
// status line caught, cell texts read back, a bare project record or a
// synthetic project with every language selected for printing.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "reportlayout/CRpTable.h"
#include "reporttables/DataTable.h"
#include "rpproject/CProject.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace tablestest {

inline std::string text(CRpTable& table, int row, int column) {
    CSimpleTableCell* cell = table.GetCell(row, column);
    return cell ? cell->m_text : std::string("<no cell>");
}

// The first row whose column 0 holds the label; -1 when none.
inline int rowOf(CRpTable& table, const std::string& label, int column = 0) {
    for (int row = 0; row < table.GetRowCount(); ++row)
        if (text(table, row, column) == label) return row;
    return -1;
}

// Key macro sets of a bare project: each key's state i is event i + 1 with
// that many "Go to next page" commands.
struct MacroKey {
    WORD code;
    std::vector<int> commandsPerState;  // one entry per state
};
struct MacroSet {
    WORD id;  // page index + 1, or bit 15 and the special or global number
    std::vector<MacroKey> keys;
};
inline VADDR writeMacroKey(rptest::BareProject& image, const MacroKey& key) {
    using projectrecord::writeField;
    const VADDR record = image.block(34);
    writeField<WORD>(image.bytes(record), 0, key.code);
    for (std::size_t state = 0; state < key.commandsPerState.size(); ++state) {
        const int commands = key.commandsPerState[state];
        const VADDR action = image.block(8 + 4 * commands);
        writeField<WORD>(image.bytes(action), 2, static_cast<WORD>(state + 1));
        writeField<WORD>(image.bytes(action), 6, static_cast<WORD>(commands));
        for (int c = 0; c < commands; ++c) writeField<WORD>(image.bytes(action), 8 + 4 * c, 1);
        writeField<DWORD>(image.bytes(record), 2 + 4 * state, action);
    }
    return record;
}
inline void writeMacroSets(rptest::BareProject& image, const std::vector<MacroSet>& sets) {
    using projectrecord::writeField;
    // Where the project keeps its macro sets: their count and their table.
    constexpr std::size_t kMacroSetCount = 595, kMacroSets = 597;
    const VADDR table = image.block(2 + 4 * sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const VADDR keys = image.block(4 * sets[s].keys.size() + 4);
        for (std::size_t k = 0; k < sets[s].keys.size(); ++k)
            writeField<DWORD>(image.bytes(keys), 4 * k, writeMacroKey(image, sets[s].keys[k]));
        const VADDR entry = image.block(10);
        writeField<WORD>(image.bytes(entry), 0, sets[s].id);
        writeField<WORD>(image.bytes(entry), 2, static_cast<WORD>(sets[s].keys.size()));
        writeField<DWORD>(image.bytes(entry), 6, keys);
        writeField<DWORD>(image.bytes(table), 2 + 4 * s, entry);
    }
    image.setWord(kMacroSetCount, static_cast<WORD>(sets.size()));
    image.setDword(kMacroSets, table);
}

// A stopwatch whose every reading is the next value of a list.
class SteppedClock {
public:
    explicit SteppedClock(std::vector<DWORD> readings) : readings_(std::move(readings)) {}
    DWORD operator()() { return readings_[std::min(next_++, readings_.size() - 1)]; }

private:
    std::vector<DWORD> readings_;
    std::size_t next_ = 0;
};

// Reaches the symbols a table loaded.
template <typename Table>
class Probe : public Table {
public:
    using Table::Table;
    CBitmap* loaded(UINT id) { return this->m_loadedBitmaps.Find(id); }
    // The cell shows the bitmap of that resource number.
    bool shows(int row, int column, UINT id) {
        CSimpleTableCell* cell = this->GetCell(row, column);
        return cell && cell->m_pBitmap && cell->m_pBitmap == loaded(id);
    }
};

class TablesTest : public ::testing::Test {
protected:
    TablesTest() {
        win32::ensureGuiApplication();
        // No controller plug-in is installed: the reader's notice is answered quietly.
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        SetTableStatusSink([this](int part, const CString& text) { status_.push_back({part, text.GetString()}); });
    }
    ~TablesTest() override {
        SetTableStatusSink({});
        win32::setMessageBoxPresenter(saved_);
        win32::clearDialogScripts();
        if (synthetic_) {
            GlobalUnlock(synthetic_);
            testsupport::ReleaseProject(synthetic_);
        }
    }

    void attachBare() { project_.setProjectHandle(image_.get()); }

    // Picture "LOGO", one variant "LOGO_V" of 30 x 20, placed on page index 0 at each (x, y).
    void logoPicture(const std::vector<std::pair<DWORD, DWORD>>& places) {
        using projectrecord::writeField;
        const VADDR pictures = image_.block(31);
        std::memcpy(image_.bytes(pictures), "LOGO", 4);
        writeField<WORD>(image_.bytes(pictures), 21, 1);
        const VADDR variants = image_.block(31);
        const VADDR uses = image_.block(14 * places.size());
        std::memcpy(image_.bytes(variants), "LOGO_V", 6);
        writeField<WORD>(image_.bytes(variants), 17, 30);
        writeField<WORD>(image_.bytes(variants), 19, 20);
        writeField<WORD>(image_.bytes(variants), 21, static_cast<WORD>(places.size()));
        writeField<DWORD>(image_.bytes(variants), 23, uses);
        for (std::size_t u = 0; u < places.size(); ++u) {
            BYTE* use = image_.bytes(uses) + 14 * u;
            writeField<WORD>(use, 0, 100);  // a normal page
            writeField<DWORD>(use, 6, places[u].first);
            writeField<DWORD>(use, 10, places[u].second);
        }
        image_.setWord(projectrecord::kPictureCount, 1);
        image_.setDword(projectrecord::kPictures, pictures);
        image_.setDword(projectrecord::kPictureUses, variants);
    }

    // A synthetic project; with more than one language all are selected and
    // the language names follow the texts.
    sPROJECT* attachSynthetic(int pages, int languages) {
        testsupport::SyntheticProjectSpec spec;
        spec.pages = pages;
        spec.fieldsPerPage = 1;
        spec.languages = languages;
        spec.recipes = false;
        synthetic_ = testsupport::BuildSyntheticProject(spec);
        auto* record = static_cast<sPROJECT*>(GlobalLock(synthetic_));
        project_.setProjectHandle(record);
        if (languages > 1) {
            win32::scriptNextDialog([](win32::DialogPilot& dialog) {
                dialog.press(724);  // select all
                dialog.press(723);  // OK
            });
            EXPECT_TRUE(project_.DoUserSelection());
            project_.AddLanguageAfterString(true);
        }
        return record;
    }

    struct Status {
        int part;
        std::string text;
    };
    win32::MessageBoxPresenter saved_;
    std::vector<Status> status_;
    rptest::BareProject image_;
    CProject project_;
    HGLOBAL synthetic_ = 0;
};

}  // namespace tablestest
