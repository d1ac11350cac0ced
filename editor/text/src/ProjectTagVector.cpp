#include "projecttext/ProjectTagVector.h"

#include <algorithm>

WORD CProjectTagVector::nodeOf(WORD protocolCode, WORD nodeCode) const {
    return resolver_ ? resolver_->NodeNumber(protocolCode, nodeCode) : 0;
}

int CProjectTagVector::find(const std::string& name, WORD node) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.node == node && entry.tag.name == name; });
    return found == entries_.end() ? 0 : static_cast<int>(found - entries_.begin()) + 1;
}

const CProjectTagVector::Entry* CProjectTagVector::at(int index) const {
    if (index < 1 || index > GetCount()) return nullptr;
    return &entries_[static_cast<std::size_t>(index - 1)];
}

int CProjectTagVector::FindOrAddTag(const std::string& name, WORD protocolCode, WORD nodeCode, const uPLCADR&,
                                    BYTE flag) {
    if (name.empty()) return 0;
    const WORD node = nodeOf(protocolCode, nodeCode);
    if (const int index = find(name, node)) return index;
    Entry entry;
    entry.tag.name = name;
    entry.tag.address = resolver_ ? resolver_->ResolveAddress(name, protocolCode, nodeCode) : uPLCADR{};
    // The entry's address names the reference's node whatever the database gave.
    entry.tag.address.record.protocolCode = protocolCode;
    entry.tag.address.record.nodeKey = nodeCode;
    entry.tag.flag = flag;
    entry.node = node;
    entries_.push_back(std::move(entry));
    return GetCount();
}

int CProjectTagVector::AddTag(const std::string& name, const uPLCADR& address, WORD kind, BYTE flag) {
    if (name.empty()) return 0;
    const WORD node = nodeOf(address.record.protocolCode, address.record.nodeKey);
    if (const int index = find(name, node)) return index;
    entries_.push_back({Tag{name, address, kind, flag}, node});
    return GetCount();
}

std::string CProjectTagVector::GetItemName(int index) const {
    const Entry* entry = at(index);
    return entry ? entry->tag.name : std::string();
}

std::optional<CTagVector::Tag> CProjectTagVector::GetTag(int index) const {
    const Entry* entry = at(index);
    if (!entry) return std::nullopt;
    return entry->tag;
}

WORD CProjectTagVector::GetNode(int index) const {
    const Entry* entry = at(index);
    return entry ? entry->node : WORD{0};
}
