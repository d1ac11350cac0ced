// Pictures of panel pages as the panel shows them: small pictures of many
// pages side by side with their names, and the picture of one page once for
// every selected language under a caption. The project reader draws them
// on the device context of the drawing in progress.
#pragma once

#include <memory>
#include <vector>

#include "reporttables_export.h"
#include "afx/TypedArrays.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTableDraftPageView : public CRpTable {
    DECLARE_SERIAL(CTableDraftPageView)

public:
    static constexpr int kKind = 4;
    // Templates before this version keep none of the view's settings.
    static constexpr int kFirstStoredVersion = 43;
    static constexpr int kMaxPicturesPerRow = 4;
    CTableDraftPageView();
    ~CTableDraftPageView() override;

    // Lays out a title row per selected language and a picture and name row
    // pair per group of pages; the pages are the selection's page numbers
    // (page index + 1; bit 15 skipped) or, without one, every page.
    void PreparePages(CProject* project, const CUIntArray* selection = nullptr);
    // Filled through PreparePages.
    void FillFromProject(CProject*) override {}
    int DrawRows(HDC dc, int first, int last) override;
    // Draws the pictures once, on the device context of the first drawing.
    void CreatePictures(CProject* project, HDC dc);
    void ClearPictures();
    void Serialize(CArchive& ar) override;

    int m_nPicturesPerRow = 3;
    BYTE m_bShowNormalPages = 1;
    BYTE m_bShowSpecialPages = 1;

    struct Slot {
        int row;       // the picture row of the slot's row pair
        int column;
        int page;      // page index, or a special page's number with bit 15
        int language;  // the position in the selected languages
    };
    const std::vector<Slot>& Slots() const { return m_slots; }
    std::size_t PictureCount() const { return m_pictures.size(); }

private:
    void addPage(CProject& project, int page, int language, const CString& name, int& counter);

    std::vector<std::unique_ptr<CBitmap>> m_pictures;
    std::vector<Slot> m_slots;
    std::vector<UINT> m_pageList;
    CProject* m_pProject = nullptr;
};

class REPORTTABLES_EXPORT CTableMirakPageView : public CRpTable {
    DECLARE_SERIAL(CTableMirakPageView)

public:
    static constexpr int kKind = 13;
    CTableMirakPageView();
    ~CTableMirakPageView() override;
    CTableMirakPageView& SetPage(int page) {
        m_nPage = page;
        return *this;
    }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void FillPlaceholder();
    // Draws the page in every selected language into the picture rows.
    void PreparePictures(CProject* project, HDC dc);
    // Draws the rows with the pictures of this drawing, then frees them.
    int DrawRows(HDC dc, int first, int last) override;
    std::size_t PictureCount() const { return m_pictures.size(); }

    int m_nPictureHeight = 110;

private:
    void setTitle(CProject* project, UINT normalTitle);
    void releasePictures();

    std::vector<std::unique_ptr<CBitmap>> m_pictures;
    int m_nPage = -1;
    CProject* m_pProject = nullptr;
};
