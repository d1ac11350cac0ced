// Network element files: "Mirak Network File", the byte 0x1A and the disk
// project codec's body of one network record with its node records.
#pragma once

#include <optional>
#include <string>

#include "pavimonetwork_export.h"
#include "confignetwork/NodeRows.h"
#include "sNETCONFIG.h"

namespace network {

// Writes the record (its node records included) as an element of the
// project; "Can not save %s." when the file cannot be written.
PAVIMONETWORK_EXPORT bool SaveNetworkFile(const std::string& path, HGLOBAL project, const sNETCONFIG& network,
                                          const MessageSink& message);
// Reads a network file into a record whose root folder is its own; "Can not
// open %s." or "Can not load %s." when it cannot be read.
PAVIMONETWORK_EXPORT std::optional<sNETCONFIG> LoadNetworkFile(const std::string& path, const MessageSink& message);

}  // namespace network
