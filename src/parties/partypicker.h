#pragma once

#include "parties/partysearch.h"

#include "services/edition.h"
#include "widgets/gridlook.h"
#include "widgets/recordtable.h"
#include "widgets/skinwindow.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bilu {

// The modal pickers of the inspected parties: a search, a result grid and a choice. The
// opener empties the picker's result, shows it modally and reads the result when it
// returns (PickWithScreen): a double click on a result row sets the row's trimmed number
// and closes; 退出 empties it and closes; the frame's close box leaves it as it was.
class PartyPicker : public TSkinFormmin
{
    Q_OBJECT

public:
    const Edition &edition() const { return m_edition; }
    const QString &selected() const { return m_selected; }
    void setSelected(const QString &number) { m_selected = number; }
    RecordTableModel *result() { return &m_result; }

    // Searches with the inputs (查询): an emptied row count becomes "20"; no row shows
    // " 0 条匹配记录". A failing search (or a row count that is not a number) shows message
    // 26 and closes the picker.
    void search();

    QGroupBox *searchGroup = nullptr;
    QLineEdit *edttk = nullptr;         // how many rows to show: digits only, initially "10"
    QPushButton *FlatButton3 = nullptr; // 查询(&R)
    QPushButton *FlatButton2 = nullptr; // 取消(&C)
    QPushButton *FlatButton4 = nullptr; // the register
    QPushButton *FlatButton1 = nullptr; // 退出(&X)
    QLabel *lblResult = nullptr;
    QTableView *DBGrid = nullptr;

protected:
    PartyPicker(const Edition &edition, const QString &registerCaption, QWidget *parent);

    // Lays the window out with the screen's search inputs in the search group.
    void finishLayout(QWidget *inputs, const QString &gridNote);

    virtual BoundSql searchSql(int rowLimit) const = 0;
    virtual QList<QueryColumn> gridColumns() const = 0;
    virtual QString numberField() const = 0;
    // Opens the register modally; the result is not searched again afterwards.
    virtual void openRegister() = 0;

private:
    void choose();

    Edition m_edition;
    RecordTableModel m_result;
    QString m_selected;
    QString m_registerCaption;
};

} // namespace bilu
