#include "FolderIndex.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "FolderTable.h"
#include "FolderText.h"

namespace pavutil2mfc {

void FolderIndex::rebuild(const FolderShape& shape, const sSTRINGFOLDERENTRY* entries) {
    byHash_.clear();
    free_.clear();
    position_.assign(shape.count, 0);
    shape_ = shape;
    valid_ = true;
    for (WORD index = 1; index < shape.count; ++index) add(index, entries[index]);
}

WORD FolderIndex::findEqual(const sSTRINGFOLDERENTRY* entries, WORD hash, std::string_view text) const {
    const auto found = byHash_.find(hash);
    if (found == byHash_.end()) return 0;
    WORD best = 0;
    for (const WORD index : found->second) {
        if (index >= shape_.count || (best != 0 && index > best)) continue;
        const sSTRINGFOLDERENTRY& candidate = entries[index];
        if (!isFreeEntry(candidate) && candidate.hash == hash && folderTextAt(candidate.text) == text) best = index;
    }
    return best;
}

WORD FolderIndex::findFree(const sSTRINGFOLDERENTRY* entries) {
    while (!free_.empty()) {
        const WORD index = *free_.begin();
        if (index < shape_.count && isFreeEntry(entries[index])) return index;
        free_.erase(free_.begin());
    }
    return 0;
}

void FolderIndex::update(WORD index, const sSTRINGFOLDERENTRY& before, const sSTRINGFOLDERENTRY& after) {
    if (index == 0 || index >= shape_.count) return;
    // The index keeps only whether an entry is free and, when it is not, its
    // hash: a reference count that moves (most changes) leaves it as it is.
    const bool wasFree = isFreeEntry(before);
    if (wasFree == isFreeEntry(after) && (wasFree || before.hash == after.hash)) return;
    remove(index, before);
    add(index, after);
}

void FolderIndex::reshape(const FolderShape& shape) {
    if (shape.count < shape_.count) {
        free_.erase(free_.lower_bound(shape.count), free_.end());
        for (auto& [hash, indexes] : byHash_) {
            std::erase_if(indexes, [&](WORD index) { return index >= shape.count; });
            notePositions(indexes);
        }
    }
    position_.resize(shape.count, 0);
    shape_ = shape;
}

void FolderIndex::add(WORD index, const sSTRINGFOLDERENTRY& entry) {
    if (isFreeEntry(entry)) {
        free_.insert(index);
    } else {
        std::vector<WORD>& indexes = byHash_[entry.hash];
        if (index < position_.size()) position_[index] = static_cast<WORD>(indexes.size());
        indexes.push_back(index);
    }
}

void FolderIndex::remove(WORD index, const sSTRINGFOLDERENTRY& entry) {
    if (isFreeEntry(entry)) {
        free_.erase(index);
        return;
    }
    const auto found = byHash_.find(entry.hash);
    if (found == byHash_.end()) return;
    std::vector<WORD>& indexes = found->second;
    const WORD at = index < position_.size() ? position_[index] : 0;
    if (at < indexes.size() && indexes[at] == index) {
        indexes[at] = indexes.back();
        if (indexes[at] < position_.size()) position_[indexes[at]] = at;
        indexes.pop_back();
    } else {
        // The entry was changed behind the index's back: its place is not known.
        std::erase(indexes, index);
        notePositions(indexes);
    }
    if (indexes.empty()) byHash_.erase(found);
}

void FolderIndex::notePositions(const std::vector<WORD>& indexes) {
    for (std::size_t at = 0; at < indexes.size(); ++at)
        if (indexes[at] < position_.size()) position_[indexes[at]] = static_cast<WORD>(at);
}

namespace {

// The indexes of the hosts used last, the latest first. A project's folder
// is used by one host at a time, so a handful covers every open project; an
// index that fell off is rebuilt from its table when its host comes back.
constexpr std::size_t kKeptIndexes = 8;

struct IndexRegistry {
    std::mutex mutex;
    std::vector<std::pair<const sPROJECT*, std::shared_ptr<FolderIndex>>> recent;
};

IndexRegistry& registry() {
    static IndexRegistry* instance = new IndexRegistry;  // lives until the process ends
    return *instance;
}

}  // namespace

std::shared_ptr<FolderIndex> folderIndexOf(const sPROJECT* host) {
    IndexRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = std::find_if(r.recent.begin(), r.recent.end(), [&](const auto& kept) { return kept.first == host; });
    if (found == r.recent.end()) {
        if (r.recent.size() == kKeptIndexes) r.recent.pop_back();
        r.recent.emplace_back(host, std::make_shared<FolderIndex>());
        found = std::prev(r.recent.end());
    }
    std::rotate(r.recent.begin(), found, std::next(found));
    return r.recent.front().second;
}

void dropFolderIndex(const sPROJECT* host) {
    IndexRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.recent, [&](const auto& kept) { return kept.first == host; });
}

}  // namespace pavutil2mfc
