// Every data chunk of an open project and the document services the data
// model asks for while it builds, edits and stores them. Build takes the
// chunks from the project image (the pages with all their objects, touch
// lists, key macros, alarms, passwords, the second protocol, the report
// texts, the network nodes, recipes and the settings); Commit writes each
// of them back, so that the image holds the whole project again.
#pragma once

#include <memory>
#include <vector>

#include "pavimoshell_export.h"
#include "model/project/PasswordData.h"
#include "model/panel/PanelRPTData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/SecProtocolData.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TouchFolderData.h"
#include "shell/project/KeyMacroLists.h"
#include "shell/project/ProjectTagResolver.h"

// Commit targets: character panels and graphic panels.
inline constexpr int kCommitTextPanel = 3;
inline constexpr int kCommitGraphicPanel = 4;

class PAVIMOSHELL_EXPORT CDocumentChunks : public model::PavimoDocServices {
public:
    CDocumentChunks();
    CDocumentChunks(const CDocumentChunks&) = delete;
    CDocumentChunks& operator=(const CDocumentChunks&) = delete;
    ~CDocumentChunks() override;

    // Builds every chunk from the image (the previous ones are dropped
    // first). `importing`: a project of the older generation, whose objects
    // are all numbered anew.
    void BuildChunks(sPROJECT& project, bool importing);
    // Writes every chunk into the image; false when memory ran out on the
    // way (the image then lacks the part that could not be stored).
    // `forExport`: the image leaves the editor (ROM file, USB image,
    // download); it then also carries the table of TrueType message texts.
    bool CommitToImage(sPROJECT& project, int target, bool forExport = false);
    // The table of TrueType message texts in the setup block (+56: u32
    // count, entries): written from the message fields of the pages, read
    // back into them after an image came from a ROM file or a panel; the
    // number of fields that took their texts.
    bool StoreMessageFieldTable(sPROJECT& project);
    int LoadMessageFieldTable(const sPROJECT& project);
    // Drops every chunk and starts the object numbering again.
    void EmptyChunkLists();

    // The image's key-macro table and touch objects on the document's side.
    CKeyMacroLists& KeyMacros() { return keyMacros_; }
    // TRUE when some page holds a touch object of the type code.
    BOOL HasTouchObjectOfKind(BYTE kind) const;
    // Internal variables in use, touch objects or trend buffers to store.
    bool HasTouchData() const;

    // PavimoDocServices.
    int CountObjectUses(CObDataChunkVector& list) override;
    bool GetTrueTypeFont(DWORD index, CTTFData& font) const override;
    DWORD FindOrAddTrueTypeFont(const CTTFData& font) override;
    void RegisterObjectBitmaps(CObDataChunk& object) override;
    void ReleaseObjectBitmaps(CObDataChunk& object) override;
    CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) override;
    sPROJECT* GetProject() override { return project_; }
    int ValidatePlcAddress(sPROJECT* project, BYTE* address, int mode, int value, BYTE networkFlag) override;
    void FixReferenceNode(BYTE (&fieldRef)[OBHDR_FIELDREF_SIZE]) override {}
    // The project's tag list; the node list empties it when it is rebuilt.
    CTagVector* GetTagVector() override { return &tags_; }
    std::optional<LanguageFace> GetLanguageFace(int language) const override { return std::nullopt; }
    CBitmapDB* GetBitmapDB() override { return &chunks.bitmaps; }

    model::ProjectChunks chunks;
    CAlarmData alarms;
    CPasswordData passwords;
    CSecProtocolData secondProtocol;
    CPanelRPTData report;
    CMultiPageRecipeData recipes;
    // The controller-to-controller transfer jobs.
    CTransferPlcData transferJobs;
    CInternalVarList variables;
    CTouchFolderData touchFolder;
    // The project's trend buffers: those of all pages and those of one page.
    CTrendBufferVector trendBuffers;
    std::unique_ptr<CNetNodeImp> netNodes;

private:
    void loadTouchLists(sPROJECT& project);
    bool storeTouchLists(sPROJECT& project);
    void loadKeyMacros(sPROJECT& project);
    void numberObjects(bool importing);
    std::vector<CObDataChunk*> collectObjects() const;

    sPROJECT* project_ = nullptr;
    CKeyMacroLists keyMacros_;
    CProjectTagResolver tagResolver_{*netNodes};
    CProjectTagVector tags_{&tagResolver_};
};
