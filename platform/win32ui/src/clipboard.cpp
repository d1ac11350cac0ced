// The clipboard over QClipboard. Only the GUI thread touches it.
#include "win32ui/clipboard.h"
#include "win32ui/shellapi.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clipboard_mime.h"
#include "imaging/Dib.h"
#include "text_convert.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"

namespace {

// Formats below this value are standard numbers and travel under their number; those from here up
// were registered by name and travel under that name, since the number may differ between
// processes.
constexpr UINT kFirstRegisteredFormat = 0xC000;

struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    // The clipboard owns these blocks, at most one for each format. They are freed when the
    // contents change, on EmptyClipboard, or when the same format is fetched again.
    std::map<UINT, HGLOBAL> handedOut;       // blocks returned by GetClipboardData
    // Only the first viewer is known here. Each viewer window keeps the handle of the next one and
    // passes the messages on.
    HWND viewerHead = nullptr;
    // Set once the change signal is connected, so that repeated calls do not connect it again and
    // notify viewers twice.
    bool watching = false;
};

ClipboardState& state() {
    static ClipboardState shared;
    return shared;
}

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// can hold.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const QString kFormatPrefix = QStringLiteral("application/x-pavimo-clipboard-");
// Standard formats that have no handling of their own (the older raw
// buffers, say) are kept under their number, apart from the names.
const QString kNumberedPrefix = QStringLiteral("application/x-pavimo-standard-format-");

// These formats are converted to or from Qt's own text, image and URL data, so they must never get
// a numbered type as well.
bool isOwnStandardFormat(UINT format) {
    return format == CF_TEXT || format == CF_BITMAP || format == CF_DIB || format == CF_PALETTE || format == CF_HDROP;
}

// Gives an empty string for 0, for formats with handling of their own and for unknown registered
// ones. Format 7, for instance, becomes the numbered prefix followed by "7". Registered names are
// lowered so that spellings differing only in case share one type.
QString mimeTypeOf(UINT format) {
    if (format == 0 || isOwnStandardFormat(format)) return {};
    if (format < kFirstRegisteredFormat) return kNumberedPrefix + QString::number(format);
    char name[256];
    if (GetClipboardFormatName(format, name, sizeof name) == 0) return {};
    return kFormatPrefix + QString::fromStdString(lowered(name));
}

// The format a MIME type of ours stands for; 0 for any other type. A name
// another program registered is registered here as well.
UINT formatOfMimeType(const QString& type) {
    if (type.startsWith(kNumberedPrefix)) {
        bool ok = false;
        const UINT number = type.mid(kNumberedPrefix.size()).toUInt(&ok);
        // The number comes from outside and is checked again: "8" is refused because CF_DIB has
        // its own path, and "49152" (0xC000) because it lies in the registered range.
        return ok && number != 0 && number < kFirstRegisteredFormat && !isOwnStandardFormat(number) ? number : 0;
    }
    if (!type.startsWith(kFormatPrefix)) return 0;
    const std::string name = type.mid(kFormatPrefix.size()).toStdString();
    // These two endings belong to kDibType and kDropFilesType, which share the name prefix.
    // Without this test they would be registered as ordinary named formats.
    if (name.empty() || name == "dib" || name == "hdrop") return 0;
    return RegisterClipboardFormat(name.c_str());
}

// Our own packed DIB bytes, beside the Qt image data other programs read.
const QString kDibType = QStringLiteral("application/x-pavimo-clipboard-dib");
// Our file-drop block, beside the URL list the desktop reads.
const QString kDropFilesType = QStringLiteral("application/x-pavimo-clipboard-hdrop");

// Web addresses do not count, so a copied link is not offered as a file drop.
bool holdsLocalFiles(const QMimeData& held) {
    for (const QUrl& url : held.urls())
        if (url.isLocalFile()) return true;
    return false;
}

