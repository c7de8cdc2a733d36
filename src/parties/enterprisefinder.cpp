/*
 * Builds the search half of an enterprise screen and runs its query. The constructor creates the
 * search group, the result label and the grid as children of the given screen, binds the grid to
 * the result model and loads the box's lists last, once the box exists. search asks the box for
 * bound SQL and loads it into the model, then applies the configured columns. numberAt and
 * currentNumber read QYBH from the loaded rows.
 */
#include "parties/enterprisefinder.h"

#include "parties/partyui.h"

#include "core/error.h"
#include "services/showmsg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

EnterpriseSearchBox::Lists EditionLists(const Edition &edition)
{
    // Dictionary when the edition keeps its lists in the database, otherwise ListFile.
    return edition.listsInDatabase() ? EnterpriseSearchBox::Lists::Dictionary : EnterpriseSearchBox::Lists::ListFile;
}

EnterpriseFinder::EnterpriseFinder(const Edition &edition, const QString &searchTitle, EnterpriseSearchBox::Lists lists,
                                   QList<QueryColumn> columns, QWidget *screen)
    : QObject(screen), m_screen(screen), m_edition(edition), m_columns(std::move(columns)), m_result(this)
{
    searchGroup = new QGroupBox(searchTitle, screen);
    auto *searchLayout = new QHBoxLayout(searchGroup);
    searchBox = new EnterpriseSearchBox(QStringLiteral("企业名称："), 0, QStringLiteral("显示前："), searchGroup);
    btnSearch = NewFlatButton(QStringLiteral("查询(&R)"), "btnSearch", searchGroup);
    searchLayout->addWidget(searchBox, 1);
    searchLayout->addWidget(btnSearch);

    lblResult = new QLabel(screen);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setStyleSheet(QStringLiteral("color: red;"));

    listGroup = new QGroupBox(QStringLiteral("企业列表"), screen);
    auto *listLayout = new QVBoxLayout(listGroup);
    DBGrid = new QTableView(listGroup);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_result.setMidnightTime(MidnightTime::Shown);
    DBGrid->setModel(&m_result);
    listLayout->addWidget(DBGrid);

    searchBox->loadLists(edition, lists);
}

bool EnterpriseFinder::search()
{
    try {
        const BoundSql query = searchBox->query(m_edition);
        m_result.load(m_edition.connection(), query.sql, query.values);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, m_screen);
        CloseWhenIdle(m_screen);
        return false;
    }
    // The columns and the label are updated only after a successful load.
    ShowGridColumns(DBGrid, m_columns, false);
    if (m_result.rowCount() == 0)
        lblResult->setText(QStringLiteral(" 0 条匹配记录"));
    else
        lblResult->clear();
    return true;
}

QString EnterpriseFinder::numberAt(int row) const
{
    // An invalid current index gives row -1, so currentNumber returns an empty string when no row
    // is current.
    if (row < 0 || row >= m_result.rowCount())
        return QString();
    return m_result.text(row, QStringLiteral("QYBH"));
}

QString EnterpriseFinder::currentNumber() const
{
    return numberAt(DBGrid->currentIndex().row());
}

} // namespace bilu
