#pragma once

#include "admin/searchbar.h"

#include "core/error.h"
#include "core/indexedfolder.h"
#include "services/messages.h"
#include "services/showmsg.h"

#include <QComboBox>
#include <QList>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace bilu {

// Small pieces the administration screens share.

// A box captioned "提示" with one OK button and the stop icon (notices: ShowNotice).
void ShowRefusal(const QString &text);

// A one-line field's text; line breaks of a pasted text become blanks, as the list
// files store them, so no value saved here spans lines.
QString LineText(const QLineEdit *field);

// A field that must not be empty: false after message 1 with the field's word, the
// focus then on the field.
bool RequireText(QLineEdit *field, const QString &word);

// Message 26 with the error's text, then the window closes (once the event loop runs,
// so a screen can call it while it is being made).
void ShowErrorAndClose(QWidget *window, const Error &error);

// The saves and deletes of the maintenance forms of owned server rows and of indexed
// folders (templates, laws, cases).

// A server row saved: for a change, nothing unless the user may change the row; a change
// that reached no row gives message 23 with `what`, a refused statement message 26.
// Whether it was stored.
bool SaveOwnedRow(bool inserting, bool mayChange, const QString &what, const std::function<void()> &insert,
                  const std::function<bool()> &update);

// A delete: nothing without a key or the right to change; "真的要删除吗？" asked first;
// message 26 when it fails. Whether the entry went.
bool DeleteAfterAsking(QWidget *form, const QString &key, bool mayChange, const std::function<void()> &remove);

// A folder entry saved: number and name required; a new entry whose number or name the
// index holds already is refused with "编号或名称重复，请确认！"; a name that cannot name a
// file gives message 12. An unchanged text is not written again: the file may belong to
// another entry of the same name, and an edited text is never dropped. Whether it was
// stored.
bool SaveFolderEntry(const IndexedFolder &folder, bool inserting, QLineEdit *number, QLineEdit *name,
                     QPlainTextEdit *text);

// The lists of those forms. A folder's entries: number and name.
void ShowFolderEntries(QStandardItemModel &model, const QList<IndexEntry> &entries);

// The server rows `fetch` gives (building its filter may fail too), each shown as `cells`
// makes it and counted in the search bar; they stay in `rows`. A failure shows message
// 26 and closes the form. The number of rows, -1 after a failure.
template <class Row, class Fetch, class Cells>
int ShowServerRows(QWidget *form, QStandardItemModel &model, AdminSearchBar *bar, QList<Row> &rows, Fetch fetch,
                   Cells cells)
{
    model.removeRows(0, model.rowCount());
    rows.clear();
    try {
        rows = fetch();
    } catch (const Error &e) {
        ShowErrorAndClose(form, e);
        return -1;
    }
    for (const Row &row : std::as_const(rows))
        model.appendRow(cells(row));
    bar->showCount(int(rows.size()));
    return int(rows.size());
}

// The category filter ("全部" first, then the categories `read` gives; "全部" chosen) and
// the edited category box (when there is one), each category with its code and name.
// Filling the filter is no request to search. False after message 26 when the categories
// cannot be read.
void AddCategoryItem(QComboBox *box, const QString &code, const QString &name);
void ChooseAllCategories(QComboBox *filter);
template <class Read>
bool FillCategoryBoxes(QComboBox *filter, QComboBox *field, Read read)
{
    try {
        const QSignalBlocker quiet(filter);
        AddCategoryItem(filter, QString(), QStringLiteral("全部"));
        for (const auto &c : read()) {
            if (field)
                AddCategoryItem(field, c.code, c.name);
            AddCategoryItem(filter, c.code, c.name);
        }
        ChooseAllCategories(filter);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    return true;
}

// The filter the search bar sets: the chosen category's code (none for "全部"), the name
// part and the row limit. Raises Error for a row limit that is no number.
QString ChosenCategory(const QComboBox *filter);
template <class Filter>
void ReadSearchBar(AdminSearchBar *bar, Filter &filter)
{
    filter.category = ChosenCategory(bar->cmbZDLB1);
    filter.name = bar->namePart();
    filter.rowLimit = bar->rowLimit();
}

// The body of the pickers: the group "部门机构列表" filled by a tree without header,
// and 确定(&D) and 退出(&Q) under it. Returns the tree; the buttons go to ok and cancel.
QTreeWidget *BuildPickerBody(QWidget *picker, QPushButton *&ok, QPushButton *&cancel);

// One grid column: its title and the record field it shows.
struct GridColumn
{
    QString title;
    QString field;
    bool centred = false;
};

// A cell of the lists' grids, and the text of a flag there.
QStandardItem *GridCell(const QString &text, bool centred = false);
QString YesNo(bool value);

// Replaces the model's rows by the records' fields (trimmed), under the column titles.
void FillGridModel(QStandardItemModel *model, const QList<GridColumn> &columns, const QList<QSqlRecord> &rows);

// The row whose field holds the value (trimmed); -1 when none does.
int FindRow(const QList<QSqlRecord> &rows, const QString &field, const QString &value);

} // namespace bilu
