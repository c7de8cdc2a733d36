#pragma once

#include "services/edition.h"
#include "widgets/pagingbar.h"
#include "widgets/recordtable.h"
#include "widgets/skinwindow.h"

#include <QDate>
#include <QWidget>

#include <functional>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace bilu {

struct PagedQuery;

// The grid and footer of the archive's paged lists and pickers: one page of rows, newest
// first, under the paging component's footer.
class ArchiveGrid : public QWidget
{
    Q_OBJECT

public:
    ArchiveGrid(const QList<TableColumn> &columns, PagingBar::Order order, QWidget *parent);

    // Runs the window's search on the edition's connection. A failing statement shows
    // message 26 and closes `window` once the running handler has returned; a page size
    // beyond reach is refused. False in both cases; the rows shown stay.
    bool search(const Edition &edition, const PagedQuery &query, QWidget *window);

    bool hasRows() const { return m_rows.rowCount() > 0; }
    // A field of the grid's current row (the first row when none is current); empty
    // without rows.
    QString currentText(const QString &field) const;

    RecordTableModel *rows() { return &m_rows; }
    PagingBar *footer() const { return m_footer; }

    QTableView *DBGrid = nullptr;

signals:
    void clicked();
    void doubleClicked();
    // A page button or the page-size box asks for the search.
    void searchRequested();

private:
    RecordTableModel m_rows;
    PagingBar *m_footer = nullptr;
};

// What the archive's docked lists share: the filter group over the commands and the grid,
// the row chosen by a click (or highlighted), the selection check, the dialogs run on a row and the delete.
// A failing statement shows message 26 and closes the list.
class ArchiveList : public QWidget
{
    Q_OBJECT

public:
    // 查询(&R): searches on the current page.
    virtual void btnSearchClick() = 0;

    // The id of the row last chosen; empty until a row is chosen (and after a new entry).
    const QString &SelectedId() const { return m_selectedId; }
    RecordTableModel *rows() { return grid->rows(); }
    PagingBar *footer() const { return grid->footer(); }

    ArchiveGrid *grid = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *FlatButton6 = nullptr; // 导出(&E)

protected:
    ArchiveList(const Edition &edition, QWidget *parent);

    // Lays the list out: the filters, the commands right-aligned above the grid, the grid
    // with the export button in its footer.
    void layOut(QWidget *filters, const QList<QPushButton *> &commands, const QList<TableColumn> &columns);

    // "请选择记录！" unless a row has been clicked since the list opened or since a new
    // entry, or (m_highlightedRowChooses) a row is highlighted.
    bool checkSelection();
    // The selection check, then the current row becomes the chosen one.
    bool chooseCurrent();
    // Runs a modal dialog on a row (empty: a new entry), frees it, then searches again.
    template <class Dialog>
    void runDialog(Dialog *dialog, const QString &rowId)
    {
        dialog->RowId = rowId;
        execAndFree(dialog);
    }
    // After "真的要删除吗？" deletes the current row through `remove`, then searches again.
    void deleteCurrent(const std::function<void(const QString &id)> &remove);

    const Edition m_edition;
    QString m_selectedId;
    bool m_highlightedRowChooses = false;

private:
    void execAndFree(class QDialog *dialog);
};

// The two day filters of a list: "(起)" and "至", each with its box that switches it on;
// the first day 60 days back, the last today, both off.
class DayRange
{
public:
    DayRange(QWidget *parent, QBoxLayout *row, const QString &firstLabel);

    std::optional<QDate> first() const;
    std::optional<QDate> last() const;

    QCheckBox *dtPk_b_ck = nullptr;
    QDateEdit *dtPk_B = nullptr;
    QCheckBox *dtPk_E_ck = nullptr;
    QDateEdit *dtPk_E = nullptr;
};

// A modal window of the archive: its caption, the skin, the close box only.
void SetUpArchiveWindow(TSkinFormmin *window, const QString &caption);

// A modal dialog on one row: the opener names it in RowId (empty: a new entry) and shows
// the dialog, which loads the row when it is first shown (or by setData).
class RowDialog : public TSkinFormmin
{
    Q_OBJECT

public:
    QString RowId;
    QPushButton *btnLogin = nullptr; // 保存(&S)
    QPushButton *btnQuit1 = nullptr; // 退出(&E)

    // Loads the row RowId names into the fields; the defaults stay when there is none.
    // A failure shows message 26.
    void setData();

protected:
    RowDialog(const QString &caption, QWidget *parent);
    // 保存(&S) and 退出(&E) (it closes the dialog), which Enter presses neither; made after
    // the fields, so they come last in the focus order.
    void addSaveAndExit();
    // Under the fields the layout holds: the middle part (when any), then the buttons,
    // centred at the bottom.
    void finishRowLayout(QVBoxLayout *layout, QWidget *middle);
    // Reads the row and shows it; raises Error.
    virtual void load() = 0;
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

// The columns the document lists and the archived-file picker share, from 文件字号 on.
QList<TableColumn> DocumentDetailColumns();

// A filter edit: at most 8 characters.
QLineEdit *NewFilterEdit(const char *name, QWidget *parent);
// A filter list: editable, at most 64 characters typed.
QComboBox *NewFilterCombo(const char *name, QWidget *parent);
// Fills a filter list with "全部" and the section's values from the user's list file.
void FillFilterCombo(QComboBox *combo, const QString &section);
// A command button that Enter does not press.
QPushButton *NewCommandButton(const QString &caption, const char *name, QWidget *parent);
// The grid's "请选择记录！" refusal, and a date-order refusal with the focus on the end day.
void RefuseUnselected(QWidget *parent);
void RefuseDayOrder(const QString &text, const DayRange &days, QWidget *parent);

} // namespace bilu
