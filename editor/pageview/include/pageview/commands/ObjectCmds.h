// The commands that change the objects of one page: insert one object,
// insert a pasted or dropped list, delete a selection, move or resize a
// selection, and replace objects' contents with edited copies. Each finds its
// page by number on every Execute and Unexecute and does nothing when the
// page is gone.
#pragma once

#include <memory>
#include <vector>

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "model/macros/MacroKeyDataVector.h"
#include "pageview/clipboard/ObAttribSnapshot.h"
#include "pageview/commands/PageEditHost.h"

#define PAVCMD_INSERT_OB 80
#define PAVCMD_CHANGE_OB 83
#define PAVCMD_DELETE_OB_LIST 84
#define PAVCMD_MOVE_OB_LIST 85
#define PAVCMD_CHANGE_OB_LIST 86
#define PAVCMD_INSERT_CHUNK_LIST 97

// The rank that puts a chunk above every object of its page.
inline constexpr LONG kTopRank = 0x70000000;

// Base of the commands that act on one page of a document.
class CPageObjectCmd : public CPavCmd {
public:
    CPageObjectCmd(PageEditHost* document, int pageNumber) : m_pDoc(document), m_nPage(pageNumber) {}
    int GetPageNumber() const { return m_nPage; }

protected:
    CPageData* findPage() const { return m_pDoc->FindEntry(m_nPage); }
    // The page's key-macro list, where the macros of its generic command
    // buttons live; null when the page has none.
    CMacroKeyDataVector* pageKeyMacros() const { return m_pDoc->GetPageKeyMacros(m_nPage); }
    void reportChange(void* sender = nullptr) { m_pDoc->OnCommandExecuted(sender, this, nullptr, 1); }

    PageEditHost* m_pDoc;
    int m_nPage;
};

class PAVIMOPAGEVIEW_EXPORT CInsertObCmd : public CPageObjectCmd {
public:
    // Takes over the chunk.
    CInsertObCmd(PageEditHost* document, CObDataChunk* chunk, int pageNumber);
    ~CInsertObCmd() override;
    UINT GetTypeID() const override { return PAVCMD_INSERT_OB; }
    int Execute() override;
    int Unexecute() override;
    CObDataChunk* GetChunk() const { return m_pChunk; }
    // How often the insertion ran (redos included).
    int GetRunCount() const { return m_nCount; }

private:
    CObDataChunk* m_pChunk;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
    // The macro the inserted button starts: an undo takes it out of the
    // page's list, a redo gives it back.
    std::unique_ptr<CMacroKeyData> m_keyMacro;
    int m_nCount = 0;
};

// Paste and drop: the chunks go above every object of the page, in their
// own order on panels that draw by rank.
class PAVIMOPAGEVIEW_EXPORT CInsertChunkListCmd : public CPageObjectCmd {
public:
    // Takes over the chunks; data-entry chunks are left out (and deleted).
    CInsertChunkListCmd(PageEditHost* document, CObDataChunkVector chunks, int pageNumber);
    ~CInsertChunkListCmd() override;
    UINT GetTypeID() const override { return PAVCMD_INSERT_CHUNK_LIST; }
    int Execute() override;
    int Unexecute() override;
    void AppendChunks(CObDataChunkVector& out) const { out.insert(out.end(), m_chunks.begin(), m_chunks.end()); }

private:
    CObDataChunkVector m_chunks;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
    // The macros the inserted buttons start.
    CMacroKeyDataVector m_keyMacros;
    int m_nCount = 0;
};

class PAVIMOPAGEVIEW_EXPORT CDeleteObListCmd : public CPageObjectCmd {
public:
    // The selection: data-entry objects stay; groups go with their members.
    CDeleteObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection);
    ~CDeleteObListCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DELETE_OB_LIST; }
    int Execute() override;
    int Unexecute() override;
    void AppendChunks(CObDataChunkVector& out) const { out.insert(out.end(), m_chunks.begin(), m_chunks.end()); }

private:
    CObDataChunkVector m_chunks;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
    // The macros the deleted buttons started, given back on undo.
    CMacroKeyDataVector m_keyMacros;
};

// Edge offsets (left, top, right, bottom) to add to an object's rectangle.
using EdgeOffsets = model::Rect;

