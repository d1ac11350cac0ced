// The lines of a report-view list: texts per column (or supplied on demand by
// the parent through LVN_GETDISPINFO), an image index (or on demand), item
// data and state bits, kept as a Qt table model the view shows.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <string>
#include <vector>

#include "win32ui/commctrl.h"

namespace win32::ui {

struct ListViewColumn {
    std::string title;
    int format = LVCFMT_LEFT;
};

struct ListViewRow {
    std::vector<std::string> texts;    // by column
    std::vector<bool> textOnDemand;    // by column: LPSTR_TEXTCALLBACK
    int image = I_IMAGENONE;           // I_IMAGECALLBACK: asked for
    LPARAM param = 0;
    UINT state = 0;                    // the bits other than selection and focus
    UINT shownState = 0;               // selection and focus as last reported
};

class ListViewModel : public QAbstractTableModel {
public:
    ListViewModel(HWND listView, QObject* parent) : QAbstractTableModel(parent), listView_(listView) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    std::vector<ListViewRow>& rows() { return rows_; }
    const std::vector<ListViewRow>& rows() const { return rows_; }
    std::vector<ListViewColumn>& columns() { return columns_; }
    bool validRow(WPARAM row) const { return row < rows_.size(); }

    int insertRow(int at, ListViewRow row);
    void removeRowAt(int row);
    void removeAllRows();
    // Puts new lines in place of all (a reordering), resetting the view.
    void replaceRows(std::vector<ListViewRow> rows);
    int insertColumn(int at, ListViewColumn column);
    bool removeColumnAt(int column);
    void setSmallImages(HIMAGELIST images) { smallImages_ = images; }
    HIMAGELIST smallImages() const { return smallImages_; }
    void setStateImages(HIMAGELIST images) { stateImages_ = images; }
    HIMAGELIST stateImages() const { return stateImages_; }
    // The width the pictures before a line's first text take: the state
    // image and the small image, each when its list is set.
    int pictureWidth() const;
    // Tells the view that lines first..last changed (their texts are asked again).
    void refresh(int first, int last);

    // What the line shows, asking the parent for what it supplies on demand
    // (also the texts of columns that were never given one).
    std::string cellText(int row, int column) const;
    int cellImage(int row) const;
    // The picture of the line's state bits (12-15; 0 is none, 1 the first image).
    QImage statePicture(int row) const;
    // Sets a line's text (LPSTR_TEXTCALLBACK: on demand).
    void setCellText(int row, int column, LPCSTR text);

private:
    // Asks the parent for the parts named by `mask`; false when the line went meanwhile.
    bool askParent(int row, int column, UINT mask, std::string& text, int& image) const;

    HWND listView_;
    std::vector<ListViewRow> rows_;
    std::vector<ListViewColumn> columns_;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
};

}  // namespace win32::ui
