// The page objects of vector graphics: the plain vector object, the oval
// and the group, which draws, moves and changes language with its members.
#pragma once

#include <memory>
#include <vector>

#include "pavimographicobjects_export.h"
#include "kernel/objects/PavOb.h"

class CSVGDataChunk;
class COvalData;

// The panel's limit of vector objects on a page.
inline constexpr int kMaxVectorObjectsOnPage = 1000;

class PAVIMOGRAPHICOBJECTS_EXPORT CSVGOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    model::Size GetDefaultSize() const override { return {30, 30}; }
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // Refuses, with the panel's message, a vector object past the page's
    // limit on a graphic panel.
    BOOL InitNew(CPageViewBase* view) override;
    // The vector sheet on the working copy.
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
};

class PAVIMOGRAPHICOBJECTS_EXPORT COvalOb : public CSVGOb {
public:
    using CSVGOb::CSVGOb;
    UINT GetKind() const override { return 33029; }
    // The ellipse inside the line: the rectangle shrunk by half the width.
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    BOOL GetOutlineRgn(CDC* dc, model::Region* out) const override;
    // A filled oval anywhere inside; an unfilled one only on its ring.
    BOOL HitTest(model::Point point) const override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    virtual COvalData* GetData() const;
};

class PAVIMOGRAPHICOBJECTS_EXPORT CGroupOb : public CSVGOb {
public:
    using CSVGOb::CSVGOb;
    ~CGroupOb() override = default;

    // Rebuilds the members from the group's member chunks; members whose
    // kind has no page object are left out.
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void DrawShaded(CDC* dc, const model::Rect* target) override;
    void SetLanguage(int language) override;
    void RectFromData() override;
    void UpdateFromData() override;
    // A group takes no colour command and has no sheet.
    BOOL CanApplyCommand(UINT command) const override { return FALSE; }
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    void GetDescription(CString& text) const override;
    const std::vector<CPavOb*>* GetMemberList() const override { return &m_members; }
    BOOL HitTestGroupMember(CGroupData*, model::Point point, std::vector<CPavOb*>& out) override {
        return CollectHitMembers(out, point.x, point.y) > 0;
    }

    // Members under the point, through nested groups (groups themselves are
    // not collected); the number appended.
    int CollectHitMembers(std::vector<CPavOb*>& out, int x, int y) const;
    CPavOb* FindMemberById(DWORD id) const;
    CPavOb* FindMemberByChunk(const CObDataChunk* chunk) const;

private:
    std::vector<CPavOb*> m_members;
    std::vector<std::unique_ptr<CPavOb>> m_owned;
};

// Registers the classes of this library with the kind table.
PAVIMOGRAPHICOBJECTS_EXPORT void RegisterGraphicObjectClasses();