class PAVIMOPAGEVIEW_EXPORT CMoveObListCmd : public CPageObjectCmd {
public:
    CMoveObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects, EdgeOffsets offset);
    // The i-th offset for the i-th object, the last one for the rest. Mode 0
    // with a drag that started inside the selection moves without resizing.
    CMoveObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                   std::vector<EdgeOffsets> offsets, int moveMode, bool dragInsideSelection = false);
    UINT GetTypeID() const override { return PAVCMD_MOVE_OB_LIST; }
    int Execute() override;
    int Unexecute() override;

private:
    void setLabel();
    // The rectangle the i-th chunk is to take; `pureMove` tells a move from
    // a resize.
    model::Rect targetRect(std::size_t index, bool& pureMove) const;
    // False, after its message, when a field or bitmap would leave the page.
    bool staysOnPage(const CObDataChunk& chunk, const model::Rect& rect) const;

    CObDataChunkVector m_chunks;
    std::vector<EdgeOffsets> m_offsets;
    std::vector<model::Rect> m_before;
    int m_nMoveMode = -1;
    bool m_bDragInside = false;
};

// Replaces the contents of objects with new states (clones are kept, so the
// caller keeps what it passes).
class PAVIMOPAGEVIEW_EXPORT CChangeObListCmd : public CPageObjectCmd {
public:
    CChangeObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                     const CObDataChunkVector& newStates);
    ~CChangeObListCmd() override;
    UINT GetTypeID() const override { return PAVCMD_CHANGE_OB_LIST; }
    int Execute() override;
    int Unexecute() override;

private:
    void apply(const CObDataChunkVector& states);

    std::vector<DWORD> m_numbers;
    CObDataChunkVector m_newStates;
    CObDataChunkVector m_oldStates;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
};

class CPavOb;

// Replaces the content of one object with an edited copy; the object keeps
// its identity. The command keeps clones of the old and the new state, of
// the key macros a generic command button started before and after, and
// keeps the page's recipe in step when a field joins or leaves it.
class PAVIMOPAGEVIEW_EXPORT CChangeObCmd : public CPageObjectCmd {
public:
    // `oldKeyMacro` is the macro the object started before it was edited;
    // null takes the one the page's list holds for it now.
    CChangeObCmd(PageEditHost* document, int pageNumber, CPavOb* viewObject, CObDataChunk* chunk,
                 const CObDataChunk* newState, const CMacroKeyData* oldKeyMacro = nullptr);
    ~CChangeObCmd() override;
    UINT GetTypeID() const override { return PAVCMD_CHANGE_OB; }
    int Execute() override;
    int Unexecute() override;
    // The object that asked for the change, for the views.
    CPavOb* GetViewObject() const { return m_pViewObject; }
    // The live object, found on its page by number; null when gone.
    CObDataChunk* GetChangedObject() const;
    const CObDataChunk* GetNewState() const { return m_pNewState; }

private:
    void apply(const CObDataChunk* state);
    // The key macros before the apply step of an Execute and an Unexecute.
    void executeKeyMacros();
    void unexecuteKeyMacros();
    // The page's recipe follows a field that joined or left it.
    void syncRecipe(CPageData& page, CObDataChunk& live);

    CPavOb* m_pViewObject;
    CObDataChunk* m_pOldState;
    CObDataChunk* m_pNewState;
    DWORD m_nNumber;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
    std::unique_ptr<CMacroKeyData> m_oldKeyMacro;
    std::unique_ptr<CMacroKeyData> m_newKeyMacro;
    // Whether the page was part of the multi-page recipe before Execute.
    bool m_bInMultiPageRecipe = false;
    int m_nCount = 0;
};

// Typing into a text just placed belongs to its insertion: a change of a
// static text that follows the insert of that same text is applied to the
// inserted chunk instead of entering the history. True when the change was
// taken over that way (the change command is then deleted); the caller runs
// every other command as usual. `lastDone` is the newest command of the undo
// history.
PAVIMOPAGEVIEW_EXPORT bool MergeTypedTextIntoInsert(MvcCommand* lastDone, CPavCmd* command, PavCommandHost* document);

// The messages of a refused move.
inline constexpr const char* kFieldOutsidePageText = "TTF Numeric Field Object can not be moved outside page boundary";
inline constexpr const char* kBitmapOutsidePageText = "Bitmap Object can not be moved outside page boundary";
