// The grid's own Find and Replace: the search over its cells and the dialogs
// that drive it.
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>
#include <string>

#include "grid/CGXGridWnd.h"
#include "win32ui/application.h"

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string folded(std::string text, bool matchCase) {
    if (!matchCase)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where the text stands in the value from `from` on; npos when nowhere.
std::size_t findIn(const std::string& value, const CGXGridWnd::FindReplaceText& text, std::size_t from) {
    const std::string hay = folded(value, text.matchCase);
    const std::string needle = folded(text.find.GetString(), text.matchCase);
    if (needle.empty()) return std::string::npos;
    for (std::size_t at = hay.find(needle, from); at != std::string::npos; at = hay.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        if (!text.wholeWord || ((at == 0 || !isWordChar(hay[at - 1])) && (end == hay.size() || !isWordChar(hay[end]))))
            return at;
    }
    return std::string::npos;
}

}  // namespace

int CGXGridWnd::ReplaceInValue(CString& value, const FindReplaceText& text) {
    const std::string before = value.GetString();
    const std::size_t length = text.find.GetLength();
    std::string after;
    int count = 0;
    std::size_t from = 0;
    for (std::size_t at = findIn(before, text, 0); at != std::string::npos; at = findIn(before, text, from)) {
        after += before.substr(from, at - from);
        after += text.replace.GetString();
        from = at + length;
        ++count;
    }
    if (count > 0) value = CString((after + before.substr(from)).c_str());
    return count;
}

BOOL CGXGridWnd::FindNextCell(const FindReplaceText& text) {
    if (text.find.IsEmpty() || m_nRows < m_nHeaderRows || m_nCols == 0) return FALSE;
    // The cells in reading order, numbered from 0; the search starts after the current one.
    const ROWCOL rows = m_nRows - m_nHeaderRows + 1;
    const ROWCOL cells = rows * m_nCols;
    ROWCOL start = 0;
    if (m_nCurRow >= m_nHeaderRows && m_nCurRow <= m_nRows && m_nCurCol >= 1 && m_nCurCol <= m_nCols)
        start = ((m_nCurRow - m_nHeaderRows) * m_nCols + m_nCurCol) % cells;
    for (ROWCOL step = 0; step < cells; ++step) {
        const ROWCOL index = (start + step) % cells;
        const ROWCOL row = m_nHeaderRows + index / m_nCols;
        const ROWCOL col = 1 + index % m_nCols;
        if (IsColHidden(col) || findIn(GetValueRowCol(row, col).GetString(), text, 0) == std::string::npos) continue;
        SetCurrentCell(row, col);
        if (m_nCurRow != row || m_nCurCol != col) return FALSE;  // the row it stood in refused to be left
        ScrollCellInView(row, col);
        if (m_hWnd != nullptr) Invalidate();
        return TRUE;
    }
    return FALSE;
}

BOOL CGXGridWnd::ReplaceCurrentCell(const FindReplaceText& text) {
    BOOL replaced = FALSE;
    if (StoreCurrentCell() && m_nCurRow >= m_nHeaderRows && m_nCurCol >= 1 && !IsColHidden(m_nCurCol)) {
        CString value = GetValueRowCol(m_nCurRow, m_nCurCol);
        if (ReplaceInValue(value, text) > 0 && SetCurrentCellText(value)) {
            // A refused text stays in the editor, as a typed one does.
            if (!StoreCurrentCell()) return FALSE;
            replaced = TRUE;
        }
    }
    return FindNextCell(text) || replaced;
}

int CGXGridWnd::ReplaceAllCells(const FindReplaceText& text) {
    if (text.find.IsEmpty() || !StoreCurrentCell()) return 0;
    int count = 0;
    for (ROWCOL row = m_nHeaderRows; row <= m_nRows; ++row)
        for (ROWCOL col = 1; col <= m_nCols; ++col) {
            if (IsColHidden(col)) continue;
            CString value = GetValueRowCol(row, col);
            if (ReplaceInValue(value, text) == 0) continue;
            SetCurrentCell(row, col);
            if (m_nCurRow != row || m_nCurCol != col) return count;
            if (!SetCurrentCellText(value)) continue;  // a read-only cell keeps its text
            if (!StoreCurrentCell()) return count;
            ++count;
        }
    if (m_hWnd != nullptr) Invalidate();
    return count;
}

