// The property sheet of bitmap items: the picture file, the size (with a
// locked aspect ratio and fits to the margins) and the position, by
// coordinates or at one of nine places of the page. A picture chosen with
// Browse reaches the item at once and stays when the sheet is cancelled.
#pragma once

#include <memory>

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportitemdialogs/LengthField.h"
#include "reportlayout/ContentItems.h"

class CStoredSetting;
namespace itemdialogs {
class PictureSet;
}

// A picture's height and width, in millimetres.
struct PictureSize {
    float height;
    float width;
    bool operator==(const PictureSize&) const = default;
};

// The size after one dimension was asked to become `wanted`: within its
// bound and at least 0.1 mm, and with the ratio locked the other dimension
// follows, the two kept within both bounds.
REPORTITEMDIALOGS_EXPORT PictureSize ResizePicture(PictureSize now, bool heightAsked, float wanted, bool lockRatio, PictureSize bounds);

// The text that describes alignment 1 to 9 (0: "User defined").
REPORTITEMDIALOGS_EXPORT CString DescribeAlignment(int alignment, int horizontalFrom, int verticalFrom);

class REPORTITEMDIALOGS_EXPORT CBitmapPropFile : public CPropertyPage {
    DECLARE_DYNAMIC(CBitmapPropFile)

public:
    CBitmapPropFile();
    void SetItem(CBitmapItem* item) { m_pItem = item; }
    void SetSettings(CStoredSetting* settings) { m_pSettings = settings; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Reads a .bmp or .dib file into the item; false (and a message) when
    // the file cannot be read as a picture.
    bool LoadPicture(const CString& path);

protected:
    void OnBrowse();

    CBitmapItem* m_pItem = nullptr;
    CStoredSetting* m_pSettings = nullptr;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CBitmapPropSize : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CBitmapPropSize)

public:
    CBitmapPropSize();
    void SetItem(CBitmapItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnOptionClicked();
    void OnOriginalSize();
    void applyEnabling();
    PictureSize bounds() const;
    void resize(bool heightAsked, float wanted);

    CBitmapItem* m_pItem = nullptr;
    float m_fHeight = 0, m_fWidth = 0;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CBitmapPropPosition : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CBitmapPropPosition)

public:
    CBitmapPropPosition();
    ~CBitmapPropPosition() override;
    void SetItem(CBitmapItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void chooseAlignment(int alignment);
    void unlock();

    CBitmapItem* m_pItem = nullptr;
    float m_fX = 0, m_fY = 0;
    int m_nAlignment = 0;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;
};

class REPORTITEMDIALOGS_EXPORT CBitmapPropertiesDialog : public CPropertySheet {
    DECLARE_DYNAMIC(CBitmapPropertiesDialog)

public:
    explicit CBitmapPropertiesDialog(LPCSTR caption, CWnd* parent = nullptr);
    void SetItem(CBitmapItem* item);
    void SetSettings(CStoredSetting* settings) { m_filePage.SetSettings(settings); }
    // Given no item: "NULL pointer", and the sheet closes as cancelled.
    INT_PTR DoModal() override;

    CBitmapPropFile& GetFilePage() { return m_filePage; }
    CBitmapPropSize& GetSizePage() { return m_sizePage; }
    CBitmapPropPosition& GetPositionPage() { return m_positionPage; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CBitmapItem* m_pItem = nullptr;
    CBitmapPropFile m_filePage;
    CBitmapPropSize m_sizePage;
    CBitmapPropPosition m_positionPage;
};
