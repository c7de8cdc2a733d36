#pragma once

#include "services/messages.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeWidget;
class QWidget;

namespace bilu {

class Error;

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

// Replaces the model's rows by the records' fields (trimmed), under the column titles.
void FillGridModel(QStandardItemModel *model, const QList<GridColumn> &columns, const QList<QSqlRecord> &rows);

// The row whose field holds the value (trimmed); -1 when none does.
int FindRow(const QList<QSqlRecord> &rows, const QString &field, const QString &value);

} // namespace bilu
