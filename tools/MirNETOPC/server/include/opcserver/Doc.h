#pragma once
#include "mirnetopcserver_export.h"
// The server's one document: the tag tree with its devices, the commands
// that change it, the monitor that shows live values of the current group,
// and the look-ups the OPC objects make.

#include <opccore/ServerState.h>
#include <opccore/TagTree.h>

#include <afxui/CDocument.h>

#include <atomic>
#include <thread>

class CCmdUI;
class CView;

// Update hints the document sends its views.
enum : LPARAM {
    kHintOpened = 0,    // after opening or deleting
    kHintTags = 2,      // tags changed, monitor toggled
    kHintAdded = 4,     // a device or group was added (the hint object)
    kHintCleared = 5,   // the tree was emptied
};

class MIRNETOPCSERVER_EXPORT CDoc : public CDocument {
    DECLARE_SERIAL(CDoc)
public:
    CDoc();
    ~CDoc() override;

    // The one document of the process, null while there is none.
    static CDoc* Current();

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    void ReportSaveLoadException(LPCSTR path, CException* failure, BOOL saving, UINT defaultPrompt) override;
    void OnCloseDocument() override;
    void Serialize(CArchive& ar) override;

    // A dotted item path: device, groups, tag (case-insensitive); null when
    // any part is missing. The device is reported when it was found.
    OTag* FindTagByPath(const CString& path, ODevice** device);
    // Refuses a name with a dot or one already in the list, with a message.
    BOOL AddTagToGroup(OTag* tag, OTagGroup& group);
    BOOL CheckTagName(const CString& name, const OTagGroup& group);
    // Below the current group; interactive: the group dialog edits the name.
    // Either way the named group is current afterwards.
    void AddGroup(const CString& name, BOOL import);
    void DeleteCurrent();
    // The monitor reads the current group, so it changes under the document lock.
    void SetCurrentGroup(OTagGroup* group);
    // Converts again every tag of a device that names a tag of the device's
    // tag-file copy.
    void RefreshTagFileReferences();
    // Puts the tag at the head of a poll list and notes when that happened.
    static void AddToPollList(OTag* tag, OTagList& list);

    // A device named "Device%d" with the next number; the number is taken.
    ODevice* NewDefaultDevice();
    // Inserts among the devices sorted by name; false (device untouched)
    // when one of that name exists.
    bool InsertDevice(ODevice* device);
    // Opens the device's socket; "Network Error" when that fails.
    void OpenDevice(ODevice& device);

    bool IsMonitoring() const { return m_hMonitorThread.joinable(); }
    void StopMonitor();
    void StartMonitor();

    // CSV and XML files.
    void ExportCsv(const CString& path);
    void ImportCsv(const CString& path);
    BOOL ExportXml(const CString& path);

    OTagGroup m_Root;
    OTagGroup* m_pCurrentGroup = nullptr;
    UINT m_nClipboardFormat = 0;
    // Registers itself when its window is made; the monitor timer runs on it.
    CView* m_pTagView = nullptr;
    CString m_strReserved;
    CString m_strLastCsv;
    WORD m_nNextDevice = 1;

protected:
    void OnMonitor();
    void OnUpdateMonitor(CCmdUI* ui);
    void OnNewDevice();
    void OnUpdateNewDevice(CCmdUI* ui);
    void OnNewGroup();
    void OnUpdateNewGroup(CCmdUI* ui);
    void OnNewTag();
    void OnUpdateNewTag(CCmdUI* ui);
    void OnNewTagFromPav32();
    void OnUpdateNewTagFromPav32(CCmdUI* ui);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnOptimizedMode();
    void OnUpdateOptimizedMode(CCmdUI* ui);
    void OnImportCsv();
    void OnUpdateImportCsv(CCmdUI* ui);
    void OnExportCsv();
    void OnReexportCsv();
    void OnExportXml();
    void OnUpdateAlways(CCmdUI* ui);
    void OnUpdateNeedsGroup(CCmdUI* ui);
    void OnNoAction() {}

    DECLARE_MESSAGE_MAP()

private:
    bool RefuseWhileClientsConnected();
    void ClearTree();
    void MonitorLoop();
    void PasteTags(std::vector<std::unique_ptr<OMirNETDemoTag>> tags);
    void AddTagsFromTagFile();
    bool AskCsvPath(const char* title, bool mustExist, CString& path);

    std::thread m_hMonitorThread;
    std::atomic<LONG> m_bMonitorRunning{0};
};

// The server's message boxes: owned by the main window, captioned with the
// application's name.
MIRNETOPCSERVER_EXPORT int ServerMessage(const CString& text, UINT type);
// A text of the server's string table.
MIRNETOPCSERVER_EXPORT CString ServerString(UINT id);
