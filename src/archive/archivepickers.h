#pragma once

#include "archive/archivegrid.h"
#include "archive/lendings.h"

#include "services/edition.h"
#include "widgets/skinwindow.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bilu {

// What the two pickers of the lending dialog share: a paged list of the officer's rows
// under its filters. A click makes the row the result and leaves the picker open; a double
// click makes it the result and closes the picker; the close box keeps the result of the
// last click. A failing statement shows message 26 and closes the picker; when that
// happens in the first search, the picker is never shown (failedAtCreation).
class ArchivePicker : public TSkinFormmin
{
    Q_OBJECT

public:
    // 查询(&R): searches on the current page.
    virtual void btnSearchClick() = 0;

    // The first search failed: the opener does not show the picker.
    bool failedAtCreation() const { return m_failedAtCreation; }
    // Shows the picker modally unless its first search failed.
    void pick();

    RecordTableModel *rows() { return grid->rows(); }
    PagingBar *footer() const { return grid->footer(); }

    ArchiveGrid *grid = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *FlatButton6 = nullptr; // 导出(&E)

protected:
    ArchivePicker(const Edition &edition, const QString &caption, QWidget *parent);

    // Lays the picker out under its filter group and runs the first search.
    void finish(QWidget *filters, const QList<TableColumn> &columns);
    // The grid's current row became the result.
    virtual void takeCurrent() = 0;
    // After a double click has set the result, before the picker closes.
    virtual void chosen() {}
    bool runSearch(const std::optional<PagedQuery> &query, const QString &dayOrderText, const DayRange *days);
    LendingStore store() const;

    const Edition m_edition;

private:
    bool m_failedAtCreation = false;
    bool m_searched = false;
};

// The archived-file picker TfrmDA_CX_bd "归档文件查询": the officer's archived documents of
// both directions. Its result is the document's row and its file number; a double click
// on a document lent and not back warns "该档案已被借阅，未归还，请确认！".
class ArchivedFilePicker : public ArchivePicker
{
    Q_OBJECT

public:
    explicit ArchivedFilePicker(const Edition &edition, QWidget *parent = nullptr);

    void btnSearchClick() override;

    // The chosen document: its file number and its row's id (empty: none chosen).
    QString SelectedGDWJJH;
    QString SelectedId;

    QComboBox *cmbDW = nullptr;
    std::unique_ptr<DayRange> days;
    QLineEdit *edtWJZH = nullptr;
    QComboBox *cmbGWZL = nullptr;
    QComboBox *cmbLB = nullptr;
    QLineEdit *edtWJTH = nullptr;

protected:
    void takeCurrent() override;
    void chosen() override;
};

// The borrower picker TfrmDA_RYCX_bd "人员查询": the officer's lendings, one line each. Its
// result is the lending's number.
class BorrowerPicker : public ArchivePicker
{
    Q_OBJECT

public:
    explicit BorrowerPicker(const Edition &edition, QWidget *parent = nullptr);

    void btnSearchClick() override;

    QString SelectedJYBH;

    QComboBox *cmbDW = nullptr;
    QComboBox *cmbXB = nullptr;
    QLineEdit *edtXM = nullptr;

protected:
    void takeCurrent() override;
};

} // namespace bilu
