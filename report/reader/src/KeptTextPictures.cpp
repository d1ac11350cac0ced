#include "rpproject/KeptTextPictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "win32ui/gdi_dib.h"

namespace rpproject {
namespace {

// Texts and boxes beyond these are drawn straight: a kept picture is for a
// number or a short label.
constexpr std::size_t kLongestText = 64;
constexpr int kLargestBoxSide = 512;
// A store that grows past this starts again empty.
constexpr std::size_t kMostPictures = 256;

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Everything of the DC and the call that DrawText's pixels depend on.
struct Key {
    LOGFONT font{};
    std::string text;
    int width = 0, height = 0;
    UINT format = 0;
    COLORREF textColour = 0, backColour = 0;
    int backMode = 0;

    bool operator<(const Key& other) const {
        if (const int order = std::memcmp(&font, &other.font, sizeof font); order != 0) return order < 0;
        return std::tie(text, width, height, format, textColour, backColour, backMode) <
               std::tie(other.text, other.width, other.height, other.format, other.textColour, other.backColour,
                        other.backMode);
    }
};

// The pixels a text sets, within the bounding box of those pixels (left, top,
// width, height from the text box's corner), in a memory DC that keeps the
// picture selected. When every pixel of the box is set the picture holds
// their colours; otherwise it is twice as wide: on the left the mask, black
// where the text's pixels are and white elsewhere, on the right their colours
// with black elsewhere.
struct Picture {
    bool kept = false;  // false: the pixels depend on what is under them
    int height = 0;     // DrawText's answer
    int left = 0, top = 0, width = 0, rows = 0;
    bool masked = false;
    HBITMAP bitmap = nullptr;
    HDC source = nullptr;
    HGDIOBJ sourceBitmap = nullptr;  // the DC's own, put back before it goes

    void release() {
        if (source) {
            SelectObject(source, sourceBitmap);
            DeleteDC(source);
        }
        if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        *this = Picture{};
    }
};

struct Store {
    std::mutex guard;
    std::map<Key, Picture> pictures;

    void clear() {
        for (auto& [key, picture] : pictures) picture.release();
        pictures.clear();
    }
};

// Kept for the whole process and never destroyed: the pictures are the
// window layer's objects, which may be gone when statics are destroyed.
Store& store() {
    static Store* const kept = new Store;
    return *kept;
}

BITMAPINFO rowsOf(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as GetDIBits gives them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The text drawn as the DC would draw it into a picture of the box's size
// filled with `background`; its pixels as 0x00RRGGBB, bottom row first.
std::vector<DWORD> drawnOver(HDC dc, const char* text, const Key& key, COLORREF background, int& height) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(key.width) * key.height, 0);
    const HBITMAP scratch = CreateCompatibleBitmap(dc, key.width, key.height);
    if (!scratch) return {};
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(scratch));
    RECT whole{0, 0, key.width, key.height};
    const HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &whole, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    const HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(memory, key.textColour);
    SetBkColor(memory, key.backColour);
    SetBkMode(memory, key.backMode);
    height = DrawText(memory, text, -1, &whole, key.format);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    BITMAPINFO info = rowsOf(key.width, key.height);
    const int rows = GetDIBits(dc, scratch, 0, static_cast<UINT>(key.height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(reinterpret_cast<HGDIOBJ>(scratch));
    if (rows != key.height) return {};
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// 0x00RRGGBB of a colour, as the picture's rows hold it.
DWORD rowPixelOf(COLORREF colour) { return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour); }

HBITMAP bitmapOf(HDC dc, const std::vector<DWORD>& pixels, int width, int height) {
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap) return nullptr;
    const BITMAPINFO info = rowsOf(width, height);
    if (SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height) {
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        return nullptr;
    }
    return bitmap;
}

// The picture of a text from its drawings over black and over white.
Picture pictureOf(HDC dc, const char* text, const Key& key) {
    Picture picture;
    int overWhite = 0;
    const std::vector<DWORD> black = drawnOver(dc, text, key, kBlack, picture.height);
    const std::vector<DWORD> white = drawnOver(dc, text, key, kWhite, overWhite);
    if (black.empty() || white.size() != black.size()) return picture;
    // The rows come bottom-up: line y of the box is row h - 1 - y.
    const int w = key.width, h = key.height;
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(h - 1 - y) * w + x;
            if (black[at] == white[at]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else if (black[at] != rowPixelOf(kBlack) || white[at] != rowPixelOf(kWhite)) {
                return picture;  // blended with what is under it
            }
        }
    picture.kept = true;
    if (right < 0) return picture;  // nothing drawn
    picture.left = left, picture.top = top, picture.width = right - left + 1, picture.rows = bottom - top + 1;
    bool everyPixel = true;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const std::size_t at = static_cast<std::size_t>(h - 1 - y) * w + x;
            everyPixel = everyPixel && black[at] == white[at];
        }
    picture.masked = !everyPixel;
    const int pictureWidth = picture.masked ? 2 * picture.width : picture.width;
    const int colours = picture.masked ? picture.width : 0;  // where the colours start
    std::vector<DWORD> pixels(static_cast<std::size_t>(pictureWidth) * picture.rows, 0);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t from = static_cast<std::size_t>(h - 1 - (top + y)) * w + (left + x);
            const std::size_t row = static_cast<std::size_t>(picture.rows - 1 - y) * pictureWidth;
            const bool set = black[from] == white[from];
            if (picture.masked) pixels[row + x] = set ? 0 : 0xFFFFFF;
            pixels[row + colours + x] = set ? black[from] : 0;
        }
    picture.bitmap = bitmapOf(dc, pixels, pictureWidth, picture.rows);
    if (!picture.bitmap) return Picture{};
    picture.source = CreateCompatibleDC(dc);
    picture.sourceBitmap = SelectObject(picture.source, reinterpret_cast<HGDIOBJ>(picture.bitmap));
    return picture;
}

