// Fills a tag database with the tags of the open project's tag list: every
// tag goes into the dictionary of its controller node (or the dictionary its
// name starts with), with the address and data format texts the node's
// driver gives its controller address.
#pragma once

#include <string>

class CDocumentChunks;

// The number of tags written; -1 when the file is no tag database.
int ExportProjectTags(const std::string& databasePath, CDocumentChunks& chunks);
