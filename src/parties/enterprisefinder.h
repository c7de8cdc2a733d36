#pragma once

#include "parties/enterprisesearch.h"
#include "parties/partysearch.h"

#include "services/edition.h"
#include "widgets/gridlook.h"
#include "widgets/recordtable.h"

#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace bilu {

// The enterprise half of the docked enterprise screens (the standalone enterprise list,
// the report launcher, the report query's first tab): a search group with 查询(&R), the
// result label and the grid of group "企业列表". The screen lays the parts out and keeps
// its own choice.
class EnterpriseFinder : public QObject
{
    Q_OBJECT

public:
    EnterpriseFinder(const Edition &edition, const QString &searchTitle, EnterpriseSearchBox::Lists lists,
                     QList<QueryColumn> columns, QWidget *screen);

    // Runs the search as typed (an emptied row count becomes "20"): " 0 条匹配记录" for no
    // row, else the rows and an empty result label. A failure shows message 26, closes
    // the screen and returns false.
    bool search();

    bool hasRows() const { return m_result.rowCount() > 0; }
    // The number of a row of the result; empty when there is no such row.
    QString numberAt(int row) const;
    // The number of the grid's current row; empty when there is none.
    QString currentNumber() const;
    RecordTableModel *result() { return &m_result; }

    QGroupBox *searchGroup = nullptr;
    EnterpriseSearchBox *searchBox = nullptr;
    QPushButton *btnSearch = nullptr;
    QLabel *lblResult = nullptr;
    QGroupBox *listGroup = nullptr;
    QTableView *DBGrid = nullptr;

private:
    QWidget *m_screen;
    Edition m_edition;
    QList<QueryColumn> m_columns;
    RecordTableModel m_result;
};

// The lists of the report screens: the dictionary in the network edition, the user's
// list file in the standalone one.
EnterpriseSearchBox::Lists EditionLists(const Edition &edition);

} // namespace bilu
