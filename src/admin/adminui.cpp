/*
 * Helpers shared by the administration screens: message wrappers, reading and checking line edits,
 * filling grid models from records or folder entries, and the category combo helpers. The save and
 * delete flows run a caller's callback and turn an Error it raises into message 26 and a false
 * result, so a caller goes on only on true. BuildPickerBody lays out the widgets the picker
 * dialogs share.
 */
#include "admin/adminui.h"

#include "core/error.h"
#include "core/indexedfolder.h"
#include "platform/db/sql.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace bilu {

void ShowRefusal(const QString &text)
{
    ShowNotice(text, MsgIcon::Stop);
}

QString LineText(const QLineEdit *field)
{
    QString text = field->text();
    // "\r\n" is replaced first, so a Windows line break becomes one blank rather than two:
    // "a\r\nb" gives "a b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool RequireText(QLineEdit *field, const QString &word)
{
    // Text of blanks only counts as empty; the field's text itself is left unchanged.
    if (!LineText(field).trimmed().isEmpty())
        return true;
    ShowMsg(1, word);
    field->setFocus();
    return false;
}

void ShowErrorAndClose(QWidget *window, const Error &error)
{
    ShowMsg(26, error.message());
    // Queued, so the close runs after the current call returns, for example after a constructor
    // that failed while loading.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

void ShowFolderEntries(QStandardItemModel &model, const QList<IndexEntry> &entries)
{
    // removeRows keeps the model's columns and headers, unlike the clear in FillGridModel.
    model.removeRows(0, model.rowCount());
    for (const IndexEntry &e : entries)
        model.appendRow({GridCell(e.key), GridCell(e.value)});
}

void AddCategoryItem(QComboBox *box, const QString &code, const QString &name)
{
    // The shown text is the name; the item's data holds code and name together as a TUserInfo.
    box->addItem(name, QVariant::fromValue(TUserInfo{code, name}));
}

QString ChosenCategory(const QComboBox *filter)
{
    // Matched on the shown text, so "全部" gives an empty code whatever its item data holds.
    if (filter->currentText().trimmed() == QLatin1String("全部"))
        return {};
    return ComboCodeAt(filter, filter->currentIndex());
}

void ChooseAllCategories(QComboBox *filter)
{
    SelectComboByText(filter, QStringLiteral("全部"));
}

QTreeWidget *BuildPickerBody(QWidget *picker, QPushButton *&ok, QPushButton *&cancel)
{
    auto *group = new QGroupBox(QStringLiteral("部门机构列表"), picker);
    auto *tree = new QTreeWidget(group);
    tree->setHeaderHidden(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(tree);
    ok = new QPushButton(QStringLiteral("确定(&D)"), picker);
    cancel = new QPushButton(QStringLiteral("退出(&Q)"), picker);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(picker);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    return tree;
}

void FillGridModel(QStandardItemModel *model, const QList<GridColumn> &columns, const QList<QSqlRecord> &rows)
{
    // clear also drops the columns and headers, so they are set again from columns before any row
    // is added.
    model->clear();
    model->setColumnCount(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        model->setHeaderData(c, Qt::Horizontal, columns[c].title);
    for (const QSqlRecord &record : rows) {
        QList<QStandardItem *> items;
        for (const GridColumn &column : columns) {
            auto *item = new QStandardItem(fieldText(record, column.field).trimmed());
            if (column.centred)
                item->setTextAlignment(Qt::AlignCenter);
            items << item;
        }
        model->appendRow(items);
    }
}

int FindRow(const QList<QSqlRecord> &rows, const QString &field, const QString &value)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Both sides are trimmed, so " 001 " matches "001"; the first matching row wins.
        if (fieldText(rows[i], field).trimmed() == value.trimmed())
            return i;
    }
    return -1;
}

QStandardItem *GridCell(const QString &text, bool centred)
{
    auto *item = new QStandardItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString YesNo(bool value)
{
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

bool SaveOwnedRow(bool inserting, bool mayChange, const QString &what, const std::function<void()> &insert,
                  const std::function<bool()> &update)
{
    // An update without the right returns false with no message; an insert ignores mayChange.
    if (!inserting && !mayChange)
        return false;
    try {
        if (inserting) {
            insert();
        } else if (!update()) {
            ShowMsg(23, what);
            return false;
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    return true;
}

bool DeleteAfterAsking(QWidget *form, const QString &key, bool mayChange, const std::function<void()> &remove)
{
    // Nothing is asked when the key is empty or the row may not be changed.
    if (key.isEmpty() || !mayChange)
        return false;
    if (!ConfirmOkCancel(QStringLiteral("真的要删除吗？"), form))
        return false;
    try {
        remove();
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    return true;
}

bool SaveFolderEntry(const IndexedFolder &folder, bool inserting, QLineEdit *number, QLineEdit *name,
                     QPlainTextEdit *text)
{
    const QString key = number->text().trimmed();
    const QString entryName = name->text().trimmed();
    if (!RequireText(number, QStringLiteral("编号")) || !RequireText(name, QStringLiteral("名称")))
        return false;
    // Only inserts are checked for duplicates; a non-empty result of FindIniEntry refuses the
    // insert.
    if (inserting && !folder.FindIniEntry(key, entryName).isEmpty()) {
        ShowRefusal(QStringLiteral("编号或名称重复，请确认！"));
        number->setFocus();
        return false;
    }
    // An empty path from filePath means the name cannot name a file.
    const QString path = folder.filePath(entryName);
    if (path.isEmpty()) {
        ShowMsg(12, QStringLiteral("名称"));
        name->setFocus();
        return false;
    }
    std::optional<QString> body;
    // body stays nullopt when the text is unedited and its file exists, so save is given no text
    // to write; a missing file always gets the text, even an empty one.
    if (text->document()->isModified() || !QFileInfo::exists(path))
        body = text->toPlainText();
    try {
        folder.save(key, entryName, body);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    return true;
}

} // namespace bilu
