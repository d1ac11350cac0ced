// The open step of a CoDeSys project with its symbol file: field addresses
// take their tag names from the symbol file.
#include <gtest/gtest.h>

#include <map>

#include "projecttext/AddFileTags.h"
#include "projecttext/ProjectTagVector.h"

namespace {

// A symbol file that names the addresses by their first byte; adapting an
// address marks its second byte.
class FakeSymbols : public CAddFileTags::SymbolFile {
public:
    std::optional<std::string> TagNameOf(const uPLCADR& reference) override {
        const auto found = names.find(reference.bytes[0]);
        if (found == names.end()) return std::nullopt;
        return found->second;
    }
    void AdaptAddress(uPLCADR& reference) override { reference.bytes[1] = 0xAD; }
    std::map<BYTE, std::string> names{{1, "PLC_PRG.Speed"}, {2, "PLC_PRG.Level"}, {3, ""}};
};

uPLCADR Address(BYTE first) {
    uPLCADR address{};
    address.bytes[0] = first;
    return address;
}

TEST(AddFileTags, FieldAddressesTakeTheirTagsFromTheSymbolFile) {
    uPLCADR main = Address(1), extra = Address(2), unnamed = Address(3), unknown = Address(9), root = Address(1);
    unknown.record.tagListIndex = 4;
    LegacyReferenceSet references;
    references.fields.push_back({&main, {&extra, &unnamed}});
    references.fields.push_back({&unknown, {}});
    references.project.push_back(&root);

    FakeSymbols symbols;
    CProjectTagVector tags;
    CAddFileTags(symbols).Run(references, tags);

    ASSERT_EQ(tags.GetCount(), 2);
    EXPECT_EQ(tags.GetItemName(main.record.tagListIndex), "PLC_PRG.Speed");
    EXPECT_EQ(tags.GetItemName(extra.record.tagListIndex), "PLC_PRG.Level");
    EXPECT_EQ(int{unnamed.record.tagListIndex}, 0) << "an empty name binds nothing";
    EXPECT_EQ(int{unknown.record.tagListIndex}, 4) << "an address the file does not name keeps its tag";
    EXPECT_EQ(int{main.bytes[1]}, 0xAD);
    EXPECT_EQ(int{unknown.bytes[1]}, 0xAD);
    EXPECT_EQ(int{extra.bytes[1]}, 0) << "extra records keep their address";
    EXPECT_EQ(int{root.record.tagListIndex}, 0) << "the project's own references are not visited";
    EXPECT_EQ(int{root.bytes[1]}, 0);
}

}  // namespace
