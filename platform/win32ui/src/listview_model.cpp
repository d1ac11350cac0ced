/*
 * Stores the lines and columns of a report list as a Qt table model and works out what each cell
 * shows. Adding, removing or replacing lines and columns is wrapped in Qt's begin and end calls; a
 * changed cell text is not announced until refresh() is called. When the view asks data() for a
 * cell, the answer comes from the stored row or, where the row leaves it open, from askParent,
 * which sends LVN_GETDISPINFO to the parent and waits. The parent runs its own code meanwhile, so
 * the row is checked again afterwards.
 */
#include "listview_model.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <cstring>

#include "native_event.h"
#include "text_convert.h"
#include "window_object.h"

namespace win32::ui {
namespace {

constexpr int kDisplayBuffer = 260;

// No list, or one whose size can't be had, counts as 0 by 0, not as Qt's default QSize of -1 by
// -1, so pictureWidth can add the two widths as they are.
QSize imageSize(HIMAGELIST images) {
    int cx = 0, cy = 0;
    if (!images || !ImageList_GetIconSize(images, &cx, &cy)) return {0, 0};
    return {cx, cy};
}

}  // namespace

// The lines belong to the invisible root; a table must answer 0 under a valid parent, since its
// cells have no children.
int ListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(static_cast<WPARAM>(index.row()))) return {};
    switch (role) {
    case Qt::DisplayRole: return toQString(cellText(index.row(), index.column()));
    case Qt::DecorationRole: {
        // Only the first column carries pictures.
        if (index.column() != 0 || (!smallImages_ && !stateImages_)) return {};
        const QImage state = statePicture(index.row());
        const QImage small = smallImages_ ? imageListPicture(smallImages_, cellImage(index.row())) : QImage();
        if (!stateImages_) return small.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(small)));
        // The state image keeps its place when a line has none, so the texts
        // of all lines start at one edge.
        const int stateWidth = imageSize(stateImages_).width();
        // State images of 16 by 16 beside small ones of 32 by 32 give a picture of 48 by 32: the
        // small image starts at x 16, and both hang from the top edge.
        const QSize whole(pictureWidth(), std::max(imageSize(stateImages_).height(), imageSize(smallImages_).height()));
        if (whole.isEmpty() || (state.isNull() && small.isNull())) return {};
        QImage both(whole, QImage::Format_ARGB32);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        if (!state.isNull()) painter.drawImage(0, 0, state);
        if (!small.isNull()) painter.drawImage(stateWidth, 0, small);
        painter.end();
        return QIcon(QPixmap::fromImage(both));
    }
    case Qt::TextAlignmentRole: {
        const auto column = static_cast<std::size_t>(index.column());
        const int format = column < columns_.size() ? columns_[column].format & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT;
        const Qt::Alignment across = format == LVCFMT_RIGHT    ? Qt::AlignRight
                                     : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
        return QVariant::fromValue(across | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || static_cast<std::size_t>(section) >= columns_.size()) return {};
    return toQString(columns_[static_cast<std::size_t>(section)].title);
}

int ListViewModel::insertRow(int at, ListViewRow row) {
    // Any number past the end appends, so the caller must use the returned index, not the one it
    // asked for.
    at = std::clamp(at, 0, static_cast<int>(rows_.size()));
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, std::move(row));
    endInsertRows();
    return at;
}

