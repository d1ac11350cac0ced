#pragma once
#include "mirnetopcserver_export.h"
// The dialogs the document's commands open. They hold what the commands
// need: the values the user edits and the step that applies them.

#include <opccore/TagTree.h>
#include <opcserver/TagTreeCtrl.h>

#include <afxui/CDialog.h>
#include <mec/CPlcInfoList.h>
#include <mec/CPlcListCtl.h>

#include <memory>
#include <vector>

class CDoc;

// A device's name and how the server reaches its panel: by TCP/IP address
// and port, or by its node on the panel network, with its double-protocol
// role; its controller plug-in with the controller setup, and its tag
// database. A plug-in chosen here becomes the device's only through Apply:
// the dialog owns the driver object it made until then, so Cancel leaves the
// device with its own.
class MIRNETOPCSERVER_EXPORT CDeviceDialog : public CDialog {
public:
    // Copies the device under the document lock.
    CDeviceDialog(ODevice* device, CDoc* document, CWnd* parent = nullptr);
    // Writes the values into the device under the document lock.
    void Apply();

    CString m_strName;
    CString m_strIPAddress;
    UINT m_nPort = 0;
    UINT m_nTimeOut = 0;
    // The node word: the node number in the low byte, 0x1000 or 0x2000 for
    // the first or second node of a double protocol.
    UINT m_nNode = 0;
    // The tag database whose copy the device carries.
    CString m_strTagDatabase;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnBrowseTagDatabase();
    void OnTcpIpAccess();
    void OnDoubleProtocol();
    void OnRefreshPlugins();
    void OnControllerSetup();
    void OnPluginChanged(NMHDR* header, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTcpIpState();
    void LoadPluginList(BOOL fromDisk);
    void SelectCurrentPlugin();
    void DropDriver();
    void EnableOk(bool enable);
    // The tags directly in the device (not in its groups) converted again
    // with the driver's new setup.
    void ReconvertDeviceTags();

    // The driver object in use: the device's own, the one the dialog made,
    // or none.
    CDeviceDriver* m_pDriver = nullptr;
    std::unique_ptr<CDeviceDriver> m_pCreatedDriver;
    bool m_bDriverDropped = false;
    // A device with tags or groups keeps its plug-in.
    bool m_bHasContent = false;
    bool m_bListReady = false;
    std::unique_ptr<CPlcInfoList> m_pPlugins;
    CPlcListCtl m_PluginList;
    // The node number typed; the double-protocol bits are not part of it.
    UINT m_nNodeNumber = 0;
    ODevice* m_pDevice;
};

class MIRNETOPCSERVER_EXPORT CGroupDialog : public CDialog {
public:
    CGroupDialog(OTagGroup* group, CWnd* parent = nullptr);
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

// A tag without a tag-file reference: name, description, controller address
// and whether it carries numbers or a text of a given length. It works on a
// copy of the tag's reference; only Apply touches the tag.
class MIRNETOPCSERVER_EXPORT CTagDialog : public CDialog {
public:
    CTagDialog(OMirNETDemoTag* tag, CDoc* document, CWnd* parent = nullptr);
    // Gives the tag the dialog's values; its type and value follow the
    // reference's data type.
    BOOL Apply(OMirNETDemoTag& tag);

    CString m_strName;
    CString m_strDescription;
    BYTE m_nTextLength = 1;
    CMirakTag m_Reference;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnEditAddress();
    void OnNumericData();
    DECLARE_MESSAGE_MAP()

private:
    void SetTypeCode(BYTE code);
    void ShowAddress();

    CDeviceDriver* m_pDriver = nullptr;
    // The type code from before the switch to text; -1 when the tag started as text.
    int m_nSavedType = -1;
    BOOL m_bPoll = TRUE;
    OMirNETDemoTag* m_pTag;
    CDoc* m_pDocument;
};

// Tags chosen from the tag-file copy of the current group's device, in a tree
// of the dictionaries made for the device's plug-in.
class MIRNETOPCSERVER_EXPORT CPav32TagDlg : public CDialog {
public:
    CPav32TagDlg(OMirNETDemoTag* tag, CDoc* document, CWnd* parent = nullptr);

    int GetChosenCount() const { return static_cast<int>(m_ChosenTags.GetSize()); }
    // Fills a server tag from chosen entry `index`.
    void ApplyTo(int index, OMirNETDemoTag& tag);

    CString m_strName;
    CString m_strDescription;
    UINT m_nTextLength = 0;
    CStringArray m_ChosenDictionaries;
    CStringArray m_ChosenGroups;
    CStringArray m_ChosenTags;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowDetails(HTREEITEM item);
    void OnSelectionChanged();

    CPav32TagFile* m_pTagFile = nullptr;
    CString m_strDllName;
    CDeviceDriver* m_pDriver = nullptr;
    CString m_strDictionary, m_strGroup, m_strTag;
    CMultiSelTreeCtrl m_Tree;
    CMirakTag m_Reference;
};

// A pasted tag meets one of the same name: rename, overwrite, skip, cancel.
class MIRNETOPCSERVER_EXPORT CCopyTagDialog : public CDialog {
public:
    CCopyTagDialog(OMirNETDemoTag* newTag, OMirNETDemoTag* existing, CWnd* parent = nullptr);
    CString m_strNewName;

protected:
    BOOL OnInitDialog() override;
    void OnRename();
    void OnOverwrite();
    void OnSkip();
    DECLARE_MESSAGE_MAP()

private:
    OMirNETDemoTag* m_pNewTag;
    OMirNETDemoTag* m_pExisting;
};

// Numbered copies of a tag: the opener sets the values before running it.
class MIRNETOPCSERVER_EXPORT CMultiplyDialog : public CDialog {
public:
    explicit CMultiplyDialog(CWnd* parent = nullptr);
    CString m_strBaseName;
    UINT m_nFirstNumber = 0;
    int m_nPlaces = 0;
    UINT m_nFirstOffset = 0;
    int m_nCount = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
};

// Finds the tags of a device addressed to one controller node and gives them
// another, chosen from the driver's node table.
class MIRNETOPCSERVER_EXPORT CConvertNodeDialog : public CDialog {
public:
    explicit CConvertNodeDialog(CDeviceDriver* driver, CWnd* parent = nullptr);
    UINT m_nFromNode = 0;
    // The chosen node; -1 when the table lists none.
    int m_nToNode = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;

private:
    CDeviceDriver* m_pDriver;
};
