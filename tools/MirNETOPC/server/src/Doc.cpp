/*
 * Holds the server's configuration, a tree of devices, groups and tags, and carries out the
 * commands that load, save, edit and monitor it. The tree and the current group are guarded by the
 * document lock in CServerState, while tag contents and poll lists use the protocol lock; where
 * both are needed, the document lock is taken first. Most commands work on the current group,
 * which the monitor thread also follows to decide what to poll. The monitor must be stopped before
 * the tree is cleared or replaced, and views learn of changes through update hints.
 */
#include "opcserver/Doc.h"

#include "opcserver/DocumentDialogs.h"
#include "opcserver/XmlConfigWriter.h"
#include "opcserver/resource.h"

#include <opc/OPCGroup.h>
#include <opccore/SafeLock.h>

#include <Hourglass.h>
#include <afx/CMemFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/CommandIds.h>
#include <afxui/CFileDialog.h>
#include <afxui/CFrameWnd.h>
#include <afxui/CWaitCursor.h>
#include <afxui/CWinApp.h>
#include <afxui/ResourceChain.h>
#include <win32/memory.h>
#include <win32/time.h>
#include <win32ui/clipboard.h>
#include <win32ui/window.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

// Files before schema 4 carry two legacy socket class tags; schema 2 added the
// reserved text and 3 the CSV path.
IMPLEMENT_SERIAL(CDoc, CDocument, VERSIONABLE_SCHEMA | 4)

BEGIN_MESSAGE_MAP(CDoc, CDocument)
    ON_COMMAND(ID_MONITOR, OnMonitor)
    ON_UPDATE_COMMAND_UI(ID_MONITOR, OnUpdateMonitor)
    ON_COMMAND(ID_NEW_DEVICE, OnNewDevice)
    ON_UPDATE_COMMAND_UI(ID_NEW_DEVICE, OnUpdateNewDevice)
    ON_COMMAND(ID_NEW_GROUP, OnNewGroup)
    ON_UPDATE_COMMAND_UI(ID_NEW_GROUP, OnUpdateNewGroup)
    ON_COMMAND(ID_NEW_TAG, OnNewTag)
    ON_UPDATE_COMMAND_UI(ID_NEW_TAG, OnUpdateNewTag)
    ON_COMMAND(ID_NEW_TAG_FROM_PAV32, OnNewTagFromPav32)
    ON_UPDATE_COMMAND_UI(ID_NEW_TAG_FROM_PAV32, OnUpdateNewTagFromPav32)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_OPTIMIZED_MODE, OnOptimizedMode)
    ON_UPDATE_COMMAND_UI(ID_OPTIMIZED_MODE, OnUpdateOptimizedMode)
    ON_COMMAND(ID_IMPORT_CSV, OnImportCsv)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_CSV, OnUpdateImportCsv)
    ON_COMMAND(ID_EXPORT_CSV, OnExportCsv)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_CSV, OnUpdateAlways)
    ON_COMMAND(ID_REEXPORT_CSV, OnReexportCsv)
    ON_UPDATE_COMMAND_UI(ID_REEXPORT_CSV, OnUpdateAlways)
    ON_COMMAND(ID_EXPORT_XML, OnExportXml)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_XML, OnUpdateAlways)
    ON_COMMAND(ID_EDIT_PORT_SETTINGS, OnNoAction)
    ON_COMMAND(ID_IMPORT_MODSOFT, OnNoAction)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_MODSOFT, OnUpdateNeedsGroup)
    ON_COMMAND(ID_REIMPORT_MODSOFT, OnNoAction)
    ON_UPDATE_COMMAND_UI(ID_REIMPORT_MODSOFT, OnUpdateNeedsGroup)
    ON_COMMAND(ID_REIMPORT_CSV, OnNoAction)
    ON_UPDATE_COMMAND_UI(ID_REIMPORT_CSV, OnUpdateAlways)
END_MESSAGE_MAP()

