// The string folder finds equal texts and free entries through a side index.
// Whatever the order of stores, releases and replacements, and whatever other
// code does to the table, it must answer as a walk over the table from entry
// 1 would: the lowest entry with an equal text, else the lowest free entry,
// else a new one at the end.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHash.h"
#include "StringFolderHost.h"
#include "win32/codepage.h"
#include "win32/memory.h"

using namespace pavutil2mfc;

namespace {

// A root record's folder fields, with its table read back entry by entry.
class Host {
public:
    ~Host() { freeTable(); }
    sPROJECT* get() { return reinterpret_cast<sPROJECT*>(bytes_.data()); }
    WORD count() { return folderEntryCount(get()); }
    HGLOBAL handle() { return folderTableHandle(get()); }
    sSTRINGFOLDERENTRY entry(WORD index) {
        sSTRINGFOLDERENTRY e{};
        auto block = win32::resolve(handle() + index * sizeof e, sizeof e);
        if (!block.empty()) std::memcpy(&e, block.data(), sizeof e);
        return e;
    }
    std::string text(WORD index) {
        std::array<char, 256> out{};
        return RemoveString(index, get(), out.data(), static_cast<int>(out.size()), FALSE) ? out.data() : "<none>";
    }
    // As the project's own release does: every text and the table freed, the
    // fields cleared, without a word to the folder.
    void freeTable() {
        for (WORD index = 0; index < count(); ++index) win32::heapFree(entry(index).text);
        if (handle() != 0) GlobalFree(handle());
        setFolderTableHandle(get(), 0);
        setFolderEntryCount(get(), 0);
    }

private:
    alignas(8) std::array<BYTE, 1024> bytes_{};
};

// What the folder must hold: per entry its text and plain reference count
// (0 = free), in table order, the header first.
class Model {
public:
    WORD put(const std::string& text) {
        if (text.empty()) return 0;
        if (refs_.empty()) {
            texts_.assign(1, "");
            refs_.assign(1, 1);
        }
        for (std::size_t i = 1; i < refs_.size(); ++i) {
            if (refs_[i] != 0 && texts_[i] == text) {
                ++refs_[i];
                return static_cast<WORD>(i);
            }
        }
        for (std::size_t i = 1; i < refs_.size(); ++i) {
            if (refs_[i] == 0) return take(i, text);
        }
        texts_.emplace_back();
        refs_.push_back(0);
        return take(refs_.size() - 1, text);
    }
    void release(WORD index) {
        if (index == 0 || index >= refs_.size() || refs_[index] == 0) return;
        if (--refs_[index] != 0) return;
        while (refs_.size() > 1 && refs_.back() == 0) {
            refs_.pop_back();
            texts_.pop_back();
        }
        if (refs_.size() == 1) {
            refs_.clear();
            texts_.clear();
        }
    }
    void addReference(WORD index) {
        if (index < refs_.size() && refs_[index] != 0) ++refs_[index];
    }
    bool replace(WORD index, const std::string& text) {
        if (index == 0 || index >= refs_.size() || refs_[index] == 0) return false;
        texts_[index] = text;
        return true;
    }
    std::size_t count() const { return refs_.size(); }
    WORD refs(std::size_t index) const { return refs_[index]; }
    const std::string& text(std::size_t index) const { return texts_[index]; }
    std::vector<WORD> live() const {
        std::vector<WORD> in;
        for (std::size_t i = 1; i < refs_.size(); ++i)
            if (refs_[i] != 0) in.push_back(static_cast<WORD>(i));
        return in;
    }

private:
    WORD take(std::size_t index, const std::string& text) {
        texts_[index] = text;
        refs_[index] = 1;
        return static_cast<WORD>(index);
    }
    std::vector<std::string> texts_;
    std::vector<WORD> refs_;
};

void expectSame(Host& host, const Model& model) {
    ASSERT_EQ(host.count(), model.count());
    for (WORD index = 1; index < model.count(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(host.entry(index).refCount, model.refs(index));
        if (model.refs(index) != 0) ASSERT_EQ(host.text(index), model.text(index));
    }
}

// Two different texts that file under the same hash, so that the index must
// tell them apart by their text.
std::pair<std::string, std::string> collidingTexts() {
    std::map<WORD, std::string> seen;
    for (int n = 0;; ++n) {
        std::string text = "text " + std::to_string(n);
        auto [at, added] = seen.emplace(hashFolderText(text), text);
        if (!added) return {at->second, text};
    }
}

std::vector<std::string> sampleTexts() {
    auto [first, second] = collidingTexts();
    std::vector<std::string> texts{first, second, "a", "b", "shared", "caption", "Alarm 1", "Alarm 2"};
    for (int n = 0; n < 40; ++n) texts.push_back("field " + std::to_string(n % 13));
    return texts;
}

}  // namespace

// Random stores, releases, extra references and replacements, checked
// against the walk's answers after every step.
TEST(StringFolderIndex, AgreesWithAWalkOverTheTable) {
    const std::vector<std::string> texts = sampleTexts();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Host host;
        Model model;
        std::mt19937 random(seed);
        for (int step = 0; step < 1500; ++step) {
            const std::string& text = texts[random() % texts.size()];
            const std::vector<WORD> live = model.live();
            const WORD someLive = live.empty() ? WORD{0} : live[random() % live.size()];
            switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                ASSERT_EQ(CheckStringIn(text.c_str(), host.get()), model.put(text)) << "step " << step;
                break;
            case 3:
            case 4:
                RemoveString(someLive, host.get(), nullptr, 0, TRUE);
                model.release(someLive);
                break;
            case 5:
                CheckIndexIn(someLive, host.get());
                model.addReference(someLive);
                break;
            case 6:
                ASSERT_EQ(ReplaceString(someLive, text.c_str(), host.get()) != FALSE, model.replace(someLive, text));
                break;
            case 7:
                CompactStringFolder(host.get());  // nothing is unreferenced, so nothing goes
                break;
            }
            expectSame(host, model);
        }
    }
}

