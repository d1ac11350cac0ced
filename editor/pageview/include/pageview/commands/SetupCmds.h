// The commands through which the panel setup, the panel model, the report
// header and footer, the upload password, the TCP/IP settings, the panel's
// protocol code and the panel network of a project change. None of them can
// be undone: each runs once and the history before it is dropped. The three
// composites build, own and run a list of the others and stop at the first
// that fails.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pavimopageview_export.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelRPTData.h"
#include "model/project/TargetSetupData.h"
#include "pageview/commands/PavCmd.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"

#define PAVCMD_PANEL_SETUP 112
#define PAVCMD_DISPLAY_SETUP 114
#define PAVCMD_NET_NODE_SETUP 115
#define PAVCMD_RPT_SETUP 116
#define PAVCMD_UPLOAD_PASSWORD_CHANGE 117
#define PAVCMD_TCPIP_SETUP 118
#define PAVCMD_NET_ENABLE_CHANGE 119
#define PAVCMD_SAP_NUMBER_CHANGE 120
#define PAVCMD_PANEL_CHANGE 121

// The panel type word of the small panel type with the 256-entry alarm table.
inline constexpr WORD kSmallPanelType = 12;

// Labels of the two composites a user sees ("Panel Setup", "Panel Change").
#define IDS_PANEL_SETUP_LABEL 10272
#define IDS_PANEL_CHANGE_LABEL 10271

// Where the project keeps what these commands write beyond the panel setup
// record. The upload password has 9 bytes and no terminator when all 9 are
// used (the next field begins right after it).
inline constexpr std::size_t kUploadPasswordAt = 842;
inline constexpr std::size_t kUploadPasswordSize = 9;
inline constexpr std::size_t kTcpIpBlockAt = 942;
inline constexpr std::size_t kTcpIpBlockSize = 21;
// The panel's own address on the network (block byte 1) and whether the
// panel network is in use (block byte 14).
inline constexpr std::size_t kPanelAddressAt = 943;
inline constexpr std::size_t kNetworkInUseAt = 956;
// The network record the network dialogs edit (its root folder at 630), and
// the word and byte stored beside it.
inline constexpr std::size_t kNetworkRecordAt = 627;
inline constexpr std::size_t kNetworkRecordSize = 72;
inline constexpr std::size_t kNetworkWordAt = 699;
inline constexpr std::size_t kNetworkByteAt = 701;
// A network node's address, copied to the panel's address.
inline constexpr std::size_t kNodeAddressAt = 58;

using TcpIpBlock = std::array<BYTE, kTcpIpBlockSize>;

// A panel that routes between networks needs a subnet mask, the usual one
// where the block has none, and with its Ethernet board in use the gateway
// in use. A project takes them with its panel: when it is made or opened,
// and when Panel Setup gives it another model.
PAVIMOPAGEVIEW_EXPORT void ApplyTcpIpDefaults(TcpIpBlock& block, const sDISPLAYREC& panel);

// The upload password as text: at most 9 characters, up to the first NUL.
PAVIMOPAGEVIEW_EXPORT std::string UploadPasswordOf(const sPROJECT& project);

// What the setup commands ask of the document beyond the reports every
// command makes.
class SetupCmdHost : public virtual PavCommandHost {
public:
    virtual sPROJECT* GetProject() = 0;
    // The document's panel model (the display model's, whose model file
    // name is the project's) and its report header and footer.
    virtual CPanelDisplayData* GetPanelModelChunk() = 0;
    virtual CPanelRPTData* GetReportChunk() = 0;
    // After the panel model chunk was replaced: the display model, the
    // image's font and colour modes, the pages and the rest of the project
    // follow the new model. `before` is the record as it was.
    virtual void FollowPanelModel(const sDISPLAYREC& before) = 0;
    // The panel manager's protocol driver reload and network change.
    virtual BOOL ReloadProtocolDrivers(WORD protocolCode) = 0;
    virtual BOOL ApplyNetworkChange(WORD protocolWord, BYTE networkEnabled, WORD panelCode) = 0;
    // After a network change: the default field address moves onto a node
    // of the new network, and the tag dictionaries are bound again when the
    // project uses them.
    virtual void FollowNetworkChange() {}
    // The panel model became the small panel type, whose alarm table holds
    // fewer entries: the alarm set is held to it.
    virtual void CheckAlarmBufferLimit() {}
    // Every open alarm document hears of the command.
    virtual void TellAlarmDocuments(CPavCmd* command) {}
};

// Runs its sub-commands in order; Execute is FALSE at the first that fails.
class PAVIMOPAGEVIEW_EXPORT CSetupCompositeCmd : public CPavCmd {
public:
    int Execute() override;
    int Unexecute() override { return 1; }
    const std::vector<std::unique_ptr<CPavCmd>>& SubCommands() const { return m_commands; }
    // The type numbers of the sub-commands, in their order.
    std::vector<UINT> SubCommandTypes() const;

protected:
    void Add(CPavCmd* command) { m_commands.emplace_back(command); }
    int RunSubCommands();

