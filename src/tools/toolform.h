#pragma once

#include "widgets/skinwindow.h"

#include <QLineEdit>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QPushButton;

namespace bilu {

// The frame every system tool window shares: the compact skin with caption icon and a
// close button, a fixed size.
class ToolForm : public TSkinFormmin
{
    Q_OBJECT

public:
    ToolForm(const QString &caption, const QSize &size, QWidget *parent = nullptr);

protected:
    // The form's controls in a grid below the caption band.
    QGridLayout *grid() const { return m_grid; }
    QLabel *addLabel(const QString &text, int row, int column, int columnSpan = 1);
    // An edit in a row of the grid with its label to the left; Enter moves on to the next control.
    QLineEdit *addEdit(const QString &objectName, const QString &label, int row,
                       QLineEdit::EchoMode echo = QLineEdit::Normal);
    // A flat blue button (the tool windows' look).
    QPushButton *flatButton(const QString &objectName, const QString &text);
    // The row of command buttons at the right, across the grid's columns.
    void addButtonRow(int row, int columnSpan, std::initializer_list<QPushButton *> buttons);
    // A file chosen in a file-open dialog replaces the edit's text; a cancel leaves it.
    void chooseFileInto(QLineEdit *edit, const QString &caption, const QString &filter);

private:
    QGridLayout *m_grid = nullptr;
};

// An edit in a grid of a window or group, its label to the left; Enter moves on.
QLineEdit *AddLabelledEdit(QWidget *parent, QGridLayout *grid, const QString &objectName, const QString &label, int row,
                           QLineEdit::EchoMode echo = QLineEdit::Normal);

} // namespace bilu
