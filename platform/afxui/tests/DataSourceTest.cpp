// A data source offering a picture and a private record together.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "afxui/afxwin.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"

namespace {

// The block is exactly as long as the string, with no terminator, so GlobalSize is the only record
// of its length. The pointer from GlobalLock is good until the unlock. Whoever receives the block
// owns it: the callers here hand it to a data source or the clipboard and do not free it.
HGLOBAL blockOf(const std::string& bytes) {
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Copies the contents out and leaves the block alone, so it suits handles that the clipboard or
// the source still owns.
std::string bytesOf(HGLOBAL block) {
    const auto bytes = win32::resolve(block);
    return std::string(reinterpret_cast<const char*>(bytes.data()), GlobalSize(block));
}

// A 1 x 1 DIB at 24 bits.
std::string tinyDib() {
    // 40 bytes of header and one row: a pixel of 3 bytes, padded to the 4-byte boundary that DIB
    // rows keep, makes 44.
    std::string dib(44, '\0');
    const DWORD header = 40, one = 1;
    const WORD planes = 1, bits = 24;
    std::memcpy(dib.data(), &header, 4);
    std::memcpy(dib.data() + 4, &one, 4);
    std::memcpy(dib.data() + 8, &one, 4);
    std::memcpy(dib.data() + 12, &planes, 2);
    std::memcpy(dib.data() + 14, &bits, 2);
    dib[40] = 9, dib[41] = 8, dib[42] = 7;
    return dib;
}

TEST(DataSource, OffersEveryCachedFormatOnTheClipboard) {
    win32::ensureGuiApplication();
    const UINT record = RegisterClipboardFormat("DataSourceTestRecord");
    COleDataSource source;
    source.CacheGlobalData(CF_DIB, blockOf(tinyDib()));
    const HGLOBAL first = blockOf("first");
    source.CacheGlobalData(record, first);
    source.CacheGlobalData(record, blockOf("second"));
    EXPECT_EQ(GlobalSize(first), 0u);  // replaced and freed
    // Two, not three: "second" took the place of "first" under the same format.
    EXPECT_EQ(source.GetFormatCount(), 2);
    EXPECT_FALSE(source.IsDataAvailable(CF_TEXT));
    ASSERT_TRUE(source.SetClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(bytesOf(GetClipboardData(record)), "second");
    EXPECT_EQ(bytesOf(GetClipboardData(CF_DIB)), tinyDib());
    CloseClipboard();
    // The source keeps its own blocks after handing copies over.
    EXPECT_EQ(bytesOf(source.GetGlobalData(record)), "second");
}

// A drag carries every cached format, and a drop target reads each back;
// a standard format without handling of its own keeps its number.
TEST(DataSource, ADragCarriesEveryCachedFormat) {
    win32::ensureGuiApplication();
    const UINT record = RegisterClipboardFormat("DataSourceTestRecord");
    constexpr UINT kRawBuffer = 5;
    COleDataSource source;
    source.CacheGlobalData(record, blockOf("objects"));
    source.CacheGlobalData(kRawBuffer, blockOf("raw"));
    win32::ui::DragRequest dragged;
    const auto previous = win32::ui::setDragPresenter([&](const win32::ui::DragRequest& request) {
        dragged = request;
        return DWORD{DROPEFFECT_COPY};
    });
    EXPECT_EQ(source.DoDragDrop(), DWORD{DROPEFFECT_COPY}) << "no text is needed";
    // The presenter writes into the local record by reference, so the earlier one goes back before
    // that record is gone.
    win32::ui::setDragPresenter(previous);
    EXPECT_TRUE(dragged.text.empty());
    ASSERT_EQ(dragged.formats.size(), 2u);
    EXPECT_EQ(std::string(dragged.formats[record].begin(), dragged.formats[record].end()), "objects");

    COleDataObject dropped;
    dropped.SetData(record, dragged.formats[record]);
    EXPECT_TRUE(dropped.IsDataAvailable(record));
    EXPECT_FALSE(dropped.IsDataAvailable(kRawBuffer));
    // GetGlobalData of a data object gives a block the caller must free; a format it lacks gives a
    // null handle.
    const HGLOBAL copy = dropped.GetGlobalData(record);
    EXPECT_EQ(bytesOf(copy), "objects");
    GlobalFree(copy);
    EXPECT_EQ(dropped.GetGlobalData(kRawBuffer), HGLOBAL{0});

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the clipboard owns the block, so it is not freed here. Emptying first makes sure
    // the later answers come from this block.
    ASSERT_NE(SetClipboardData(kRawBuffer, blockOf("raw")), HGLOBAL{0});
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(kRawBuffer));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(bytesOf(GetClipboardData(kRawBuffer)), "raw");
    CloseClipboard();
}

}  // namespace
