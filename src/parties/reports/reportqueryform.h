#pragma once

#include "services/edition.h"
#include "widgets/recordtable.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace bilu {

class EnterpriseFinder;

// The report query "文书查询" (docked, page "文书报告查询"). Tab "按企业查" finds enterprises
// and lists the reports of the one clicked; tab "按文书报告查" finds reports by name,
// document number and day of creation. Both open the report chosen in the report editor
// to change it (查看) or to store a copy (复制; for another enterprise: click the report,
// then that enterprise), and delete a report: an officer deletes his own, admin any.
class ReportQueryForm : public QWidget
{
    Q_OBJECT

public:
    explicit ReportQueryForm(const Edition &edition, QWidget *parent = nullptr);

    // The enterprise whose reports the first tab lists and that 查看 and 复制 hand on.
    const QString &ChosenQYBH() const { return m_chosenQYBH; }
    // The report last clicked in this opening; empty until one is.
    const QString &ChosenXH() const { return m_chosenXH; }
    RecordTableModel *reports() { return &m_reports; }
    RecordTableModel *found() { return &m_found; }

    // 查询(&R) of either tab.
    void btnSearchClick();
    void FlatButton3Click();
    // 查看, 复制 and 删除 of the first tab, then of the second.
    void FlatButton2Click();
    void FlatButton6Click();
    void FlatButton1Click();
    void FlatButton5Click();
    void FlatButton7Click();
    void FlatButton4Click();

    QTabWidget *tabs = nullptr;
    EnterpriseFinder *enterprises = nullptr;
    QPushButton *FlatButton1 = nullptr; // 删除文书报告(&D)
    QPushButton *FlatButton2 = nullptr; // 查看文书报告(&V)
    QPushButton *FlatButton6 = nullptr; // 复制文书报告(&V)
    QTableView *DBGridEh1 = nullptr;

    QLineEdit *edtWJM = nullptr;
    QLineEdit *edtWH = nullptr;
    QCheckBox *dtPk_b_ck = nullptr;
    QDateEdit *dtPk_B = nullptr;
    QCheckBox *dtPk_E_ck = nullptr;
    QDateEdit *dtPk_E = nullptr;
    QLineEdit *edttk1 = nullptr;
    QPushButton *FlatButton3 = nullptr; // 查询(&R)
    QLabel *Label8 = nullptr;
    QPushButton *FlatButton7 = nullptr; // 复制文书报告(&V)
    QPushButton *FlatButton5 = nullptr; // 查看文书报告(&V)
    QPushButton *FlatButton4 = nullptr; // 删除文书报告(&D)
    QTableView *DBGridEh2 = nullptr;

private:
    QWidget *buildEnterpriseTab();
    QWidget *buildReportTab();
    void listReports();
    void enterpriseClicked(const QModelIndex &index);
    void reportClicked(const RecordTableModel &list, const QModelIndex &index);
    void doubleClicked();
    void open(const RecordTableModel &list, const QString &mode);
    void remove(QTableView *grid, RecordTableModel &list, bool relist);
    void fail(const QString &message);

    Edition m_edition;
    QString m_chosenQYBH;
    QString m_chosenXH;
    RecordTableModel m_reports;
    RecordTableModel m_found;
};

} // namespace bilu
