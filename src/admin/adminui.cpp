#include "admin/adminui.h"

#include "core/error.h"
#include "platform/db/sql.h"
#include "services/messages.h"
#include "services/showmsg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool RequireText(QLineEdit *field, const QString &word)
{
    if (!LineText(field).trimmed().isEmpty())
        return true;
    ShowMsg(1, word);
    field->setFocus();
    return false;
}

void ShowErrorAndClose(QWidget *window, const Error &error)
{
    ShowMsg(26, error.message());
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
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
        if (fieldText(rows[i], field).trimmed() == value.trimmed())
            return i;
    }
    return -1;
}

} // namespace bilu
