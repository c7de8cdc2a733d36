#pragma once

#include "admin/adminui.h"
#include "admin/searchbar.h"
#include "widgets/listeditform.h"

#include <QList>
#include <QSqlRecord>
#include <QStandardItemModel>

class QGridLayout;

namespace bilu {

// The list and edit form of the administration screens: the rows of the last search in
// the grid, and after a save the saved row shown again.
class AdminListForm : public ListEditForm
{
    Q_OBJECT

public:
    // Runs the screen's search (or list load) and shows its rows.
    virtual void btnSearchClick() = 0;

    AdminSearchBar *searchBar = nullptr; // null where the screen has none

protected:
    AdminListForm(Variant variant, QWidget *parent);

    // Puts a search bar at the top of the container and runs the search on its requests.
    void addSearchBar(const AdminSearchBar::Options &options, QWidget *container);
    // Shows the rows under the columns; the row whose keyField holds the key passed to
    // keepRow is made current, else the first.
    void showRows(QList<QSqlRecord> rows, const QList<GridColumn> &columns, const QString &keyField);
    void keepRow(const QString &key) { m_keepKey = key; }
    // A row of the edit area: the label (none when empty), the field and an optional
    // button; Enter in the field moves on.
    void addFieldRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *button = nullptr);
    // A row's key: editable only while a new row is made.
    void applyKeyLook(QWidget *key) const;
    const QSqlRecord &rowAt(int row) const { return m_rows.at(row); }

    void reloadData() override { btnSearchClick(); }

private:
    QStandardItemModel m_model;
    QList<QSqlRecord> m_rows;
    QString m_keepKey;
};

} // namespace bilu
