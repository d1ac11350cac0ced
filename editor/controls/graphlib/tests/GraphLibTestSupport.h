// A document for the graphics library tests: its bitmap list.
#pragma once

#include <optional>

#include "model/BitmapData.h"
#include "model/services/PavimoDoc.h"

// The document as the dialog sees it: its bitmap list.
class BitmapsDocument : public model::PavimoDocServices {
public:
    // Reports no uses whatever chunks are passed, so a count taken through this document cannot
    // reflect its bitmaps.
    int CountObjectUses(CObDataChunkVector&) override { return 0; }
    bool GetTrueTypeFont(DWORD, CTTFData&) const override { return false; }
    // Different fonts all get 0, and nothing is stored for GetTrueTypeFont to find later.
    DWORD FindOrAddTrueTypeFont(const CTTFData&) override { return 0; }
    void RegisterObjectBitmaps(CObDataChunk&) override {}
    void ReleaseObjectBitmaps(CObDataChunk&) override {}
    CObDataChunk* CreateObjectChunk(BYTE, BYTE, const sOBHDR*) override { return nullptr; }
    sPROJECT* GetProject() override { return nullptr; }
    int ValidatePlcAddress(sPROJECT*, BYTE*, int, int, BYTE) override { return 0; }
    void FixReferenceNode(BYTE (&)[OBHDR_FIELDREF_SIZE]) override {}
    CTagVector* GetTagVector() override { return nullptr; }
    std::optional<LanguageFace> GetLanguageFace(int) const override { return std::nullopt; }
    // The one service with real data behind it: the pointer is to the member itself, stays owned
    // by this document and dies with it.
    CBitmapDB* GetBitmapDB() override { return &bitmaps; }
    CBitmapDB bitmaps;
};

