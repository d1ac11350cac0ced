// The device configuration of the panel network's OPC server: one device
// per node record with the node's address, port, driver and raw record, as
// an XML file with lines ended by CR LF.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pavimonetwork_export.h"
#include "sNETCONFIG.h"
#include "sSETUPNETINFO.h"
#include "win32/types.h"

namespace network {

struct DriverIdentity {
    std::string protocolName;  // the driver's protocol name
    std::string dllName;       // its file name
};
// The driver of a project code; nothing when it cannot be loaded.
using DriverIdentityLookup = std::function<std::optional<DriverIdentity>(WORD projectCode)>;
// The installed plug-ins, through the driver manager.
PAVIMONETWORK_EXPORT std::optional<DriverIdentity> InstalledDriverIdentity(WORD projectCode);

// The driver number of a plug-in file name: "P32MPLC014.DLL" gives 14.
PAVIMONETWORK_EXPORT int DriverNumberOf(const std::string& dllName);
// Text with &, <, > and " as XML references, so that a protocol name
// cannot break the file.
PAVIMONETWORK_EXPORT std::string EscapeXml(const std::string& text);

class PAVIMONETWORK_EXPORT CXmlExport {
public:
    CXmlExport(std::string path, const sNETCONFIG* network, int port,
               DriverIdentityLookup drivers = InstalledDriverIdentity);
    virtual ~CXmlExport() = default;

    // TRUE when the whole file was written; FALSE when it cannot be opened or
    // a write fails (what was written stays). A network without node records
    // gives an empty file.
    BOOL Write();
    // The file's text with "\n" line ends.
    std::string Text();

private:
    std::string deviceText(const sSETUPNETINFO& record);
    std::string indent() const;

    std::string m_path;
    const sNETCONFIG* m_pNetwork;
    int m_port;
    int m_indent = 0;
    DriverIdentityLookup m_drivers;
};

}  // namespace network