// Only the set pixels change: the mask clears them and their colours are
// ORed in; a picture set in every pixel is copied.
void put(HDC dc, const Picture& picture, int x, int y) {
    if (picture.masked) {
        BitBlt(dc, x, y, picture.width, picture.rows, picture.source, 0, 0, SRCAND);
        BitBlt(dc, x, y, picture.width, picture.rows, picture.source, picture.width, 0, SRCPAINT);
    } else {
        BitBlt(dc, x, y, picture.width, picture.rows, picture.source, 0, 0, SRCCOPY);
    }
}

// Pictures are kept for a DC that draws into a picture of 32 bits a pixel,
// one to one: the scratch pictures are such pictures.
bool drawsOneToOneInColour(HDC dc) {
    BITMAP target{};
    const HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    return GetMapMode(dc) == MM_TEXT && bitmap && GetObject(bitmap, sizeof target, &target) == sizeof target &&
           target.bmBitsPixel == 32;
}

}  // namespace

int drawKeptText(HDC dc, const char* text, const RECT& box, UINT format) {
    RECT given = box;
    Key key;
    key.width = box.right - box.left;
    key.height = box.bottom - box.top;
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const bool keepable = text && std::strlen(text) <= kLongestText && key.width > 0 && key.height > 0 &&
                          key.width <= kLargestBoxSide && key.height <= kLargestBoxSide &&
                          !(format & (DT_CALCRECT | DT_NOCLIP)) && drawsOneToOneInColour(dc) && font &&
                          GetObject(font, sizeof key.font, &key.font) == sizeof key.font;
    if (!keepable) return DrawText(dc, text, -1, &given, format);
    key.text = text;
    key.format = format;
    key.textColour = GetTextColor(dc);
    key.backColour = GetBkColor(dc);
    key.backMode = GetBkMode(dc);

    Store& kept = store();
    const std::lock_guard lock(kept.guard);
    auto found = kept.pictures.find(key);
    if (found == kept.pictures.end()) {
        if (kept.pictures.size() >= kMostPictures) kept.clear();
        found = kept.pictures.emplace(key, pictureOf(dc, text, key)).first;
    }
    const Picture& picture = found->second;
    if (!picture.kept) return DrawText(dc, text, -1, &given, format);
    if (picture.source) put(dc, picture, box.left + picture.left, box.top + picture.top);
    return picture.height;
}

}  // namespace rpproject