TEST(StringFolderIndex, ManyEqualTextsShareOneEntryAndCountEveryHolder) {
    Host host;
    auto [first, second] = collidingTexts();
    for (int n = 0; n < 300; ++n) {
        ASSERT_EQ(CheckStringIn(first.c_str(), host.get()), 1);
        ASSERT_EQ(CheckStringIn(second.c_str(), host.get()), 2);
    }
    EXPECT_EQ(host.count(), 3);
    EXPECT_EQ(host.entry(1).refCount, 300);
    for (int n = 0; n < 299; ++n) RemoveString(1, host.get(), nullptr, 0, TRUE);
    EXPECT_EQ(host.text(1), first);
    RemoveString(1, host.get(), nullptr, 0, TRUE);
    EXPECT_EQ(host.entry(1).refCount, 0);
    EXPECT_EQ(CheckStringIn(second.c_str(), host.get()), 2) << "a text of the same hash is not mistaken";
    EXPECT_EQ(CheckStringIn(first.c_str(), host.get()), 1) << "the freed entry is taken again";
}

// A replaced text is found under its new text only, and the lowest of two
// equal entries is the one shared.
TEST(StringFolderIndex, ReplacedTextsAreFoundUnderTheirNewText) {
    Host host;
    ASSERT_EQ(CheckStringIn("old", host.get()), 1);
    ASSERT_EQ(CheckStringIn("other", host.get()), 2);
    ASSERT_TRUE(ReplaceString(2, "old", host.get()));
    ASSERT_TRUE(ReplaceString(1, "new", host.get()));
    EXPECT_EQ(CheckStringIn("old", host.get()), 2);
    EXPECT_EQ(CheckStringIn("new", host.get()), 1);
    EXPECT_EQ(CheckStringIn("other", host.get()), 3);
    ASSERT_TRUE(ReplaceString(3, "old", host.get()));
    EXPECT_EQ(CheckStringIn("old", host.get()), 2) << "the lowest equal entry";
}

// Other code may free, replace or resize the table without the folder; the
// folder then answers from the table as it finds it.
TEST(StringFolderIndex, FollowsTablesChangedBehindItsBack) {
    struct Case {
        const char* what;
        void (*change)(Host&);
        WORD expectedForC;  // where a new text "c" goes afterwards
        WORD expectedForB;  // where "b" is found afterwards (0: a new entry)
    };
    const Case cases[] = {
        {"table freed", [](Host& host) { host.freeTable(); }, 1, 2},
        {"table replaced by a copy with the entries swapped",
         [](Host& host) {
             const WORD count = host.count();
             std::vector<sSTRINGFOLDERENTRY> entries;
             for (WORD i = 0; i < count; ++i) entries.push_back(host.entry(i));
             std::swap(entries[1], entries[2]);
             const HGLOBAL copy = GlobalAlloc(GHND, count * sizeof(sSTRINGFOLDERENTRY));
             std::memcpy(win32::resolve(copy).data(), entries.data(), count * sizeof(sSTRINGFOLDERENTRY));
             GlobalFree(host.handle());
             setFolderTableHandle(host.get(), copy);
         },
         3, 1},
        {"table grown by two free entries in place",
         [](Host& host) {
             const WORD count = host.count();
             const HGLOBAL grown =
                 GlobalReAlloc(host.handle(), (count + 2) * sizeof(sSTRINGFOLDERENTRY), GMEM_MOVEABLE | GMEM_ZEROINIT);
             setFolderTableHandle(host.get(), grown);
             setFolderEntryCount(host.get(), static_cast<WORD>(count + 2));
         },
         3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        ASSERT_EQ(CheckStringIn("a", host.get()), 1);
        ASSERT_EQ(CheckStringIn("b", host.get()), 2);
        c.change(host);
        EXPECT_EQ(CheckStringIn("c", host.get()), c.expectedForC);
        EXPECT_EQ(CheckStringIn("b", host.get()), c.expectedForB);
    }
}

// More hosts than the folder keeps indexes for, used in turn: each host's
// answers stay right when its index has to be made again.
TEST(StringFolderIndex, ManyHostsInTurn) {
    std::vector<Host> hosts(20);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t h = 0; h < hosts.size(); ++h) {
            const std::string own = "host " + std::to_string(h);
            ASSERT_EQ(CheckStringIn(own.c_str(), hosts[h].get()), 1);
            ASSERT_EQ(CheckStringIn(("round " + std::to_string(round)).c_str(), hosts[h].get()), round + 2);
        }
    }
    for (Host& host : hosts) EXPECT_EQ(host.entry(1).refCount, 3);
}

// Text widths skip the code page for bytes below 0x80; that holds only while
// no double-byte code page has a lead byte there.
TEST(StringFolderText, NoDoubleByteCodePageLeadsBelow0x80) {
    for (UINT codePage : {932u, 936u, 949u, 950u, 1361u}) {
        SCOPED_TRACE(codePage);
        ASSERT_TRUE(IsValidCodePage(codePage));
        for (int byte = 0; byte < 0x80; ++byte) EXPECT_FALSE(IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)));
        EXPECT_TRUE(IsDBCSLeadByteEx(codePage, 0x88)) << "the code page has lead bytes at all";
    }
}
