// CNetNodeImp: the list of every controller a project talks to (first and
// second protocol, the controllers a protocol addresses, the panel-network
// nodes, the panel's internal controller, internal memory buffer and Forth
// interpreter), each with the protocol code and node that field addresses
// carry, its driver and model, and the name the tag database knows it by.
// It also keeps the project's binding to its tag database: the path, the
// node names and the tags the project uses, in the block at sPROJECT +983.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mdb/MDCNetNodeItem.h"
#include "model/chunks/DataChunk.h"
#include "mvc/MvcCommand.h"
#include "sNETNODEREC.h"
#include "sTAGFOLDER.h"
#include "uPLCSETUP.h"
#include "pavimomodel_export.h"

class CForthTransferData;
namespace model {
class ProtocolDriver;
}

#define NET_NODE_CLASS_SIGNATURE 0x4D4E0044u
// The model notification of a changed controller setup.
#define NOTIFY_PLC_SETUP_CHANGED 115

// Entry kinds.
#define NET_NODE_SINGLE 0
#define NET_NODE_NETWORK 1
#define NET_NODE_CONTROLLER 2
#define NET_NODE_NETWORK_CONTROLLER 3

#pragma pack(push, 1)
// The project tag block at sPROJECT +983.
struct sPROJECTTAGBLOCK {
    WORD zero;          // 0
    WORD tagCount;      // 2
    WORD nodeCount;     // 4
    VADDR tags;         // 6: tagCount x sPROJECTTAGREC
    VADDR nodes;        // 10: nodeCount x sNODENAMEREC
    VADDR path;         // 14: the tag database path, zero-terminated
    BYTE reserved[4];   // 18
};
struct sNODENAMEREC {
    WORD protocolCode;  // 0
    WORD node;          // 2
    VADDR name;         // 4: dictionary name, zero-terminated
    BYTE reserved[4];   // 8
};
struct sPROJECTTAGREC {
    VADDR name;         // 0: zero-terminated
    VADDR address;      // 4: 32-byte controller address part
    WORD kind;          // 8
    BYTE flags;         // 10: bit 0 tag flag
    BYTE reserved[4];   // 11
};
#pragma pack(pop)
static_assert(sizeof(sPROJECTTAGBLOCK) == 22);
static_assert(sizeof(sNODENAMEREC) == 12);
static_assert(sizeof(sPROJECTTAGREC) == 15);

class PAVIMOMODEL_EXPORT CNetNodeImp : public CDataChunk, public IMvcObserver {
public:
    explicit CNetNodeImp(const CForthTransferData* forth = nullptr);
    CNetNodeImp(const CNetNodeImp&) = delete;
    CNetNodeImp& operator=(const CNetNodeImp&) = delete;
    ~CNetNodeImp() override;

    virtual DWORD GetClassSignature() const { return NET_NODE_CLASS_SIGNATURE; }
    void OnUpdate(void* sender, MvcCommand* message) override;

    bool HasNetworkNodes() const;
    // Whether a controller setup (default: the first protocol's) addresses
    // several controllers.
    bool HasSeveralControllers(const uPLCSETUP* setup = nullptr) const;
    bool HasPanelControllers() const;
    bool HasPanelControllersBesideInternal() const;

    std::string GetNodeName(WORD code, WORD node) const;
    std::string GetEntryName(WORD code, WORD node) const;
    std::string GetEntryModelName(WORD code, WORD node) const;
    std::string GetImageNodeName(WORD code, WORD node) const;
    int GetImageNodeIndex(WORD code, WORD node) const;
    // 0 none, 1 only network nodes, 2 only controller nodes, 3 both.
    int GetNodeKinds() const;

    void Rebuild();
    // The project tag block at sPROJECT +983 and the tag folder at +802.
    void LoadFromProject(sPROJECT& project);
    void StoreIntoImage(sPROJECT& project);
    bool ConnectTagDatabase(bool rebuild, int option);
    const std::vector<std::string>& GetMissingDrivers() const { return missingDrivers_; }
    // The message the document shows for the missing drivers; empty when
    // none is missing.
    std::string GetMissingDriversMessage() const;
    BOOL GetControllerSetup(int nodeIndex, int controllerIndex, uPLCSETUP& out) const;

    const MDCNetNodeVector& GetEntries() const { return entries_; }
    const std::string& GetTagDatabasePath() const { return path_; }
    void SetTagDatabasePath(std::string path) { path_ = std::move(path); }

private:
    void DeleteEntries();
    bool ForthEnabled() const;
    int InternalControllerMode() const;
    bool HasInternalMemory() const;
    WORD FirstProtocolCode() const;
    MDCNetNodeItem* AddEntry(int kind, WORD code, WORD node, const std::string& driverName);
    void FillFromDriver(MDCNetNodeItem& entry, model::ProtocolDriver& driver, const uPLCSETUP& setup);
    void SetDictionaryMatch(MDCNetNodeItem& entry) const;
    void AddInternalControllerEntry(int kind, WORD code, bool writeDefaults);
    void AddForthEntry(int kind);
    void AddMemoryBufferEntry(int kind, WORD code);
    void BuildNetworkVariant();
    void AddNetworkNode(const sNETNODEREC& node);
    void BuildSeveralControllersVariant();
    void BuildSingleVariant();
    void BuildSecondProtocolVariant();
    bool ApplyDictionaryData(model::ProtocolDriver& driver, MDCNetNodeItem& entry, uPLCSETUP& setup);
    void OpenMatchedTagManagers();
    void Unbind();

    MDCNetNodeVector entries_;
    const CForthTransferData* forth_;
    std::string path_;
    std::vector<std::string> missingDrivers_;
};

namespace model {
// Frees a project tag block with its node names, tags and path.
void FreeProjectTagBlock(VADDR block);
}  // namespace model
