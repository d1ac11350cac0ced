// The tag folder of the project image (root +802, sTAGFOLDER with 45-byte
// sTAGREC records) on the document's side: before an image is built for the
// panel, the tags of the controllers whose panel drivers read their tags
// from that folder are gathered here and written into it; after the build
// the folder is released again.
#pragma once

#include <string>
#include <vector>

#include "sTAGFOLDER.h"
#include "uPLCADR.h"
#include "win32/types.h"

struct sPROJECT;

class COldTagFolder {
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

    void Empty() { tags_.clear(); }
    const std::vector<Tag>& GetTags() const { return tags_; }

private:
    int importFor(const std::vector<Tag>& tags, WORD node);

    std::vector<Tag> tags_;
};
