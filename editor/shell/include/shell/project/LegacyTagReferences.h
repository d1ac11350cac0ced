// The controller references of an open project that the tag-folder steps
// visit, gathered from the document's data where it lives: the records the
// next commit writes into the image.
#pragma once

#include <memory>
#include <vector>

#include "model/project/LegacyTags.h"

class CDocumentChunks;
class CRefField;
struct sPROJECT;

struct LegacyTagReferences {
    LegacyReferenceSet set;
    // Fields the walk reaches through a wrapper of the project's own record.
    std::vector<CRefField*> wrapped;
};

// Fields first: the data fields of the pages and special pages (main and
// extra address records), the fields that touch objects and trend buffers
// hold, the embedded references of page objects, the field records of the
// key macros' controller commands. Then the references of the
// project root (the reserved areas, the first interlock mailbox, the panel
// input and output), of the transfer jobs and of the alarm blocks.
LegacyTagReferences GatherLegacyTagReferences(CDocumentChunks& chunks, sPROJECT& project);
