// Writes configuration files of a few shapes as the fuzzer's corpus.
#include "StoredDocument.h"

#include <opccore/DeviceDriver.h>
#include <win32/memory.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Each call starts from a fresh CDoc, so nothing one shape sets carries over into the next file; a
// file of the same name is replaced.
void write(const std::filesystem::path& folder, const std::string& name, const std::function<void(CDoc&)>& fill)
{
    CDoc doc;
    fill(doc);
    const std::vector<BYTE> bytes = storeDocument(doc);
    // Binary mode keeps the stream from turning a 0x0A byte into CR LF on Windows, which would
    // corrupt the stored data.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Returns the tag after it has joined the group, so a caller can still set further fields, as
// "Speed" does below.
OMirNETDemoTag* tag(OTagGroup& group, const char* name, VARTYPE type)
{
    auto* t = new OMirNETDemoTag;
    t->m_strName = name;
    t->m_vtDataType = type;
    t->m_Reference.m_AddressText = "DW10";
    t->m_Reference.m_PlcAddress[0] = 0x1a;
    t->m_Reference.m_Format[0] = 2;
    group.AddTagSorted(t);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    // Makes missing parent folders too and accepts an existing one; the output stream would not
    // create a folder itself.
    std::filesystem::create_directories(folder);
    write(folder, "empty.tdb", [](CDoc&) {});
    write(folder, "tree.tdb", [](CDoc& doc) {
        auto* device = new ODevice;
        device->m_strName = "Panel";
        device->m_strDescription = "first";
        // Node number 5 in the low byte, with 0x2000 marking the second node of a double protocol.
        device->m_Params.m_nNode = 0x2005;
        doc.InsertDevice(device);
        tag(*device, "Status", VT_I2);
        auto* group = new OTagGroup;
        group->m_strName = "Line";
        device->AddGroup(group);
        // A group inside a group: the deepest tag has the path Panel.Line.Pump.Name.
        auto* sub = new OTagGroup;
        sub->m_strName = "Pump";
        group->AddGroup(sub);
        tag(*group, "Speed", VT_R4)->m_strTagFileTag = "Speed";
        tag(*sub, "Name", VT_BSTR);
        doc.m_strLastCsv = "tags.csv";
    });
    write(folder, "two-devices.tdb", [](CDoc& doc) {
        // InsertDevice refuses a name already present, so the devices need different names; their
        // tags may share "T".
        for (const char* name : {"A", "B"}) {
            auto* device = new ODevice;
            device->m_strName = name;
            doc.InsertDevice(device);
            tag(*device, "T", VT_I4);
        }
    });
    write(folder, "node-table.tdb", [](CDoc& doc) {
        auto* device = new ODevice;
        device->m_strName = "Nodes";
        device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(0L);
        uPLCSETUP& setup = device->m_Params.m_pDriver->m_Setup;
        setup.common.nodeCount = 2;
        // GHND gives zeroed, movable memory, so nodeList holds a handle that must be locked before
        // use. Its size must match nodeCount, here two entries.
        setup.common.nodeList = GlobalAlloc(GHND, 2 * sizeof(uPLCSETUP));
        doc.InsertDevice(device);
        tag(*device, "T", VT_I2);
    });
    return 0;
}
