// Commands that rearrange the objects of one page without changing what they
// show: text alignment, drawing order, grouping and ungrouping.
#pragma once

#include "pavimopageview_export.h"
#include "pageview/commands/ObjectCmds.h"

#define PAVCMD_CHANGE_OB_ZORDER 87
#define PAVCMD_GROUP_OB 88
#define PAVCMD_UNGROUP_OB 89
#define PAVCMD_CHANGE_OB_TEXT_ALIGN 343
#define PAVCMD_RECT_OB_TO_CHAR_OB 344

class CGroupData;
class CCharShapeData;
class CTTFText;

// Text alignment bytes.
inline constexpr BYTE TEXT_ALIGN_LEFT = 1;
inline constexpr BYTE TEXT_ALIGN_CENTER = 2;
inline constexpr BYTE TEXT_ALIGN_RIGHT = 3;

class PAVIMOPAGEVIEW_EXPORT CChangeObTextAlignCmd : public CPageObjectCmd {
public:
    CChangeObTextAlignCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection, BYTE alignment);
    UINT GetTypeID() const override { return PAVCMD_CHANGE_OB_TEXT_ALIGN; }
    int Execute() override;
    int Unexecute() override;

private:
    BYTE m_alignment;
    CObAttribSnapshot m_snapshot;
};

// Kinds of drawing-order move.
enum ZOrderMove : int { ZORDER_TO_BACK = 0, ZORDER_BACK = 1, ZORDER_TO_FRONT = 2, ZORDER_FORWARD = 3 };

class PAVIMOPAGEVIEW_EXPORT CChangeObZOrderCmd : public CPageObjectCmd {
public:
    CChangeObZOrderCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection, int move);
    UINT GetTypeID() const override { return PAVCMD_CHANGE_OB_ZORDER; }
    int Execute() override;
    int Unexecute() override;

private:
    void moveOne(CObDataChunkVector& list, CObDataChunk* object) const;

    CObDataChunkVector m_selection;
    int m_nMove;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
};

class PAVIMOPAGEVIEW_EXPORT CGroupObCmd : public CPageObjectCmd {
public:
    CGroupObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection);
    ~CGroupObCmd() override;
    UINT GetTypeID() const override { return PAVCMD_GROUP_OB; }
    int Execute() override;
    int Unexecute() override;
    CGroupData* GetGroup() const { return m_pGroup; }

private:
    CObDataChunkVector m_selection;
    CGroupData* m_pGroup;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
};

class PAVIMOPAGEVIEW_EXPORT CUnGroupObCmd : public CPageObjectCmd {
public:
    CUnGroupObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection);
    ~CUnGroupObCmd() override;
    UINT GetTypeID() const override { return PAVCMD_UNGROUP_OB; }
    int Execute() override;
    int Unexecute() override;

private:
    std::vector<CGroupData*> m_groups;
    // The members each group had at construction, by the group's position.
    std::vector<CObDataChunkVector> m_members;
    std::unique_ptr<CObAttribSnapshot> m_snapshot;
};

// Character-drawn rectangles become TrueType texts that show the same
// characters. The project is not marked modified; the command becomes
// undoable once it ran.
class PAVIMOPAGEVIEW_EXPORT CRectObToCharObCmd : public CPageObjectCmd {
public:
    // Only the character shapes of the selection are converted.
    CRectObToCharObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection,
                       int languageCount);
    ~CRectObToCharObCmd() override;
    UINT GetTypeID() const override { return PAVCMD_RECT_OB_TO_CHAR_OB; }
    int Execute() override;
    int Unexecute() override;
    std::size_t GetCount() const { return m_shapes.size(); }

private:
    std::vector<CTTFText*> m_texts;
    std::vector<CCharShapeData*> m_shapes;
    // The page holds the texts and the command the shapes.
    bool m_bConverted = false;
};