// A file list of the desktop (local file URLs) as a file-drop block.
QByteArray dropFilesFromUrls(const QMimeData& held) {
    std::vector<std::string> paths;
    for (const QUrl& url : held.urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    const HGLOBAL block = win32::ui::makeDropFilesBlock(paths);
    const std::size_t size = GlobalSize(block);
    const auto bytes = win32::resolve(block, size);
    // QByteArray copies the bytes here, which is why the block can be freed on the next line.
    QByteArray result(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(std::min(bytes.size(), size)));
    GlobalFree(block);
    return result;
}

// Both forms go in together: the packed bytes come back to our own readers unchanged, and the
// image serves programs that know only Qt's or the desktop's picture types.
void putPicture(QMimeData& mime, const QByteArray& dib, const QImage& image) {
    mime.setData(kDibType, dib);
    mime.setImageData(image);
}

// The held picture as a packed DIB: ours as it went in, another program's
// image at 24 bits. Empty when there is none or it is damaged.
QByteArray heldDib(const QMimeData& held) {
    // Our own bytes win over the image. They are decoded only as a check and returned as stored;
    // if they are damaged the answer is empty, without falling back to the image.
    if (held.hasFormat(kDibType)) {
        QByteArray bytes = held.data(kDibType);
        if (!imaging::fromPackedDib(reinterpret_cast<const BYTE*>(bytes.constData()), std::size_t(bytes.size())).isNull())
            return bytes;
        return {};
    }
    if (!held.hasImage()) return {};
    const std::vector<BYTE> dib = imaging::toPackedDib(imaging::fromImage(qvariant_cast<QImage>(held.imageData())));
    return QByteArray(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
}

// A palette record from the DIB's colour table; empty for a true-colour DIB.
QByteArray paletteOf(const QByteArray& dib) {
    imaging::Picture picture = imaging::fromPackedDib(reinterpret_cast<const BYTE*>(dib.constData()), std::size_t(dib.size()));
    if (picture.isNull() || picture.image.format() != QImage::Format_Indexed8) return {};
    const QList<QRgb> table = picture.image.colorTable();
    // The layout is a version word, a count word, then four bytes for each colour: red, green,
    // blue and a flags byte left at 0. A table of 256 colours gives 4 + 4 * 256 = 1028 bytes.
    QByteArray record(4 + 4 * table.size(), '\0');
    const WORD version = 0x300, count = WORD(table.size());
    std::memcpy(record.data(), &version, 2);
    std::memcpy(record.data() + 2, &count, 2);
    for (qsizetype i = 0; i < table.size(); ++i) {
        record[4 + 4 * i] = char(qRed(table[i]));
        record[5 + 4 * i] = char(qGreen(table[i]));
        record[6 + 4 * i] = char(qBlue(table[i]));
    }
    return record;
}

// Pointers a caller still holds into blocks from GetClipboardData are dead after this.
void forgetHandedOut() {
    for (const auto& [format, block] : state().handedOut) GlobalFree(block);
    state().handedOut.clear();
}

QClipboard* clipboard() {
    // The application object must exist before QGuiApplication::clipboard() is asked for.
    win32::ensureGuiApplication();
    QClipboard* board = QGuiApplication::clipboard();
    ClipboardState& s = state();
    if (board && !s.watching) {
        s.watching = true;
        QObject::connect(board, &QClipboard::dataChanged, board, [] {
            // The old blocks go first. A viewer may fetch the new contents while handling the
            // message, and clearing afterwards would free the block it had just been given.
            forgetHandedOut();
            if (state().viewerHead) SendMessage(state().viewerHead, WM_DRAWCLIPBOARD, 0, 0);
        });
    }
    return board;
}

// A copy of what the clipboard holds now, to add one format to.
std::unique_ptr<QMimeData> currentData(QClipboard& board) {
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* held = board.mimeData())
        for (const QString& type : held->formats()) data->setData(type, held->data(type));
    return data;
}

HGLOBAL blockWith(const QByteArray& bytes, bool terminate) {
    const std::size_t size = static_cast<std::size_t>(bytes.size()) + (terminate ? 1 : 0);
    // GHND fills the block with zeros, so the extra byte already ends the text: "abc" takes 4
    // bytes, the last one 0. Empty data still gets a block of one byte.
    const HGLOBAL block = GlobalAlloc(GHND, std::max<std::size_t>(size, 1));
    auto target = win32::resolve(block, size);
    if (target.size() < size) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(target.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return block;
}

}  // namespace

namespace win32::ui {

// Collects the registered and numbered formats plus any picture as CF_DIB. Text and file lists are
// not included, because their types map to format 0.
std::map<UINT, std::vector<BYTE>> formatsOfMime(const QMimeData& data) {
    std::map<UINT, std::vector<BYTE>> formats;
    for (const QString& type : data.formats()) {
        if (const UINT format = formatOfMimeType(type)) {
            const QByteArray bytes = data.data(type);
            formats[format].assign(bytes.begin(), bytes.end());
        }
    }
    const QByteArray dib = heldDib(data);
    if (!dib.isEmpty()) formats[CF_DIB].assign(dib.begin(), dib.end());
    return formats;
}

// The reverse of formatsOfMime. A DIB that cannot be decoded is left out, and so are the other
// formats with handling of their own, since mimeTypeOf gives them no type.
void putFormatsIntoMime(QMimeData& data, const std::map<UINT, std::vector<BYTE>>& formats) {
    for (const auto& [format, bytes] : formats) {
        const QByteArray block(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        if (format == CF_DIB) {
            imaging::Picture picture = imaging::fromPackedDib(bytes.data(), bytes.size());
            if (!picture.isNull()) putPicture(data, block, picture.image);
        } else if (const QString type = mimeTypeOf(format); !type.isEmpty()) {
            data.setData(type, block);
        }
    }
}

}  // namespace win32::ui

// The same owner may open again while it is open, but openings are not counted: a single
// CloseClipboard ends them all. A different owner is refused until then.
extern "C" BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = state();
    if (s.open && s.owner != owner) return FALSE;
    s.open = true;
    s.owner = owner;
    return TRUE;
}

extern "C" BOOL CloseClipboard() {
    ClipboardState& s = state();
    if (!s.open) return FALSE;
    s.open = false;
    return TRUE;
}

extern "C" BOOL EmptyClipboard() {
    if (!state().open) return FALSE;
    forgetHandedOut();
    if (QClipboard* board = clipboard()) board->clear();
    return TRUE;
}

// A result of 0 leaves the block with the caller, who must still free it. On success the block is
// freed here, and the returned handle serves only as a sign of success.
extern "C" HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    QClipboard* board = clipboard();
    if (!state().open || !board || data == 0) return 0;
    const auto bytes = win32::resolve(data, GlobalSize(data));
    auto mime = currentData(*board);
    if (format == CF_DIB) {
        const auto* dib = reinterpret_cast<const BYTE*>(bytes.data());
        imaging::Picture picture = imaging::fromPackedDib(dib, bytes.size());
        if (picture.isNull()) return 0;  // a damaged DIB stays the caller's
        putPicture(*mime, QByteArray(reinterpret_cast<const char*>(dib), qsizetype(bytes.size())), picture.image);
    } else if (format == CF_HDROP) {
        const auto* block = reinterpret_cast<const BYTE*>(bytes.data());
        const auto paths = win32::ui::readDropFiles(block, bytes.size());
        if (!paths) return 0;  // a malformed block stays the caller's
        QList<QUrl> urls;
        for (const std::string& path : *paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        // The URL list lets desktop programs paste the files; the raw block beside it is what
        // GetClipboardData prefers to return.
        mime->setUrls(urls);
        mime->setData(kDropFilesType, QByteArray(reinterpret_cast<const char*>(block), qsizetype(bytes.size())));
    } else if (format == CF_TEXT) {
        const char* text = reinterpret_cast<const char*>(bytes.data());
        // The text ends at its first zero byte, or at the end of the block when there is none, so
        // an unterminated block is not read past its end.
        mime->setText(win32::ui::toQString(std::string_view(text, strnlen(text, bytes.size()))));
    } else {
        const QString type = mimeTypeOf(format);
        if (type.isEmpty()) return 0;
        mime->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    }
    // The clipboard takes ownership of the object, hence release(). On the earlier returns the
    // unique_ptr deletes it and the clipboard stays as it was.
    board->setMimeData(mime.release());
    GlobalFree(data);  // the clipboard took it over; Qt keeps its own copy
    return data;
}

// The returned block stays the clipboard's and must not be freed by the caller. Fetching the same
// format again frees the earlier block, so data needed for longer has to be copied.
extern "C" HGLOBAL GetClipboardData(UINT format) {
    QClipboard* board = clipboard();
    if (!state().open || !board || !IsClipboardFormatAvailable(format)) return 0;
    const QMimeData* held = board->mimeData();
    QByteArray bytes;
    if (format == CF_TEXT) bytes = QByteArray::fromStdString(win32::ui::fromQString(held->text()));
    else if (format == CF_DIB) bytes = heldDib(*held);
    else if (format == CF_PALETTE) bytes = paletteOf(heldDib(*held));
    else if (format == CF_BITMAP) return 0;  // a bitmap handle: GetClipboardBitmap
    else if (format == CF_HDROP) bytes = held->hasFormat(kDropFilesType) ? held->data(kDropFilesType) : dropFilesFromUrls(*held);
    else bytes = held->data(mimeTypeOf(format));
    // For a picture or palette, no bytes means that nothing usable was held. Other formats may
    // rightly be empty and still get a block.
    if (bytes.isEmpty() && (format == CF_DIB || format == CF_PALETTE)) return 0;
    const HGLOBAL block = blockWith(bytes, format == CF_TEXT);
    if (block == 0) return 0;
    if (auto old = state().handedOut.find(format); old != state().handedOut.end()) GlobalFree(old->second);
    state().handedOut[format] = block;
    return block;
}

extern "C" BOOL IsClipboardFormatAvailable(UINT format) {
    QClipboard* board = clipboard();
    const QMimeData* held = board ? board->mimeData() : nullptr;
    if (!held) return FALSE;
    if (format == CF_TEXT) return held->hasText() ? TRUE : FALSE;
    // CF_BITMAP is reported here although GetClipboardData answers 0 for it; the picture is then
    // fetched through GetClipboardBitmap.
    if (format == CF_DIB || format == CF_BITMAP) return held->hasFormat(kDibType) || held->hasImage() ? TRUE : FALSE;
    // This decodes the whole held picture, because only its colour table tells whether there is a
    // palette.
    if (format == CF_PALETTE) return paletteOf(heldDib(*held)).isEmpty() ? FALSE : TRUE;
    if (format == CF_HDROP) return held->hasFormat(kDropFilesType) || holdsLocalFiles(*held) ? TRUE : FALSE;
    const QString type = mimeTypeOf(format);
    return !type.isEmpty() && held->hasFormat(type) ? TRUE : FALSE;
}

extern "C" HWND SetClipboardViewer(HWND viewer) {
    // Called for its side effect: it connects the change signal, without which the viewer would
    // hear of no later change.
    clipboard();
    ClipboardState& s = state();
    // The new viewer goes to the front and the former head is returned. The caller must keep that
    // handle and forward messages to it, or the viewers behind it are cut off.
    const HWND next = s.viewerHead;
    s.viewerHead = viewer;
    if (viewer) SendMessage(viewer, WM_DRAWCLIPBOARD, 0, 0);
    return next;
}

extern "C" BOOL ChangeClipboardChain(HWND removed, HWND next) {
    ClipboardState& s = state();
    if (!s.viewerHead) return FALSE;
    const HWND head = s.viewerHead;
    if (head == removed) {
        s.viewerHead = next;
        return TRUE;
    }
    // The removed window lies further down the chain, where only the viewers hold the links. The
    // head gets the message to relink itself or pass it on.
    SendMessage(head, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(removed), reinterpret_cast<LPARAM>(next));
    return TRUE;
}

// Takes a copy of the pixels as a DIB and does not free the bitmap, unlike SetClipboardData, which
// consumes its block. Formats already held are kept.
extern "C" BOOL SetClipboardBitmap(HBITMAP bitmap) {
    QClipboard* board = clipboard();
    const QImage* image = win32::imageOfBitmap(bitmap);
    if (!state().open || !board || !image || image->isNull()) return FALSE;
    const std::vector<BYTE> dib = imaging::toPackedDib(imaging::fromImage(*image));
    if (dib.empty()) return FALSE;
    auto mime = currentData(*board);
    putPicture(*mime, QByteArray(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size())), *image);
    board->setMimeData(mime.release());
    return TRUE;
}

extern "C" HBITMAP GetClipboardBitmap() {
    QClipboard* board = clipboard();
    const QMimeData* held = board ? board->mimeData() : nullptr;
    if (!state().open || !held) return nullptr;
    const QByteArray dib = heldDib(*held);
    if (dib.isEmpty()) return nullptr;
    imaging::Picture picture = imaging::fromPackedDib(reinterpret_cast<const BYTE*>(dib.constData()), std::size_t(dib.size()));
    // The picture is converted to true colour first, so a palette DIB also arrives as a bitmap
    // that needs no colour table.
    return picture.isNull() ? nullptr : win32::bitmapFromImage(imaging::toTrueColor(picture).image);
}
