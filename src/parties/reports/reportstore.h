#pragma once

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bilu {

// The officer saving or deleting a stored report: admin changes and deletes every report,
// anybody else only the reports he stored.
struct ReportUser
{
    QString userNo; // CurrentUserNo, the owner YHBH of the reports he inserts
    QString deptNo; // CurrentDeptNo, part of the network numbers

    bool isAdmin() const;
};

// The texts of the name prompt.
struct ReportTexts
{
    QString WJM; // report name
    QString WH;  // document number
    QString BZ;  // remark
};

// A stored report. WJNR is the stored container bytes (see platform/office/reportcontainer.h);
// it is read only by the loads that say so.
struct StoredReport
{
    qint64 id = 0;
    QString XH;   // report number
    QString QYBH; // enterprise number
    ReportTexts texts;
    QString YHBH; // owner: the officer who inserted it
    QString CJSJ; // creation time, "yyyy-MM-dd hh:mm:ss"
    QByteArray WJNR;
};

// The stored document reports (table WSBG) of one edition's database. Every report number
// is drawn inside the transaction that inserts the report, under the unique index on XH,
// by the database's clock, so two stations never share one. Every failure raises: Error
// for a refused change (another officer's report, a report gone) or a day's serials used
// up, DbError when the database refuses; nothing is written then.
class ReportStore
{
public:
    static constexpr int SerialWidth = 3;

    ReportStore(QSqlDatabase db, EditionKind edition);

    // The number series of a new report: "WS", the department (network only), the date
    // "yyyyMMdd". A number is the series and a three-digit daily serial from "001".
    QString numberSeries(const ReportUser &user, const QString &today) const;

    // Inserts a new report of the enterprise, owned by the user, under the next number of
    // his series; returns the stored row (id, XH, texts, owner; WJNR as given).
    StoredReport insert(const QString &QYBH, const ReportTexts &texts, const QByteArray &WJNR, const ReportUser &user);

    // Writes name, document number, remark and document into the report with that id.
    // Number, enterprise and owner stay. Raises Error when no report of the user (any
    // report for admin) has that id.
    void change(qint64 id, const ReportTexts &texts, const QByteArray &WJNR, const ReportUser &user);

    // The report with that number or id, with its WJNR; nullopt when there is none.
    // Every officer reads every report.
    std::optional<StoredReport> loadByNumber(const QString &XH);
    std::optional<StoredReport> loadById(qint64 id);

    // Deletes the report with that id. Raises Error when no report of the user (any report
    // for admin) has it: it is another officer's, or gone.
    void remove(qint64 id, const ReportUser &user);

    // True when the user may change and delete the report with that id. Raises DbError.
    bool mayChange(qint64 id, const ReportUser &user);

private:
    std::optional<StoredReport> load(const QString &column, const QVariant &key);

    QSqlDatabase m_db;
    SqlStatements m_sql;
    EditionKind m_edition;
    Dialect m_dialect;
};

} // namespace bilu
