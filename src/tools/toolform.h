#pragma once

#include "widgets/skinwindow.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

// The frame every system tool window shares: the compact skin with caption icon and a
// close button, a fixed size, centred over the active window when first shown.
class ToolForm : public TSkinFormmin
{
    Q_OBJECT

public:
    ToolForm(const QString &caption, const QSize &size, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

    // The form's controls in a grid below the caption band.
    QGridLayout *grid() const { return m_grid; }
    QLabel *addLabel(const QString &text, int row, int column, int columnSpan = 1);
    // An edit at (row, column) with its label to the left; Enter moves on to the next control.
    QLineEdit *addEdit(const QString &objectName, const QString &label, int row, int column = 0, bool password = false);
    // A flat blue button (the tool windows' look).
    QPushButton *flatButton(const QString &objectName, const QString &text);

private:
    QGridLayout *m_grid = nullptr;
    bool m_placed = false;
};

} // namespace bilu
