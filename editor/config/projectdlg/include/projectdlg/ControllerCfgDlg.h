// "Configure Controllers": the project's controller mode (external, internal
// or both, or the internal memory buffer alone), its first protocol and,
// on a panel that runs two, its second protocol. The dialog works on the
// caller's working copies; the caller applies them after OK.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pavimoprojectdlg_export.h"
#include "afxui/afxwin.h"
#include "model/panel/SecProtocolData.h"
#include "projectdlg/SelectControllerDlg.h"
#include "sTARGSETUP.h"

class CPlcInfoList;

class PAVIMOPROJECTDLG_EXPORT CControllerCfgDlg : public CDialog {
public:
    // Project codes the dialog treats apart.
    static constexpr WORD kS5Code = 20;
    static constexpr WORD kS5OldCode = 1;
    static constexpr WORD kInternalControllerCode = 107;
    static constexpr WORD kMemoryBufferCode = 222;

    // What the dialog asks of the controller manager, the panel model and
    // the project.
    struct Services {
        // [dORO] EnableiPLC, and that with the internal controller's plug-in
        // answering.
        bool internalControllerEnabled = false;
        bool internalControllerAvailable = false;
        // The kept first-protocol module is the old Simatic S5 driver.
        bool s5OldKept = false;
        // The panel model allows a second protocol.
        bool panelHasDoubleProtocol = false;
        // The panel model file's "PrinterPort" (1 when it names none).
        int printerPort = 1;
        // "imSupport" of the panel model file for the panel's firmware,
        // stored as the project's internal memory size (0 without one).
        std::function<DWORD()> readInternalMemorySize;
        // Byte 15 of the driver's panel-side resource; none when the driver
        // or its resource is missing.
        std::function<std::optional<BYTE>(WORD code)> driverPairFlags;
        // Some field of the project refers to the secondary node.
        std::function<bool()> fieldsUseSecondNode;
        // Whether the two drivers can run together: empty, or why not.
        std::function<std::string(WORD first, WORD second)> checkDoubleProtocol;
        // The memory-buffer driver's defaults into the working target setup;
        // nothing when it does not load.
        std::function<void(sTARGSETUP& target)> initMemoryBuffer;
        // Mode 1 or 2 with the internal controller available: its record
        // (made when missing) and its type dialog.
        std::function<void(HWND owner)> internalControllerSetup;
        // How "Select protocol" runs its driver and setup dialogs.
        CSelectControllerDlg::Services select;
    };

    CControllerCfgDlg(CPlcInfoList* drivers, sTARGSETUP& target, CSecProtocolData& second, int mode, Services services,
                      CWnd* parent = nullptr);

    int GetMode() const { return m_nMode; }
    WORD GetController1Code() const { return m_nCode1; }
    bool IsMemoryBufferOnly() const { return m_bMemoryBufferOnly; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnModeExternal();
    void OnModeInternal();
    void OnModeBoth();
    void OnModeMemoryOnly();
    void OnDoubleProtocol();
    void OnSelectController1();
    void OnSelectController2();
    DECLARE_MESSAGE_MAP()

private:
    void setupModeGroup(bool memoryBufferAvailable);
    void checkModeRadio();
    void applyDoubleProtocol();
    bool checkPair();
    void refresh();
    void showController(WORD code, int nameId, int portId, int selectId, bool second);
    void clearController(int nameId, int portId, int selectId);
    std::string portLabel(WORD code, bool second);
    bool isDoubleProtocolCapable(WORD code) const;
    CString driverFileName(WORD code) const;
    void show(int id, bool visible);
    void enable(int id, bool enabled);

    CPlcInfoList* m_pDrivers;
    sTARGSETUP& m_target;
    CSecProtocolData& m_second;
    Services m_services;
    int m_nMode;
    bool m_bMemoryBufferOnly = false;
    WORD m_nCode1 = 0;
    WORD m_nCode2 = 0;
    bool m_bDoubleProtocol = false;
    // Controller 1's port, from which a second without its own takes the other.
    bool m_bController1OnAux = false;
};
