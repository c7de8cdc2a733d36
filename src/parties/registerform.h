#pragma once

#include "parties/registerpanel.h"
#include "parties/registertable.h"

#include "services/edition.h"
#include "widgets/gridlook.h"
#include "widgets/listeditform.h"
#include "widgets/recordtable.h"

#include <QList>
#include <QPair>

class QLineEdit;

namespace bilu {

// The registers of the inspected parties on the list/edit base: every row of the table
// in the grid, the shown row in the panel; 增加, 修改/保存, 删除 and 取消 run the cycle. 保存
// checks the required inputs (message 1), then adds the row under the next number of the
// edition's series (refusing a value of the unique column that a row has already) or
// writes the shown row; 删除 asks first. Only the user who added a row (or admin) changes
// or deletes it.
class RegisterForm : public ListEditForm
{
    Q_OBJECT

public:
    const Edition &edition() const { return m_edition; }
    RecordTableModel *list() { return &m_model; }

protected:
    struct Setup
    {
        RegisterTable::Description table;
        QList<QueryColumn> columns;
        bool fitColumns = true;
        QString duplicateMessage; // an added row's unique value in use
    };
    RegisterForm(const Edition &edition, Variant variant, Setup setup, QWidget *parent);

    // Finishes the construction once the panel is built: the shown row's number goes into
    // numberEdit (hidden); required: the inputs that must not be blank, with their names
    // for message 1; uniqueInput takes the focus when its value is in use.
    void finishSetup(QLineEdit *numberEdit, const QList<QPair<QLineEdit *, QString>> &required, QLineEdit *uniqueInput);
    // After a save was reported: what the screen keeps besides the row.
    virtual void afterSave() {}

    // Reads the table again and shows its first row (取消 and after a change).
    void RefreshList();

    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void reloadData() override;

    RegisterPanel m_panel;

private:
    RegisterTable table() const;

    Edition m_edition;
    Setup m_setup;
    RecordTableModel m_model;
    QLineEdit *m_number = nullptr;
    QList<QPair<QLineEdit *, QString>> m_required;
    QLineEdit *m_uniqueInput = nullptr;
};

} // namespace bilu
