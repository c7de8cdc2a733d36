#pragma once

#include "parties/registertable.h"

#include "widgets/recordtable.h"

#include <QPointer>
#include <QTableView>

namespace bilu {

// The licences of one enterprise as the licence grids show them. One row at a time can be
// edited in its cells; what is typed stays in the model until the row is written.
class LicenceModel : public RecordTableModel
{
    Q_OBJECT

public:
    explicit LicenceModel(QObject *parent = nullptr);

    // The licence columns the cells edit, in grid order.
    static const QStringList &EditedColumns();

    void beginEdit(int row);
    void endEdit();
    int editingRow() const { return m_editingRow; }
    qlonglong idAt(int row) const;
    // The edited row's values of the edited columns (typed or as stored).
    RowValues editedValues() const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int m_editingRow = -1;
    QHash<int, QVariant> m_edits; // column -> typed value
};

// The licence grid: "证照编号", "证照名称", "签发日期", "到期日期", "是否有效" (picked: "有效" or "无效"),
// "备注". Dates are edited in a date picker, the other cells as text; Enter moves on to
// the next cell.
class LicenceGrid : public QTableView
{
    Q_OBJECT

public:
    explicit LicenceGrid(LicenceModel *model, QWidget *parent = nullptr);

    LicenceModel *licences() const { return m_model; }
    // Shows the model's columns with their titles (run after each load).
    void showColumns();
    // Opens the editor of the edited row's first cell.
    void editRow(int row);
    // Hands the open cell editor's value to the model.
    void commitOpenEditor();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    LicenceModel *m_model;
    Delegate *m_delegate;
};

} // namespace bilu
