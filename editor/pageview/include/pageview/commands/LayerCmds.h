// The four layer commands: replace the layer list, choose the current layer,
// delete layers with their objects, move objects to another layer.
#pragma once

#include <memory>
#include <vector>

#include "pavimopageview_export.h"
#include "pageview/clipboard/ObAttribSnapshot.h"
#include "pageview/commands/PageEditHost.h"

#define PAVCMD_CONFIGURE_LAYERS 21
#define PAVCMD_SELECT_LAYER 22
#define PAVCMD_LAYER_DELETE 341
#define PAVCMD_CHANGE_OB_LAYER 342

// True when the chunk is of the class with the name or one derived from it;
// false when no such class is registered.
PAVIMOPAGEVIEW_EXPORT bool IsChunkOfClass(const CObject* chunk, LPCSTR className);

class PAVIMOPAGEVIEW_EXPORT CConfigureLayersCmd : public CPavCmd {
public:
    CConfigureLayersCmd(PageEditHost* document, CLayerList layers) : m_pDoc(document), m_layers(std::move(layers)) {}
    UINT GetTypeID() const override { return PAVCMD_CONFIGURE_LAYERS; }
    int Execute() override;

private:
    PageEditHost* m_pDoc;
    CLayerList m_layers;
};

// Changes the editor's current layer; the views follow when it is broadcast.
class PAVIMOPAGEVIEW_EXPORT CSelectLayerCmd : public CPavCmd {
public:
    CSelectLayerCmd(PageEditHost* document, DWORD layer);
    UINT GetTypeID() const override { return PAVCMD_SELECT_LAYER; }
    int Execute() override;
    int Unexecute() override;
    // The new layer while executed, the previous one while undone.
    DWORD GetLayer() const { return m_nState == PAVCMD_UNDONE ? m_previous : m_layer; }

private:
    PageEditHost* m_pDoc;
    DWORD m_layer;
    DWORD m_previous;
};

// Deletes the objects on the layers from every page and special page (but
// data-entry objects), then the layers. Cannot be undone.
class PAVIMOPAGEVIEW_EXPORT CLayerDeleteCmd : public CPavCmd {
public:
    CLayerDeleteCmd(PageEditHost* document, int pageNumber, std::vector<DWORD> layers);
    UINT GetTypeID() const override { return PAVCMD_LAYER_DELETE; }
    int Execute() override;
    int GetPageNumber() const { return m_nPage; }
    const std::vector<DWORD>& GetLayers() const { return m_layers; }

private:
    PageEditHost* m_pDoc;
    int m_nPage;
    std::vector<DWORD> m_layers;
};

class PAVIMOPAGEVIEW_EXPORT CChangeObLayerCmd : public CPavCmd {
public:
    CChangeObLayerCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects, DWORD layer,
                      BOOL viewFlag);
    UINT GetTypeID() const override { return PAVCMD_CHANGE_OB_LAYER; }
    int Execute() override;
    int Unexecute() override;
    int GetPageNumber() const { return m_nPage; }
    DWORD GetNewLayer() const { return m_layer; }
    BOOL GetViewFlag() const { return m_bViewFlag; }
    const CObDataChunkVector& GetObjects() const { return m_objects; }

private:
    PageEditHost* m_pDoc;
    int m_nPage;
    CObDataChunkVector m_objects;
    DWORD m_layer;
    BOOL m_bViewFlag;
    // The layer words of the objects and of every group member.
    CObAttribSnapshot m_snapshot;
};