namespace {

// Only the address matters: it lies inside this module and so identifies it to the resource chain.
const int kModuleAnchor = 0;
// The server's dialogs and strings are found through the host's resource
// chain, as those of any extension module.
CDynLinkLibrary extensionModule(&kModuleAnchor);

// Atomic because the document is published by its constructor and may be looked up from other
// threads through Current.
std::atomic<CDoc*> g_document{nullptr};

constexpr const char kClientsConnected[] = "Cannot change files while OPC Clients are connected to this server.";
// How long the monitor waits before it looks for a current group again.
constexpr DWORD kMonitorIdleMs = 100;

// The lock lasts as long as the returned guard, so the caller must keep it in a variable. Methods
// that hold it call others that take it again, as AddTagToGroup does with CheckTagName, so it has
// to be re-entrant.
CSafeLockGuard documentLock(int line)
{
    return CSafeLockGuard(&CServerState::Get().m_DocumentLock, "Doc", line);
}

HWND mainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// Reads the legacy socket class tags of old files without needing the class:
// the first occurrence names it, the second refers to it.
void skipLegacySocketClass(CArchive& ar, bool first)
{
    WORD tag = 0;
    ar >> tag;
    if (!first) {
        // A reference to a known class has the high bit set, while 0xFFFF announces a new class.
        // The second tag must therefore have the bit set without being 0xFFFF.
        if ((tag & 0x8000) == 0 || tag == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass);
        return;
    }
    WORD schema = 0, length = 0;
    if (tag != 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass);
    ar >> schema >> length;
    // One byte more than the seven that are read, so the name stays terminated for the comparison.
    char name[8] = {};
    if (length != 7 || ar.Read(name, 7) != 7 || CString(name) != "CMirNET")
        AfxThrowArchiveException(CArchiveException::badClass);
}

}  // namespace

