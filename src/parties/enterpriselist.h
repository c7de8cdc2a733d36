#pragma once

#include "parties/licencegrid.h"

#include "services/edition.h"
#include "widgets/recordtable.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace bilu {

class EnterpriseFinder;
class EnterpriseSearchBox;

// The enterprise list of the standalone main window (docked, page "企业管理"): searches the
// enterprise register and shows the licences of the enterprise clicked; "管理企业" opens the
// register. Nothing is changed here.
class EnterpriseList : public QWidget
{
    Q_OBJECT

public:
    explicit EnterpriseList(const Edition &edition = Edition::standalone(), QWidget *parent = nullptr);

    // The enterprise last clicked; emptied by every search.
    const QString &ChosenQYBH() const { return m_chosen; }
    RecordTableModel *result();
    LicenceModel *licences() { return &m_licences; }

    // 查询(&R): an emptied row count becomes "20"; a failing search shows message 26 and
    // closes the list.
    void btnSearchClick();

    EnterpriseFinder *finder = nullptr;
    EnterpriseSearchBox *searchBox = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btncpbmb = nullptr; // 管理企业
    QLabel *lblResult = nullptr;
    QTableView *DBGrid = nullptr;
    LicenceGrid *DBGridEh1 = nullptr;

private:
    void rowClicked(const QModelIndex &index);
    void loadLicences();
    void doubleClicked();

    Edition m_edition;
    LicenceModel m_licences;
    QString m_chosen;
};

} // namespace bilu
