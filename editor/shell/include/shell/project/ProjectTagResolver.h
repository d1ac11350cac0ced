// What the project's tag list asks of the open project: node numbers from
// its panel network and tag addresses from the controller manager's
// dictionaries and drivers.
#pragma once

#include "projecttext/ProjectTagVector.h"

class CNetNodeImp;

class CProjectTagResolver : public CProjectTagVector::Resolver {
public:
    explicit CProjectTagResolver(const CNetNodeImp& nodes) : nodes_(nodes) {}
    WORD NodeNumber(WORD protocolCode, WORD nodeCode) override;
    uPLCADR ResolveAddress(const std::string& fullName, WORD protocolCode, WORD nodeCode) override;

private:
    const CNetNodeImp& nodes_;
};
