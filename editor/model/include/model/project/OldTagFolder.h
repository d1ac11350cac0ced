// The tag folder of the project image (root +802, sTAGFOLDER with 45-byte
// sTAGREC records) on the document's side: before an image is built for the
// panel, the tags of the controllers whose panel drivers read their tags
// from that folder are gathered here and written into it, and every
// reference bound to one of them gets its folder index; after the build the
// folder is released again. A project of an older editor brings a folder of
// its own: on open its tags move into the project's tag list.
#pragma once

#include <string>
#include <vector>

#include "model/project/LegacyTags.h"
#include "sTAGFOLDER.h"
#include "uPLCADR.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

struct sPROJECT;

class CTagVector;

class PAVIMOMODEL_EXPORT COldTagFolder : public CLegacyTags {
public:
    // A project tag: its full name ("group.tag") and controller reference.
    struct Tag {
        std::string name;
        uPLCADR reference{};
    };

    // Takes the tags of the list that belong to the panel-network node (the
    // node id in the reference's word at 22); a tag already held is not
    // taken twice. The number taken.
    int ImportNodeTags(const std::vector<Tag>& tags, WORD node);
    // The same for a controller whose plug-in downloads all its tags.
    int ImportDriverTags(const std::string& nodeName, const std::vector<Tag>& tags, WORD node);

    // Writes the folder's tags into the image's folder, whose old records are
    // released first: the tag records sorted by the reference words at 22
    // and 26 (unsigned) and then by the name after its first ".", then one
    // group record for each group part (the text before the first "."), the
    // first group met in the last record, the next before it. A tag's name
    // is its part after the first "." and its parent the group's id. False,
    // with an empty folder, when the tags do not fit in one block or memory
    // runs out.
    bool BuildTagBlock(sTAGFOLDER& folder, sPROJECT& host) const;
    // Shrinks the folder's record block to the records it counts.
    static void Compact(sTAGFOLDER& folder);
    // Empties the folder; then, when `release` (the plug-in keeps old tags,
    // or the caller forces it), releases the image's folder: every record's
    // name, the block, the count.
    void FreeTagBlock(sTAGFOLDER& folder, sPROJECT& host, bool release);

    // Takes every tag of the list (in the list's order) in place of those
    // held, then builds the folder from them.
    bool Build(sTAGFOLDER& folder, sPROJECT& host, const CTagVector& tags);

    // The folder the name lookups of a walk read; the document points it at
    // the image's folder after every open.
    void SetFolder(sTAGFOLDER* folder, sPROJECT* host) {
        folder_ = folder;
        host_ = host;
    }
    // Every reference bound to a tag of the list gets the folder index of
    // that tag (0 when the folder holds no such tag) and bit 7 of byte 25.
    void AssignLegacyIndices(LegacyReferenceSet& references, const CTagVector& tags);
    // Clears every legacy binding; then, when `freeFolder` (the first
    // protocol's plug-in reads old tags, or the caller forces it), releases
    // the folder set by SetFolder: the records' names, the block, the count.
    void Release(LegacyReferenceSet& references, bool freeFolder);

    void Empty() { tags_.clear(); }
    const std::vector<Tag>& GetTags() const { return tags_; }

protected:
    // Folder record `tagIndex` of the reference: "group.name" with every "."
    // of the group's name as "_", "Group0.name" for a tag without group, a
    // group's own name; none for a record that is missing or damaged (a
    // name, group id or group that the folder does not hold).
    std::optional<std::string> GetNameOfReference(const uPLCADR& reference) override;
    // The id of the tag record whose group and own name are the name's
    // parts before and after its first "." and whose node words are these;
    // 0 when none (tags without group are never found).
    WORD FindLegacyIndex(const std::string& name, WORD protocolCode, WORD nodeKey) override;

private:
    void bindToFolder(uPLCADR* reference, const CTagVector& tags);
    int importFor(const std::vector<Tag>& tags, WORD node);

    std::vector<Tag> tags_;
    sTAGFOLDER* folder_ = nullptr;
    sPROJECT* host_ = nullptr;
};
