// The controller addresses the project keeps outside its pages (the
// reserved areas of the target setup, the block at 466 and the transfer
// jobs) take the tags they name into the project's tag list.
#pragma once

#include <functional>
#include <string>

#include "pavimoshell_export.h"
#include "sPROJECT.h"
#include "uPLCADR.h"

class CTagVector;
class CTransferPlcData;

// The tag name an address is bound to; empty when none.
using TagNameOfAddress = std::function<std::string(const uPLCADR&)>;
std::string TagNameOfPlcAddress(const uPLCADR& address);

// Each address of the reserved areas at 83, 116, 151, 187, 221 and 264, of
// the block at 466 (its address at 8) and of every transfer job and its
// destinations that names a tag registers the name with its protocol and
// node code in `tags`, and keeps the index it gets as its tag list index.
PAVIMOSHELL_EXPORT void RegisterReservedAreaTags(sPROJECT& project, const CTransferPlcData* jobs, CTagVector& tags,
                                                 const TagNameOfAddress& nameOf);
