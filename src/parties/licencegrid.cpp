/*
 * Provides the licence grid's model and view. LicenceModel holds the loaded rows plus at most one
 * editing row, whose typed values are kept in m_edits by column until editedValues reads them. The
 * expected order is: beginEdit chooses the row, editRow opens its first cell, the delegate's
 * setModelData stores the typed values, commitOpenEditor flushes the last open cell, editedValues
 * collects the six columns, and endEdit drops everything. The delegate records the editor it
 * opened, so that commitOpenEditor can reach it.
 */
#include "parties/licencegrid.h"

#include "widgets/gbklimit.h"
#include "widgets/gridlook.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace bilu {
namespace {

bool isDateColumn(const QString &column)
{
    return column == QLatin1String("QFRQ") || column == QLatin1String("DQRQ");
}

// The longest text each text column takes, in GBK bytes (its width in the table).
int maxBytes(const QString &column)
{
    if (column == QLatin1String("ZZBH"))
        return 100;
    if (column == QLatin1String("ZZMC"))
        return 200;
    if (column == QLatin1String("SFYX"))
        return 10;
    return 250;
}

} // namespace

LicenceModel::LicenceModel(QObject *parent) : RecordTableModel(parent)
{
    setMidnightTime(MidnightTime::Shown);
}

const QStringList &LicenceModel::EditedColumns()
{
    // The order matters: editRow opens the first entry, ZZBH, and editedValues returns the columns
    // in this order.
    static const QStringList columns = {QStringLiteral("ZZBH"), QStringLiteral("ZZMC"), QStringLiteral("QFRQ"),
                                        QStringLiteral("DQRQ"), QStringLiteral("SFYX"), QStringLiteral("BZ")};
    return columns;
}

void LicenceModel::beginEdit(int row)
{
    // Starting an edit discards values typed in any earlier row. The signal covers the whole row
    // so that the view picks up its new flags. An out-of-range row, such as -1, is stored but
    // sends no signal.
    m_edits.clear();
    m_editingRow = row;
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void LicenceModel::endEdit()
{
    // The row is saved before it is reset, so that the old editing row can be repainted with its
    // stored values.
    const int row = m_editingRow;
    m_editingRow = -1;
    m_edits.clear();
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

qlonglong LicenceModel::idAt(int row) const
{
    return value(row, QStringLiteral("id")).toLongLong();
}

RowValues LicenceModel::editedValues() const
{
    RowValues values;
    for (const QString &column : EditedColumns()) {
        // This goes through data(), so a typed value takes precedence over the stored one, and an
        // untouched cell returns its stored value.
        const QVariant value = data(index(m_editingRow, fields().indexOf(column)), Qt::EditRole);
        // A null goes back as NULL, not as empty text.
        values.append({column, value.isNull() ? QVariant() : value});
    }
    return values;
}

Qt::ItemFlags LicenceModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = RecordTableModel::flags(index);
    // Only cells in the edited columns of the editing row are editable, so the delegate never
    // opens in any other cell.
    if (index.isValid() && index.row() == m_editingRow && EditedColumns().contains(fields().fieldName(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant LicenceModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.row() == m_editingRow
        && (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)) {
        // m_edits is keyed by column alone, which is enough because only the editing row ever has
        // typed values.
        const auto typed = m_edits.constFind(index.column());
        if (typed != m_edits.cend())
            return role == Qt::EditRole ? *typed : QVariant(cellText(*typed));
    }
    return RecordTableModel::data(index, role);
}

bool LicenceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Rejecting cells that are not editable keeps m_edits limited to the editing row's edited
    // columns.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_edits.insert(index.column(), value);
    emit dataChanged(index, index);
    return true;
}

class LicenceGrid::Delegate final : public QStyledItemDelegate
{
public:
    Delegate(LicenceModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The QPointer becomes null once the editor is destroyed, so commitOpenEditor does nothing
    // when no editor is open.
    mutable QPointer<QWidget> openEditor;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString column = m_model->fields().fieldName(index.column());
        QWidget *editor = nullptr;
        if (isDateColumn(column)) {
            editor = new NullableDateEdit(parent);
        } else if (column == QLatin1String("SFYX")) {
            auto *pick = new QComboBox(parent);
            pick->addItems({QStringLiteral("有效"), QStringLiteral("无效")});
            editor = pick;
        } else {
            auto *edit = new GbkLineEdit(parent);
            // The byte limit comes from maxBytes. For example, ZZMC takes 200 GBK bytes, while BZ
            // falls back to 250.
            edit->setMaxBytes(maxBytes(column));
            editor = edit;
        }
        openEditor = editor;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto *date = qobject_cast<NullableDateEdit *>(editor))
            date->setValue(value);
        else if (auto *pick = qobject_cast<QComboBox *>(editor))
            pick->setCurrentIndex(pick->findText(value.toString().trimmed()));
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(value.toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *date = qobject_cast<NullableDateEdit *>(editor))
            model->setData(index, date->value());
        else if (auto *pick = qobject_cast<QComboBox *>(editor))
            model->setData(index, pick->currentText());
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text());
    }

private:
    LicenceModel *m_model;
};

LicenceGrid::LicenceGrid(LicenceModel *model, QWidget *parent)
    : QTableView(parent), m_model(model), m_delegate(new Delegate(model, this))
{
    setObjectName(QStringLiteral("DBGridEh1"));
    ApplyListGridLook(this);
    verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 10);
    setItemDelegate(m_delegate);
    setModel(model);
    // Because of CurrentChanged, moving the current cell into an editable cell opens its editor.
    // editRow relies on this.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

void LicenceGrid::showColumns()
{
    ShowGridColumns(this, {{QStringLiteral("ZZBH"), QStringLiteral("证照编号"), 60},
                           {QStringLiteral("ZZMC"), QStringLiteral("证照名称"), 200},
                           {QStringLiteral("QFRQ"), QStringLiteral("签发日期"), 100},
                           {QStringLiteral("DQRQ"), QStringLiteral("到期日期"), 100},
                           {QStringLiteral("SFYX"), QStringLiteral("是否有效"), 60},
                           {QStringLiteral("BZ"), QStringLiteral("备注"), 100},
                           {QStringLiteral("QYBH"), QString(), 0},
                           {QStringLiteral("id"), QString(), 0}});
}

void LicenceGrid::editRow(int row)
{
    // A model without a ZZBH column has nothing to open.
    const int first = m_model->fields().indexOf(LicenceModel::EditedColumns().first());
    if (row < 0 || first < 0)
        return;
    const QModelIndex cell = m_model->index(row, first);
    setCurrentIndex(cell); // opens the editor when the cell was not current
    // When the cell was already current, setCurrentIndex does not open an editor, so one is opened
    // here.
    if (state() != QAbstractItemView::EditingState)
        edit(cell);
}

void LicenceGrid::commitOpenEditor()
{
    if (QWidget *editor = m_delegate->openEditor) {
        // The value is committed first. The editor is then closed with NoHint, which skips the
        // Enter handling below and so does not move on to the next cell.
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void LicenceGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell goes on to the next cell, as Tab does.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::EditNextItem
                                        : hint);
}

} // namespace bilu