void ListViewModel::removeRowAt(int row) {
    // A negative row turns into a huge WPARAM in the cast and fails the same test as one past the
    // end.
    if (!validRow(static_cast<WPARAM>(row))) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ListViewModel::replaceRows(std::vector<ListViewRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ListViewModel::removeAllRows() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int ListViewModel::insertColumn(int at, ListViewColumn column) {
    at = std::clamp(at, 0, static_cast<int>(columns_.size()));
    // The model shows one column even before any was inserted.
    if (columns_.empty()) {
        // columnCount was 1 already and stays 1, so Qt must not be told of an insertion; a reset
        // makes it read the new title. The lines' texts are not shifted: text 0 already belongs to
        // this column.
        beginResetModel();
        columns_.push_back(std::move(column));
        endResetModel();
        return 0;
    }
    beginInsertColumns({}, at, at);
    columns_.insert(columns_.begin() + at, std::move(column));
    // Each line's texts may be shorter than the columns. Only a line that reaches past the new
    // column needs shifting, and both vectors move together so that text and flag keep the same
    // index.
    for (ListViewRow& row : rows_) {
        if (static_cast<std::size_t>(at) < row.texts.size()) row.texts.insert(row.texts.begin() + at, std::string());
        if (static_cast<std::size_t>(at) < row.textOnDemand.size())
            row.textOnDemand.insert(row.textOnDemand.begin() + at, false);
    }
    endInsertColumns();
    return at;
}

bool ListViewModel::removeColumnAt(int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return false;
    // A reset also covers the last column going, when columnCount stays at 1 and there is no
    // removal to report.
    beginResetModel();
    columns_.erase(columns_.begin() + column);
    for (ListViewRow& row : rows_) {
        if (static_cast<std::size_t>(column) < row.texts.size()) row.texts.erase(row.texts.begin() + column);
        if (static_cast<std::size_t>(column) < row.textOnDemand.size())
            row.textOnDemand.erase(row.textOnDemand.begin() + column);
    }
    endResetModel();
    return true;
}

void ListViewModel::refresh(int first, int last) {
    if (rows_.empty()) return;
    // The range is cut to the lines there are: with 5 lines, 3..99 becomes 3..4. The empty list
    // has returned by now, as clamp needs an upper bound not below the lower.
    first = std::clamp(first, 0, static_cast<int>(rows_.size()) - 1);
    last = std::clamp(last, first, static_cast<int>(rows_.size()) - 1);
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void ListViewModel::setCellText(int row, int column, LPCSTR text) {
    if (!validRow(static_cast<WPARAM>(row)) || column < 0) return;
    ListViewRow& line = rows_[static_cast<std::size_t>(row)];
    const auto at = static_cast<std::size_t>(column);
    // Both vectors grow together, because cellText tests the length of texts alone before it reads
    // textOnDemand.
    if (line.texts.size() <= at) line.texts.resize(at + 1);
    if (line.textOnDemand.size() <= at) line.textOnDemand.resize(at + 1, false);
    // LPSTR_TEXTCALLBACK is a marker, not the address of a text, so it is compared before anything
    // reads through the pointer.
    line.textOnDemand[at] = text == LPSTR_TEXTCALLBACK;
    line.texts[at] = line.textOnDemand[at] ? std::string() : textOf(text);
}

std::string ListViewModel::cellText(int row, int column) const {
    if (!validRow(static_cast<WPARAM>(row)) || column < 0) return {};
    const ListViewRow& line = rows_[static_cast<std::size_t>(row)];
    const auto at = static_cast<std::size_t>(column);
    // A column whose text was never set is asked for, as one set to LPSTR_TEXTCALLBACK.
    if (at < line.texts.size() && !line.textOnDemand[at]) return line.texts[at];
    std::string text;
    int image = 0;
    // Nothing may use `line` after this call: the parent can add or remove lines while it answers,
    // which moves the rows.
    return askParent(row, column, LVIF_TEXT, text, image) ? text : std::string();
}

QImage ListViewModel::statePicture(int row) const {
    if (!stateImages_ || !validRow(static_cast<WPARAM>(row))) return {};
    // The bits hold a number from 1, the image list counts from 0: state 0x2000 gives 2, hence
    // image 1.
    const int index = static_cast<int>((rows_[static_cast<std::size_t>(row)].state & LVIS_STATEIMAGEMASK) >> 12);
    return index > 0 ? imageListPicture(stateImages_, index - 1) : QImage();
}

int ListViewModel::pictureWidth() const {
    return imageSize(stateImages_).width() + imageSize(smallImages_).width();
}

int ListViewModel::cellImage(int row) const {
    if (!validRow(static_cast<WPARAM>(row))) return I_IMAGENONE;
    const int image = rows_[static_cast<std::size_t>(row)].image;
    if (image != I_IMAGECALLBACK) return image;
    std::string text;
    int asked = I_IMAGENONE;
    return askParent(row, 0, LVIF_IMAGE, text, asked) ? asked : I_IMAGENONE;
}

// The caller must have checked the row, whose param is read here unchecked. The answer is not
// stored, so an on-demand cell is asked for again each time it is read.
bool ListViewModel::askParent(int row, int column, UINT mask, std::string& text, int& image) const {
    const Window* window = peekWindow(listView_);
    if (!window) return false;
    char buffer[kDisplayBuffer] = {};
    NMLVDISPINFO info{};
    info.hdr = NMHDR{listView_, static_cast<UINT_PTR>(window->id), LVN_GETDISPINFO};
    info.item.mask = mask;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDisplayBuffer;
    info.item.iImage = I_IMAGENONE;
    info.item.lParam = rows_[static_cast<std::size_t>(row)].param;
    const WidgetEventScope scope;
    SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&info));
    // The parent's handler may have destroyed the list or removed the line, and then its answer
    // belongs to nothing.
    if (!peekWindow(listView_) || !validRow(static_cast<WPARAM>(row))) return false;
    // The parent may fill the buffer or point at a text of its own.
    if (info.item.pszText == buffer) text.assign(buffer, strnlen(buffer, sizeof buffer));
    else if (info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK)
        text.assign(info.item.pszText, strnlen(info.item.pszText, 4096));
    image = info.item.iImage;
    return true;
}

}  // namespace win32::ui
