/*
 * Implements the shared base of the administration list forms. The constructor binds the list to
 * the form's own model, addSearchBar routes a search bar's requests to the screen's
 * btnSearchClick, and showRows fills that model from the fetched records. A key stored with
 * keepRow lasts only until the next showRows call, which makes the matching row current and then
 * forgets the key.
 */
#include "admin/adminlistform.h"

#include "widgets/controllook.h"
#include "widgets/enterfocus.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

AdminListForm::AdminListForm(Variant variant, QWidget *parent) : ListEditForm(variant, parent)
{
    // m_model is a member, so the model the list is given lives exactly as long as the form.
    setDataModel(&m_model);
}

void AdminListForm::addSearchBar(const AdminSearchBar::Options &options, QWidget *container)
{
    searchBar = new AdminSearchBar(options, container);
    // Without a box layout on the container, a margin-free vertical one is made for it; index 0
    // puts the bar above anything the layout already holds.
    auto *layout = qobject_cast<QBoxLayout *>(container->layout());
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->insertWidget(0, searchBar);
    connect(searchBar, &AdminSearchBar::searchRequested, this, [this] { btnSearchClick(); });
}

void AdminListForm::addFieldRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *button)
{
    // rowCount is the next free row, so each call appends one row: caption in column 0, field in
    // 1, button in 2.
    const int row = grid->rowCount();
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, field->parentWidget());
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
    }
    grid->addWidget(field, row, 1);
    if (button)
        grid->addWidget(button, row, 2);
    MoveFocusOnEnter(field);
}

void AdminListForm::applyKeyLook(QWidget *key) const
{
    if (EditState == EditInsert)
        EnableEditControl(key);
    else
        DisableEditControl(key);
}

void AdminListForm::showRows(QList<QSqlRecord> rows, const QList<GridColumn> &columns, const QString &keyField)
{
    m_rows = std::move(rows);
    FillGridModel(&m_model, columns, m_rows);
    if (searchBar)
        searchBar->showCount(m_rows.size());
    // FindRow compares trimmed texts. The key is cleared whether or not a row matched, so only the
    // search right after a save brings its row back.
    const int keep = FindRow(m_rows, keyField, m_keepKey);
    m_keepKey.clear();
    if (keep >= 0)
        DBGrid->setCurrentIndex(m_model.index(keep, 0));
    showCurrentRow();
}

} // namespace bilu