namespace {

// The Find dialog, and with `replacing` the Replace dialog: modal over the
// grid, the search runs while it stays open.
class FindReplaceDialog : public QDialog {
public:
    FindReplaceDialog(CGXGridWnd& grid, bool replacing) : QDialog(win32::widgetOfWindow(grid.m_hWnd)), grid_(grid) {
        setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
        // A fixed dialog: no minimise or maximise in its title bar.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto* fields = new QGridLayout;
        auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
        findLabel->setBuddy(&find_);
        fields->addWidget(findLabel, 0, 0);
        fields->addWidget(&find_, 0, 1);
        if (replacing) {
            auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"));
            replaceLabel->setBuddy(&replace_);
            fields->addWidget(replaceLabel, 1, 0);
            fields->addWidget(&replace_, 1, 1);
        } else {
            replace_.hide();
        }
        fields->addWidget(&wholeWord_, 2, 0, 1, 2);
        fields->addWidget(&matchCase_, 3, 0, 1, 2);
        fields->addWidget(&message_, 4, 0, 1, 2);

        auto* buttons = new QVBoxLayout;
        findNext_.setDefault(true);
        buttons->addWidget(&findNext_);
        if (replacing) {
            buttons->addWidget(&replaceOne_);
            buttons->addWidget(&replaceAll_);
        } else {
            replaceOne_.hide();
            replaceAll_.hide();
        }
        buttons->addWidget(&cancel_);
        buttons->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addLayout(fields);
        layout->addLayout(buttons);

        connect(&find_, &QLineEdit::textChanged, this, [this] { enableButtons(); });
        connect(&findNext_, &QPushButton::clicked, this, [this] { report(grid_.FindNextCell(text())); });
        connect(&replaceOne_, &QPushButton::clicked, this, [this] {
            replaced_ = true;
            report(grid_.ReplaceCurrentCell(text()));
        });
        connect(&replaceAll_, &QPushButton::clicked, this, [this] {
            replaced_ = true;
            message_.setText(QStringLiteral("%1 replaced.").arg(grid_.ReplaceAllCells(text())));
        });
        connect(&cancel_, &QPushButton::clicked, this, &QDialog::reject);
        enableButtons();
        find_.setFocus();
    }
    bool Replaced() const { return replaced_; }

private:
    CGXGridWnd::FindReplaceText text() const {
        CGXGridWnd::FindReplaceText text;
        text.find = CString(find_.text().toLocal8Bit().constData());
        text.replace = CString(replace_.text().toLocal8Bit().constData());
        text.matchCase = matchCase_.isChecked();
        text.wholeWord = wholeWord_.isChecked();
        return text;
    }
    void report(BOOL found) {
        message_.setText(found ? QString() : QStringLiteral("Cannot find \"%1\".").arg(find_.text()));
    }
    void enableButtons() {
        const bool any = !find_.text().isEmpty();
        findNext_.setEnabled(any);
        replaceOne_.setEnabled(any);
        replaceAll_.setEnabled(any);
    }

    CGXGridWnd& grid_;
    QLineEdit find_;
    QLineEdit replace_;
    QCheckBox wholeWord_{QStringLiteral("Match &whole word only")};
    QCheckBox matchCase_{QStringLiteral("Match &case")};
    QLabel message_;
    QPushButton findNext_{QStringLiteral("&Find Next")};
    QPushButton replaceOne_{QStringLiteral("&Replace")};
    QPushButton replaceAll_{QStringLiteral("Replace &All")};
    QPushButton cancel_{QStringLiteral("Cancel")};
    bool replaced_ = false;
};

void showDialog(CGXGridWnd& grid, bool replacing) {
    win32::ensureGuiApplication();
    FindReplaceDialog dialog(grid, replacing);
    dialog.exec();
    // What was replaced is kept as a typed edit is when its row is left.
    ROWCOL row = 0, col = 0;
    if (dialog.Replaced() && grid.GetCurrentCell(row, col) && grid.StoreCurrentCell()) grid.OnLeavingRow(row);
}

}  // namespace

void CGXGridWnd::ShowFindDialog() { showDialog(*this, false); }

void CGXGridWnd::ShowReplaceDialog() { showDialog(*this, true); }
