// The old-tag step of the pass over the controller drivers that runs before
// an image is built for the panel: the tags of the panel-network nodes whose
// drivers read their tags from the image's tag folder (root +802) are
// gathered and the folder is built from them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "model/project/OldTagFolder.h"
#include "modelservices/TagServices.h"
#include "sPROJECT.h"

// What a controller plug-in says of the image's tag folder.
struct OldTagDriverAnswer {
    bool supportsOldTags = false;
    bool downloadsAllTags = false;
};
// Asked once per panel-network node with the node's controller type.
using OldTagDriverProbe = std::function<OldTagDriverAnswer(WORD controllerType)>;

// The project's tags in list order, for the folder.
std::vector<COldTagFolder::Tag> FolderTagsOf(const CTagVector& tags);

enum class OldTagFolderBuild {
    NotWanted,  // no controller reads the folder
    Built,
    Failed,     // more records than the folder holds, or no memory: the folder is empty
};

// On a panel network (byte 411) whose first protocol is 2, the first node of
// controller type 96 or 177 gives its tags; a first protocol of 96 or 177
// gives the tags of the node in the word at 409. Then every node whose
// plug-in keeps old tags and downloads all of them gives its tags; a plug-in
// that keeps them without downloading all only asks for the folder. When
// anything asked for it, the folder at +802 is released and built again,
// and compacted.
PAVIMOSHELL_EXPORT OldTagFolderBuild ImportControllerOldTags(sPROJECT& project,
                                                             const std::vector<COldTagFolder::Tag>& tags,
                                                             const OldTagDriverProbe& probe, COldTagFolder& folder);
