// CProjectTagVector: the tags the project's controller references are bound
// to. A reference keeps the 1-based position of its tag here; the entry
// keeps the full tag name ("group.tag", with "dictionary." in front for a tag
// of another dictionary than its node's), the network node and the resolved
// controller address, so the project is encoded and checked without asking
// the tag database for every reference. Entries are never reordered or
// removed singly: a position stays valid until DeleteAll.
#pragma once

#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "modelservices/TagServices.h"

class PAVIMOTEXT_EXPORT CProjectTagVector : public CTagVector {
public:
    // What a new entry needs of the project: the node number the panel
    // network gives a reference's two node words, and the controller address
    // the node's tag database and driver give a full tag name (zero when
    // the name is not resolved).
    class Resolver {
    public:
        virtual ~Resolver() = default;
        virtual WORD NodeNumber(WORD protocolCode, WORD nodeCode) = 0;
        virtual uPLCADR ResolveAddress(const std::string& fullName, WORD protocolCode, WORD nodeCode) = 0;
    };

    // Without a resolver every node is 0 and no name is resolved.
    explicit CProjectTagVector(Resolver* resolver = nullptr) : resolver_(resolver) {}

    int FindOrAddTag(const std::string& name, WORD protocolCode, WORD nodeCode, const uPLCADR& address,
                     BYTE flag) override;
    std::string GetItemName(int index) const override;
    void DeleteAll() override { entries_.clear(); }
    int AddTag(const std::string& name, const uPLCADR& address, WORD kind, BYTE flag) override;
    int GetCount() const override { return static_cast<int>(entries_.size()); }
    std::optional<Tag> GetTag(int index) const override;
    // The node number of entry `index`; 0 out of range.
    WORD GetNode(int index) const;
    // Takes the entries of another list as they stand, position for
    // position, nodes included: every index into that list names the same
    // tag in this one.
    void CopyEntriesFrom(const CProjectTagVector& other) { entries_ = other.entries_; }

private:
    struct Entry {
        Tag tag;
        WORD node = 0;
    };
    WORD nodeOf(WORD protocolCode, WORD nodeCode) const;
    int find(const std::string& name, WORD node) const;
    const Entry* at(int index) const;

    Resolver* resolver_;
    std::vector<Entry> entries_;
};