// Text beyond 511 characters is cut, and an unknown number gives an empty string because the
// buffer starts zeroed.
CString ServerString(UINT id)
{
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

int ServerMessage(const CString& text, UINT type)
{
    CWinApp* app = AfxGetApp();
    return ::MessageBox(mainWindow(), text, app ? app->m_pszAppName : nullptr, type);
}

CDoc::CDoc()
{
    g_document.store(this);
}

CDoc::~CDoc()
{
    // The monitor thread reads the tree and the current group, so it must have ended before
    // anything is freed.
    StopMonitor();
    // Groups whose clients still hold them must not poll or keep tags of a
    // tree that is going.
    COPCGroup::ReleaseAllTags();
    ClearTree();
    // Clears the global pointer only if it still names this document; one created later stays
    // published.
    CDoc* self = this;
    g_document.compare_exchange_strong(self, nullptr);
}

CDoc* CDoc::Current()
{
    return g_document.load();
}

// True means that clients hold objects, that the user has been told, and that the caller must give
// up its change.
bool CDoc::RefuseWhileClientsConnected()
{
    if (!CServerState::Get().ClientsHoldObjects())
        return false;
    ServerMessage(kClientsConnected, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CDoc::ClearTree()
{
    auto guard = documentLock(__LINE__);
    // Reset before the groups are destroyed, so that nobody who takes the lock later finds a
    // pointer to a freed group.
    m_pCurrentGroup = nullptr;
    m_Root.m_Groups.clear();
    m_Root.m_Tags.clear();
    m_nNextDevice = 1;
    m_strReserved.Empty();
    m_strLastCsv.Empty();
}

BOOL CDoc::OnNewDocument()
{
    if (RefuseWhileClientsConnected())
        return FALSE;
    StopMonitor();
    ClearTree();
    UpdateAllViews(nullptr, kHintCleared);
    return CDocument::OnNewDocument();
}

BOOL CDoc::OnOpenDocument(LPCSTR path)
{
    if (RefuseWhileClientsConnected())
        return FALSE;
    // Must come before the lock is taken: StopMonitor waits for a thread that itself needs the
    // document lock, and waiting with the lock held could block both for good.
    StopMonitor();
    auto guard = documentLock(__LINE__);
    ClearTree();
    UpdateAllViews(nullptr, kHintCleared);
    if (!CDocument::OnOpenDocument(path))
        return FALSE;

    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ServerMessage("Failed to open document.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = this;
        Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        // A failed open leaves an empty document.
        ClearTree();
        ServerMessage("Unexpected file format.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Loading is no edit, so the document starts unmodified.
    SetModifiedFlag(FALSE);
    // The first device becomes current; an empty file leaves no current group.
    m_pCurrentGroup = m_Root.m_Groups.empty() ? nullptr : m_Root.m_Groups.front().get();
    // A panel that is not reachable now is reported when it is used.
    for (auto& device : m_Root.m_Groups)
        CServerState::Get().OpenDevice(static_cast<ODevice&>(*device));
    UpdateAllViews(nullptr, kHintOpened);
    return TRUE;
}

// The framework's save writes beside the file and replaces it once the new
// one is whole; its failures are told the way the server tells the rest.
void CDoc::ReportSaveLoadException(LPCSTR, CException*, BOOL saving, UINT)
{
    ServerMessage(saving ? "Failed to save document." : "Failed to open document.", MB_OK | MB_ICONEXCLAMATION);
}

void CDoc::OnCloseDocument()
{
    // Done before the base class closes the document, because that call may delete this object.
    // Nothing here may use the document afterwards.
    StopMonitor();
    CDocument::OnCloseDocument();
}

void CDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Brings the addresses taken from tag files up to date, so that the saved ones match those
        // files.
        RefreshTagFileReferences();
        auto guard = documentLock(__LINE__);
        ar.SerializeClass(RUNTIME_CLASS(CDoc));
        ar << m_nNextDevice;
        ar.SerializeClass(RUNTIME_CLASS(OTagGroup));
        m_Root.SerializeRoot(ar);
        ar << m_strReserved << m_strLastCsv;
        return;
    }
    auto guard = documentLock(__LINE__);
    ar.SerializeClass(RUNTIME_CLASS(CDoc));
    // The archive gives out a schema number once per class record, so it is fetched right after
    // that record and kept for the version checks below.
    const UINT schema = ar.GetObjectSchema();
    WORD nextDevice = 1;
    ar >> nextDevice;
    ar.SerializeClass(RUNTIME_CLASS(OTagGroup));
    // The group's schema is taken from the archive but not used; the checks below go by the
    // document's.
    ar.GetObjectSchema();
    m_Root.SerializeRoot(ar);
    // The tags' links to their devices are set once the whole tree has been read.
    m_Root.SetDevices();
    if (schema < 4) {
        skipLegacySocketClass(ar, true);
        skipLegacySocketClass(ar, false);
    }
    // Schema 1 has neither text, schema 2 only the reserved one, and later schemas both. They are
    // read into locals, so the members change only when every read has succeeded.
    CString reserved, lastCsv;
    if (schema >= 2)
        ar >> reserved;
    if (schema >= 3)
        ar >> lastCsv;
    m_nNextDevice = nextDevice;
    m_strReserved = reserved;
    m_strLastCsv = lastCsv;
}

// --- look-ups and tree changes -------------------------------------------------

OTag* CDoc::FindTagByPath(const CString& path, ODevice** device)
{
    auto guard = documentLock(__LINE__);
    // "Dev1.Grp.Tag" has its first dot at 4: "Dev1" selects the device and "Grp.Tag" is searched
    // inside it. A path without a dot, or with one at the very start, finds nothing.
    const int dot = path.Find('.');
    if (dot < 1)
        return nullptr;
    const CString name = path.Left(dot);
    for (auto& group : m_Root.m_Groups) {
        if (group->m_strName.CompareNoCase(name) != 0)
            continue;
        // The device is reported even when the tag below it is not found; with an unknown device
        // name the caller's pointer is left untouched.
        auto* found = static_cast<ODevice*>(group.get());
        if (device)
            *device = found;
        return found->FindTag(path.Mid(dot + 1));
    }
    return nullptr;
}

// Tells the user the reason itself, so callers need no message of their own. Names are compared
// without regard to case, and only with tags directly in this group.
BOOL CDoc::CheckTagName(const CString& name, const OTagGroup& group)
{
    auto guard = documentLock(__LINE__);
    if (name.Find('.') >= 0) {
        ServerMessage("Tag Name does not Accept Dots!", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (const auto& tag : group.m_Tags)
        if (tag->m_strName.CompareNoCase(name) == 0) {
            ServerMessage("Tag Already Exist!", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    return TRUE;
}

// On TRUE the group owns the tag and the caller must release its own pointer; on FALSE the caller
// still owns it.
BOOL CDoc::AddTagToGroup(OTag* tag, OTagGroup& group)
{
    auto guard = documentLock(__LINE__);
    if (!CheckTagName(tag->m_strName, group))
        return FALSE;
    group.AddTagSorted(tag);
    return TRUE;
}

// Adds a subgroup to the current group and makes it current. If a sibling already has the name,
// that one becomes current instead, which lets the CSV import walk down a path by calling this
// once per part.
void CDoc::AddGroup(const CString& name, BOOL import)
{
    if (!m_pCurrentGroup)
        return;
    OTagGroup* parent = m_pCurrentGroup;
    auto group = std::make_unique<OTagGroup>();
    group->m_strName = name;
    group->m_pParent = parent;
    if (!import) {
        CGroupDialog dialog(group.get(), CWnd::FromHandle(mainWindow()));
        if (dialog.DoModal() != IDOK)
            return;
        group->m_strName = dialog.m_strName;
        if (group->m_strName.Find('.') >= 0) {
            ServerMessage("Group's Name does not accept Dots!", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    auto& siblings = parent->m_Groups;
    for (auto& existing : siblings)
        if (existing->m_strName.CompareNoCase(group->m_strName) == 0) {
            if (!import)
                ServerMessage("Group Already Exist!", MB_OK | MB_ICONEXCLAMATION);
            SetCurrentGroup(existing.get());
            return;
        }
    // The owning pointer is moved into the list below, so this plain one serves the comparison,
    // the selection and the view hint.
    OTagGroup* added = group.get();
    {
        auto guard = documentLock(__LINE__);
        // Finds the first sibling with a greater name, which keeps the list sorted: B goes before
        // C in A, C. With no greater name the group goes to the end.
        auto at = std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<OTagGroup>& g) {
            return g->m_strName.CompareNoCase(added->m_strName) > 0;
        });
        siblings.insert(at, std::move(group));
        m_pCurrentGroup = added;
    }
    UpdateAllViews(nullptr, kHintAdded, added);
    SetModifiedFlag();
}

void CDoc::SetCurrentGroup(OTagGroup* group)
{
    auto guard = documentLock(__LINE__);
    m_pCurrentGroup = group;
}

// Removes the current group or device with all it contains. Does nothing while the monitor runs,
// while the group is counted as monitored, or when it has no parent.
void CDoc::DeleteCurrent()
{
    {
        auto guard = documentLock(__LINE__);
        OTagGroup* current = m_pCurrentGroup;
        if (!current || current->m_nMonitorCount != 0 || IsMonitoring() || !current->m_pParent)
            return;
        auto& siblings = current->m_pParent->m_Groups;
        auto at = std::find_if(siblings.begin(), siblings.end(),
                               [&](const std::unique_ptr<OTagGroup>& g) { return g.get() == current; });
        if (at == siblings.end())
            return;
        // Worked out before the erase, which destroys the object that current points to.
        const bool device = current->m_pParent == &m_Root;
        at = siblings.erase(at);
        // After deleting device B from A, B, C, device C becomes current. After deleting the last
        // in the list, or a group below a device, nothing is current.
        m_pCurrentGroup = device && at != siblings.end() ? at->get() : nullptr;
    }
    UpdateAllViews(nullptr, kHintOpened);
    SetModifiedFlag();
}

void CDoc::RefreshTagFileReferences()
{
    auto guard = documentLock(__LINE__);
    for (auto& group : m_Root.m_Groups) {
        auto& device = static_cast<ODevice&>(*group);
        ODeviceParams& params = *device.m_pParams;
        // Without a tag file or a driver there is nothing to resolve the names with, so the stored
        // references stay.
        if (params.m_TagFile.m_Path.IsEmpty() || !params.m_pDriver)
            continue;
        for (auto& tag : device.m_Tags) {
            auto* networkTag = static_cast<OMirNETDemoTag*>(tag.get());
            // Tags with no tag-file name keep the address they have.
            if (networkTag->m_strTagFileTag.IsEmpty())
                continue;
            params.m_TagFile.ImportTag(networkTag->m_strTagFileDictionary, networkTag->m_strTagFileGroup,
                                       networkTag->m_strTagFileTag, *params.m_pDriver, networkTag->m_Reference);
        }
    }
}

// The list only points to the tag and does not own it. Adding at the front reverses the order: A,
// B, C are stored as C, B, A.
void CDoc::AddToPollList(OTag* tag, OTagList& list)
{
    CServerState& state = CServerState::Get();
    state.m_dwLastPollListAddition = GetTickCount();
    CSafeLockGuard guard(&state.m_ProtocolLock, "Doc", __LINE__);
    list.push_front(tag);
}

// The caller owns the result, which is not yet in the tree. The number is used up at once:
// "Device1" leaves 2 for the next device.
ODevice* CDoc::NewDefaultDevice()
{
    auto* device = new ODevice;
    device->m_strName.Format("Device%d", m_nNextDevice);
    ++m_nNextDevice;
    return device;
}

// Puts the device into the sorted list and takes ownership, or returns false for a duplicate name,
// in which case the caller still owns it.
bool CDoc::InsertDevice(ODevice* device)
{
    auto guard = documentLock(__LINE__);
    auto& devices = m_Root.m_Groups;
    for (auto& existing : devices)
        if (existing->m_strName.CompareNoCase(device->m_strName) == 0)
            return false;
    auto at = std::find_if(devices.begin(), devices.end(), [&](const std::unique_ptr<OTagGroup>& d) {
        return d->m_strName.CompareNoCase(device->m_strName) > 0;
    });
    device->m_pParent = &m_Root;
    devices.insert(at, std::unique_ptr<OTagGroup>(device));
    return true;
}

// The parameter pointer is set to the device's own record before the server state opens it. A
// failure is only reported; the device remains usable in the tree.
void CDoc::OpenDevice(ODevice& device)
{
    device.m_pParams = &device.m_Params;
    if (!CServerState::Get().OpenDevice(device))
        ServerMessage("Network Error", MB_OK | MB_ICONEXCLAMATION);
}

// --- monitor -----------------------------------------------------------------

void CDoc::StartMonitor()
{
    if (IsMonitoring())
        return;
    RefreshTagFileReferences();
    // Raised before the thread starts, because the loop tests it first and would otherwise end at
    // once.
    m_bMonitorRunning = 1;
    try {
        m_hMonitorThread = std::thread(&CDoc::MonitorLoop, this);
    } catch (const std::system_error&) {
        // Without a thread the flag must not stay raised.
        m_bMonitorRunning = 0;
        return;
    }
    if (m_pTagView && m_pTagView->m_hWnd)
        ::SetTimer(m_pTagView->m_hWnd, ID_MONITOR_TIMER, 600, nullptr);
}

// Must not be called with the document lock held: the loop takes that lock on every pass and on
// its way out, and the join waits for it.
void CDoc::StopMonitor()
{
    if (!IsMonitoring())
        return;
    m_bMonitorRunning = 0;
    if (m_pTagView && m_pTagView->m_hWnd)
        ::KillTimer(m_pTagView->m_hWnd, ID_MONITOR_TIMER);
    m_hMonitorThread.join();
}

// Polls the tags of the current group until the flag falls. The poll list is rebuilt only when
// another group has become current, and the group's monitor count is raised for as long as the
// list points to its tags, which keeps DeleteCurrent away from it.
void CDoc::MonitorLoop()
{
    CServerState& state = CServerState::Get();
    OTagList tags;
    OTagGroup* listGroup = nullptr;
    while (m_bMonitorRunning) {
        {
            auto guard = documentLock(__LINE__);
            if (m_pCurrentGroup != listGroup) {
                if (listGroup)
                    --listGroup->m_nMonitorCount;
                listGroup = m_pCurrentGroup;
                tags.clear();
                if (listGroup) {
                    for (auto& tag : listGroup->m_Tags)
                        AddToPollList(tag.get(), tags);
                    ++listGroup->m_nMonitorCount;
                }
            }
        }
        // From here on the document lock is free, so a slow read from a device does not stop
        // others from using the tree.
        ODevice* device = listGroup ? listGroup->GetDevice() : nullptr;
        if (!device) {
            Sleep(kMonitorIdleMs);
            continue;
        }
        device->m_bMonitored = TRUE;
        // The flag's address goes along because a read can take long and the stop request arrives
        // through that flag.
        state.ReadTags(*device, tags, &m_bMonitorRunning);
        device->m_bMonitored = FALSE;
    }
    // Gives back the count still held for the last group when the loop ends.
    auto guard = documentLock(__LINE__);
    if (listGroup)
        --listGroup->m_nMonitorCount;
}

void CDoc::OnMonitor()
{
    // Stopping waits for the thread to finish its current pass, which can take a noticeable time.
    CWaitCursor wait;
    if (IsMonitoring())
        StopMonitor();
    else
        StartMonitor();
    UpdateAllViews(nullptr, kHintTags);
}

void CDoc::OnUpdateMonitor(CCmdUI* ui)
{
    ui->Enable(!m_Root.m_Groups.empty());
    ui->SetCheck(IsMonitoring() ? 1 : 0);
}

// --- adding devices, groups and tags --------------------------------------------

void CDoc::OnNewDevice()
{
    // Owns the device until the tree takes it, so a cancelled dialog frees it.
    std::unique_ptr<ODevice> device(NewDefaultDevice());
    // The dialog takes the document lock only to copy the device in and to
    // apply to it: pollers keep running while it is open.
    CDeviceDialog dialog(device.get(), this, CWnd::FromHandle(mainWindow()));
    if (dialog.DoModal() != IDOK)
        return;
    dialog.Apply();
    {
        auto guard = documentLock(__LINE__);
        m_pCurrentGroup = device.get();
    }
    OpenDevice(*device);
    device->m_pParent = &m_Root;
    if (!InsertDevice(device.get())) {
        ServerMessage("Device Already Exist!", MB_OK | MB_ICONEXCLAMATION);
        // Gives the default number back, so the next new device is offered it again.
        --m_nNextDevice;
        auto guard = documentLock(__LINE__);
        // The current group still points to the refused device, which is destroyed on return.
        m_pCurrentGroup = nullptr;
        return;
    }
    ODevice* added = device.release();
    UpdateAllViews(nullptr, kHintAdded, added);
    SetModifiedFlag();
}

void CDoc::OnUpdateNewDevice(CCmdUI* ui)
{
    ui->Enable(!CServerState::Get().ClientsHoldObjects());
}

void CDoc::OnNewGroup()
{
    // Only a starting name; the one from the dialog replaces it.
    AddGroup("Group", FALSE);
}

void CDoc::OnUpdateNewGroup(CCmdUI* ui)
{
    ui->Enable(m_pCurrentGroup && !CServerState::Get().ClientsHoldObjects());
}

void CDoc::OnNewTag()
{
    OTagGroup* group = m_pCurrentGroup;
    if (!group)
        return;
    auto tag = std::make_unique<OMirNETDemoTag>();
    // With the counter at 3 the tag is offered as "Tag3" and the counter moves to 4; if the group
    // refuses the tag, it goes back to 3.
    tag->m_strName.Format("Tag%d", group->m_nNextTagNumber);
    ++group->m_nNextTagNumber;
    tag->m_pDevice = group->GetDevice();
    CTagDialog dialog(tag.get(), this, CWnd::FromHandle(mainWindow()));
    if (dialog.DoModal() != IDOK)
        return;
    dialog.Apply(*tag);
    if (!AddTagToGroup(tag.get(), *group)) {
        --group->m_nNextTagNumber;
        return;
    }
    tag.release();
    UpdateAllViews(nullptr, kHintTags);
    SetModifiedFlag();
}

void CDoc::OnUpdateNewTag(CCmdUI* ui)
{
    ui->Enable(m_pCurrentGroup && !CServerState::Get().ClientsHoldObjects());
}

void CDoc::OnNewTagFromPav32()
{
    if (m_pCurrentGroup)
        AddTagsFromTagFile();
}

// Needs a current group, which OnNewTagFromPav32 checks before the call. One chosen tag reuses the
// object made for the dialog; several get a new object each.
void CDoc::AddTagsFromTagFile()
{
    OTagGroup* group = m_pCurrentGroup;
    ODevice* device = group->GetDevice();
    auto first = std::make_unique<OMirNETDemoTag>();
    first->m_pDevice = device;
    CPav32TagDlg dialog(first.get(), this, CWnd::FromHandle(mainWindow()));
    if (dialog.DoModal() != IDOK)
        return;
    bool warned = false;
    // Dots separate the parts of an item path, so a tag name cannot hold one.
    auto addChosen = [&](std::unique_ptr<OMirNETDemoTag> tag, int index) {
        dialog.ApplyTo(index, *tag);
        // A name such as "a.b" is stored as "a_b". The warning appears once per run, however many
        // names are changed.
        if (tag->m_strName.Find('.') >= 0) {
            tag->m_strName.Replace(".", "_");
            if (!warned) {
                warned = true;
                ServerMessage(ServerString(IDS_DOT_IN_TAG_NAME), MB_OK | MB_ICONWARNING);
            }
        }
        if (AddTagToGroup(tag.get(), *group)) {
            tag.release();
            UpdateAllViews(nullptr, kHintTags);
            SetModifiedFlag();
        }
    };
    const int chosen = dialog.GetChosenCount();
    if (chosen == 1) {
        addChosen(std::move(first), 0);
        return;
    }
    if (chosen < 1)
        return;
    LoadHourglass();
    for (int k = 0; k < chosen; ++k) {
        auto tag = std::make_unique<OMirNETDemoTag>();
        tag->m_pDevice = device;
        addChosen(std::move(tag), k);
        // The yielding variant runs at 0, 20, 40 and so on; the tags between only turn the
        // hourglass.
        if (k % 20 == 0)
            RotateHourglassAndYield(mainWindow());
        else
            RotateHourglass();
    }
    UnloadHourglass();
}

void CDoc::OnUpdateNewTagFromPav32(CCmdUI* ui)
{
    // The device's tag file must have at least one dictionary, or the dialog would have nothing to
    // offer.
    ODevice* device = m_pCurrentGroup ? m_pCurrentGroup->GetDevice() : nullptr;
    ui->Enable(device && !device->m_pParams->m_TagFile.m_Dictionaries.empty() &&
               !CServerState::Get().ClientsHoldObjects());
}

// --- paste ---------------------------------------------------------------------

void CDoc::OnEditPaste()
{
    if (!m_pCurrentGroup)
        return;
    // Registered on first use, here or in the update handler. Windows returns the same number for
    // the same name in every process.
    if (!m_nClipboardFormat)
        m_nClipboardFormat = RegisterClipboardFormat("MirNETOPC");
    // The data is copied so that the clipboard can be closed before parsing starts and dialogs
    // open; other programs cannot use it while it is open.
    std::vector<BYTE> bytes;
    if (!OpenClipboard(mainWindow()))
        return;
    if (HGLOBAL block = GetClipboardData(m_nClipboardFormat)) {
        const auto* data = static_cast<const BYTE*>(GlobalLock(block));
        if (data)
            bytes.assign(data, data + GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    std::vector<std::unique_ptr<OMirNETDemoTag>> tags;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        tags = LoadObjectList<OMirNETDemoTag>(ar, RUNTIME_CLASS(OMirNETDemoTag));
    } catch (CException* e) {
        e->Delete();
        ServerMessage("Unexpected file format.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PasteTags(std::move(tags));
}

// Adds the tags to the current group and settles name clashes with the user one at a time. Tags
// not handed to the group are freed with the vector.
void CDoc::PasteTags(std::vector<std::unique_ptr<OMirNETDemoTag>> tags)
{
    OTagGroup* group = m_pCurrentGroup;
    auto findTag = [&](const CString& name) -> OTag* {
        for (auto& tag : group->m_Tags)
            if (tag->m_strName.CompareNoCase(name) == 0)
                return tag.get();
        return nullptr;
    };
    // A dot would split the tag's item path: such a name is refused like the
    // names typed for new tags.
    auto refuseDots = [](const CString& name) {
        if (name.Find('.') < 0)
            return false;
        ServerMessage("Tag Name does not Accept Dots!", MB_OK | MB_ICONEXCLAMATION);
        return true;
    };
    for (auto& tag : tags) {
        bool keep = !refuseDots(tag->m_strName), cancel = false;
        // Renaming goes round again, so the new name is checked against the group too: if "T1" and
        // "T2" exist, renaming "T1" to "T2" asks once more. The loop ends when the name is free or
        // when the tag is overwritten, skipped or cancelled.
        while (OTag* existing = keep ? findTag(tag->m_strName) : nullptr) {
            CCopyTagDialog dialog(tag.get(), static_cast<OMirNETDemoTag*>(existing), CWnd::FromHandle(mainWindow()));
            const INT_PTR answer = dialog.DoModal();
            if (answer == IDC_RENAME) {
                // A new name with a dot is refused and the old one kept, so the same question
                // comes back.
                if (!refuseDots(dialog.m_strNewName))
                    tag->m_strName = dialog.m_strNewName;
                continue;
            }
            keep = false;
            if (answer == IDC_OVERWRITE) {
                // The contents are copied into the existing object, so pointers to it stay valid;
                // the lock keeps others who take it out during the copy.
                CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "Doc", __LINE__);
                *existing = *tag;
            } else if (answer != IDC_SKIP) {
                cancel = true;
            }
            break;
        }
        // Cancelling drops this tag and those after it, while tags already pasted stay.
        if (cancel)
            break;
        if (!keep)
            continue;
        auto guard = documentLock(__LINE__);
        // The device comes from the group that receives the tag, not from the place it was copied
        // from.
        tag->m_pDevice = group->GetDevice();
        group->AddTagSorted(tag.release());
    }
    UpdateAllViews(nullptr, kHintTags);
    SetModifiedFlag();
}

void CDoc::OnUpdateEditPaste(CCmdUI* ui)
{
    if (!m_nClipboardFormat)
        m_nClipboardFormat = RegisterClipboardFormat("MirNETOPC");
    ui->Enable(m_pCurrentGroup && IsClipboardFormatAvailable(m_nClipboardFormat) &&
               !CServerState::Get().ClientsHoldObjects());
}

// --- modes and files -------------------------------------------------------------

void CDoc::OnOptimizedMode()
{
    auto& mode = CServerState::Get().m_bOptimizedMode;
    // The flag is atomic, so it is read and stored without the document lock.
    mode = !mode.load();
}

void CDoc::OnUpdateOptimizedMode(CCmdUI* ui)
{
    ui->Enable(!CServerState::Get().ClientsHoldObjects());
    ui->SetCheck(CServerState::Get().m_bOptimizedMode.load() ? 1 : 0);
}

void CDoc::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CDoc::OnUpdateNeedsGroup(CCmdUI* ui)
{
    ui->Enable(m_pCurrentGroup != nullptr);
}

BOOL CDoc::ExportXml(const CString& path)
{
    // Held until the file is written, because the writer works directly on the tree.
    auto guard = documentLock(__LINE__);
    return CXmlConfigWriter(path, &m_Root).Write() ? TRUE : FALSE;
}

void CDoc::OnExportXml()
{
    CFileDialog dialog(FALSE, "xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "XML Files (.xml)|*.xml||",
                       AfxGetMainWnd());
    dialog.m_strTitle = "Export XML file";
    if (dialog.DoModal() != IDOK)
        return;
    if (ExportXml(dialog.GetPathName()))
        ServerMessage(ServerString(IDS_XML_EXPORTED), MB_OK | MB_ICONINFORMATION);
    else
        ServerMessage(ServerString(IDS_XML_EXPORT_FAILED), MB_OK | MB_ICONSTOP);
}
