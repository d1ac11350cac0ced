// Project-wide events told with command objects: a project was loaded, is
// about to be unloaded, was uploaded from a panel, got a new name; the editing
// state must be stored; a data chunk is about to go; the workspace tree should
// select a node. None of them can be undone.
#pragma once

#include "pavimopageview_export.h"
#include "pageview/commands/PavCmd.h"

class CDataChunk;

// Type numbers.
#define PAVCMD_PROJECT_LOAD 16
#define PAVCMD_PROJECT_UNLOAD 17
#define PAVCMD_PROJECT_NAME_CHANGED 18
#define PAVCMD_SAVE_CUR_STATE 20
#define PAVCMD_PROJECT_UPLOAD 23
#define PAVCMD_REMOVE_DATA_CHUNK 372
#define PAVCMD_SELECT_NODE 373
#define PAVCMD_DELETE_INVALID_CHUNKS 384

#define IDS_PROJECT_NAME_CHANGED 10274

// The four project commands: run through the document's Do, their Execute
// broadcasts them and answers 1.
class PAVIMOPAGEVIEW_EXPORT CProjectBroadcastCmd : public CPavCmd {
public:
    explicit CProjectBroadcastCmd(PavCommandHost* document) : m_pDoc(document) {}
    int Execute() override;
    PavCommandHost* GetDocument() const { return m_pDoc; }

protected:
    PavCommandHost* m_pDoc;
};

class CProjectLoadCmd : public CProjectBroadcastCmd {
public:
    using CProjectBroadcastCmd::CProjectBroadcastCmd;
    UINT GetTypeID() const override { return PAVCMD_PROJECT_LOAD; }
};

class CProjectUnloadCmd : public CProjectBroadcastCmd {
public:
    using CProjectBroadcastCmd::CProjectBroadcastCmd;
    UINT GetTypeID() const override { return PAVCMD_PROJECT_UNLOAD; }
};

class CProjectNameChangedCmd : public CProjectBroadcastCmd {
public:
    explicit CProjectNameChangedCmd(PavCommandHost* document) : CProjectBroadcastCmd(document) {
        m_nLabelId = IDS_PROJECT_NAME_CHANGED;
    }
    UINT GetTypeID() const override { return PAVCMD_PROJECT_NAME_CHANGED; }
};

class CProjectUploadCmd : public CProjectBroadcastCmd {
public:
    using CProjectBroadcastCmd::CProjectBroadcastCmd;
    UINT GetTypeID() const override { return PAVCMD_PROJECT_UPLOAD; }
};

// Broadcast by the document and deleted; receivers store their pending
// editing state into the data.
class CSaveCurStateCmd : public CPavCmd {
public:
    explicit CSaveCurStateCmd(PavCommandHost* document) : m_pDoc(document) {}
    UINT GetTypeID() const override { return PAVCMD_SAVE_CUR_STATE; }
    PavCommandHost* GetDocument() const { return m_pDoc; }

private:
    PavCommandHost* m_pDoc;
};

// Told to the observers only, right before the chunk is deleted: whoever
// holds it drops it.
class CRemoveDataChunkMsg : public CPavCmd {
public:
    CRemoveDataChunkMsg(PavCommandHost* document, CDataChunk* chunk) : m_pDoc(document), m_pChunk(chunk) {}
    UINT GetTypeID() const override { return PAVCMD_REMOVE_DATA_CHUNK; }
    CDataChunk* GetChunk() const { return m_pChunk; }

private:
    PavCommandHost* m_pDoc;
    CDataChunk* m_pChunk;
};

// Told to the observers only: a tree that shows nodes selects this one.
class CSelectNodeMsg : public CPavCmd {
public:
    CSelectNodeMsg(PavCommandHost* document, int nodeId) : m_pDoc(document), m_nNodeId(nodeId) {}
    UINT GetTypeID() const override { return PAVCMD_SELECT_NODE; }
    int GetNodeId() const { return m_nNodeId; }

private:
    PavCommandHost* m_pDoc;
    int m_nNodeId;
};

// Deletes the chunk held at a place of a list, telling the observers first.
// The place keeps its (now stale) value: the caller removes the entry after
// Do returns.
class PAVIMOPAGEVIEW_EXPORT CDeleteInvalidChunks : public CPavCmd {
public:
    CDeleteInvalidChunks(PavCommandHost* document, CDataChunk** place) : m_pDoc(document), m_ppChunk(place) {}
    UINT GetTypeID() const override { return PAVCMD_DELETE_INVALID_CHUNKS; }
    int Execute() override;

private:
    PavCommandHost* m_pDoc;
    CDataChunk** m_ppChunk;
};

#define PAVCMD_OB_CHANGED 32873

class CObDataChunk;

// Told to the observers by a property sheet that changed an object while
// it is open: the views bring the object's trackers to its new rectangle.
class CObChangedMsg : public CPavCmd {
public:
    CObChangedMsg(PavCommandHost* document, CObDataChunk* chunk) : m_pDoc(document), m_pChunk(chunk) {}
    UINT GetTypeID() const override { return PAVCMD_OB_CHANGED; }
    CObDataChunk* GetChunk() const { return m_pChunk; }

private:
    PavCommandHost* m_pDoc;
    CObDataChunk* m_pChunk;
};
