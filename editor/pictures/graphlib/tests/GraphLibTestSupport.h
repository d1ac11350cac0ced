// A document for the graphics library tests (its bitmap list) and the check
// of the dialogs' window icon.
#pragma once

#include <gtest/gtest.h>

#include <QIcon>
#include <QWidget>
#include <optional>

#include "model/pages/BitmapData.h"
#include "modelservices/PavimoDocServices.h"
#include "afxui/ResourceChain.h"
#include "afxui/afxwin.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "graphlib/resource.h"

// The document as the dialog sees it: its bitmap list.
class BitmapsDocument : public model::PavimoDocServices {
public:
    int CountObjectUses(CObDataChunkVector&) override { return 0; }
    bool GetTrueTypeFont(DWORD, CTTFData&) const override { return false; }
    DWORD FindOrAddTrueTypeFont(const CTTFData&) override { return 0; }
    void RegisterObjectBitmaps(CObDataChunk&) override {}
    void ReleaseObjectBitmaps(CObDataChunk&) override {}
    CObDataChunk* CreateObjectChunk(BYTE, BYTE, std::span<const BYTE>) override { return nullptr; }
    sPROJECT* GetProject() override { return nullptr; }
    int ValidatePlcAddress(sPROJECT*, BYTE*, int, int, BYTE) override { return 0; }
    void FixReferenceNode(BYTE (&)[OBHDR_FIELDREF_SIZE]) override {}
    CTagVector* GetTagVector() override { return nullptr; }
    std::optional<LanguageFace> GetLanguageFace(int) const override { return std::nullopt; }
    CBitmapDB* GetBitmapDB() override { return &bitmaps; }
    CBitmapDB bitmaps;
};


// Both dialogs show the library's icon 1030: big at the system size, small
// at 16 x 16, and the dialog's Qt window carries the two pictures.
inline void ExpectLibraryWindowIcon(HWND dialog) {
    const LPCSTR name = MAKEINTRESOURCE(IDI_GRAPHLIB_DIALOG);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
    const HICON big = ::LoadIcon(module, name);
    ASSERT_NE(big, nullptr) << "the library has no icon 1030";
    CWnd* window = CWnd::FromHandle(dialog);
    EXPECT_EQ(window->GetIcon(TRUE), big);
    EXPECT_EQ(window->GetIcon(FALSE), ::LoadImage(module, name, IMAGE_ICON, 16, 16, LR_SHARED));
    const QList<QSize> shown = win32::widgetOfWindow(dialog)->window()->windowIcon().availableSizes();
    EXPECT_TRUE(shown.contains(QSize(32, 32)));
    EXPECT_TRUE(shown.contains(QSize(16, 16)));
}