    std::vector<std::unique_ptr<CPavCmd>> m_commands;
};

// The panel setup sheet's result: the panel setup record, the panel model
// and the report header and footer, each only when the sheet changed it,
// then always the upload password and the TCP/IP block.
class PAVIMOPAGEVIEW_EXPORT CPanelSetupCmd2 : public CSetupCompositeCmd {
public:
    struct Changes {
        const CTargetSetupData* targetSetup = nullptr;  // null: unchanged
        const CPanelDisplayData* panelModel = nullptr;
        const CPanelRPTData* report = nullptr;
    };
    CPanelSetupCmd2(SetupCmdHost* document, Changes changes, const TcpIpBlock& tcpIp, std::string password);
    UINT GetTypeID() const override { return PAVCMD_PANEL_SETUP; }
};

// The panel model of the project changes; the document follows. A change
// to the small panel type (type word 12) holds the alarm set to its table.
class PAVIMOPAGEVIEW_EXPORT CDisplaySetupCmd : public CPavCmd {
public:
    CDisplaySetupCmd(SetupCmdHost* document, const CPanelDisplayData* changed);
    UINT GetTypeID() const override { return PAVCMD_DISPLAY_SETUP; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    const CPanelDisplayData* m_pChanged;
};

class CRPTSetupCmd : public CPavCmd {
public:
    CRPTSetupCmd(SetupCmdHost* document, const CPanelRPTData* changed);
    UINT GetTypeID() const override { return PAVCMD_RPT_SETUP; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    const CPanelRPTData* m_pChanged;
};

// Writes the password only when it differs from the project's, so an
// unchanged password leaves the field's bytes as they are.
class PAVIMOPAGEVIEW_EXPORT CUploadPasswordChangeCmd : public CPavCmd {
public:
    CUploadPasswordChangeCmd(SetupCmdHost* document, std::string password);
    UINT GetTypeID() const override { return PAVCMD_UPLOAD_PASSWORD_CHANGE; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    std::string m_password;
};

class CTCPIPSetupCmd : public CPavCmd {
public:
    CTCPIPSetupCmd(SetupCmdHost* document, const TcpIpBlock& block);
    UINT GetTypeID() const override { return PAVCMD_TCPIP_SETUP; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    TcpIpBlock m_block;
};

// The panel network was switched on or off: the project is re-addressed and
// the drivers follow; the panel takes the address of its own node.
class PAVIMOPAGEVIEW_EXPORT CNetEnableChangeCmd : public CPavCmd {
public:
    CNetEnableChangeCmd(SetupCmdHost* document, const sTARGSETUP* changed, WORD protocolWord);
    UINT GetTypeID() const override { return PAVCMD_NET_ENABLE_CHANGE; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    const sTARGSETUP* m_pChanged;
    WORD m_protocolWord;
};

// The panel's protocol code (its node number on a panel network) changed.
class PAVIMOPAGEVIEW_EXPORT CSAPNumberChangeCmd : public CPavCmd {
public:
    CSAPNumberChangeCmd(SetupCmdHost* document, WORD protocolCode);
    UINT GetTypeID() const override { return PAVCMD_SAP_NUMBER_CHANGE; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    SetupCmdHost* m_pDoc;
    WORD m_code;
};

// Panel resources read from a panel: the panel model, then the panel setup.
class PAVIMOPAGEVIEW_EXPORT CPanelChangeCmd : public CSetupCompositeCmd {
public:
    CPanelChangeCmd(SetupCmdHost* document, const CTargetSetupData* targetSetup, const CPanelDisplayData* panelModel);
    UINT GetTypeID() const override { return PAVCMD_PANEL_CHANGE; }
};

// The network dialogs' settings: the edited network record with the word
// and byte beside it, the edited panel setup record and the TCP/IP block.
struct NetworkSettings {
    std::array<BYTE, kNetworkRecordSize> networkRecord{};
    WORD networkWord = 0;
    BYTE networkByte = 0;
    sTARGSETUP targetSetup{};
    TcpIpBlock tcpIp{};
};

// The panel network changes: the network record and its folder, then the
// panel setup record and, when the network is or was enabled, the network
// change (else a changed protocol code), then the TCP/IP block. Fails when
// the network folder cannot be copied into the project.
class PAVIMOPAGEVIEW_EXPORT CNetNodeSetupCmd : public CSetupCompositeCmd {
public:
    CNetNodeSetupCmd(SetupCmdHost* document, const NetworkSettings& settings);
    ~CNetNodeSetupCmd() override;
    UINT GetTypeID() const override { return PAVCMD_NET_NODE_SETUP; }
    int Execute() override;

private:
    SetupCmdHost* m_pDoc;
    NetworkSettings m_settings;
    CTargetSetupData m_target;
};
