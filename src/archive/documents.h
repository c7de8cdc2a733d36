#pragma once

#include "platform/db/dialect.h"
#include "platform/db/paging.h"
#include "platform/db/sql.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace bilu {

// The two registers of official documents share one table, SFWGL, told apart by LB.
enum class DocumentDirection { Incoming, Outgoing };

// What differs between the two directions: their words.
struct DirectionWords
{
    QString lb;               // the value of LB: "收文", "发文"
    QString registerCaption;  // "收文登记"
    QString archiveCaption;   // "收文归档-登记"
    QString listCaption;      // "收文管理"
    QString dateLabel;        // "来文日期："
    QString unitLabel;        // "来文单位："
    QString numberLabel;      // "收文编号："
    QString numberField;      // "收文编号", in message 1
    QString numberInUse;      // "收文编号已被使用，请重新输入！"
    QString filterDateLabel;  // "来文日期(起)："
    QString dateTitle;        // grid titles of the first three columns
    QString unitTitle;
    QString numberTitle;
};
const DirectionWords &WordsOf(DocumentDirection direction);
// The direction of a stored LB value; incoming for anything but "发文".
DocumentDirection DirectionOfLb(const QString &lb);

// The registration columns of a document. Dates are QDate values, or null for none.
struct Document
{
    QVariant SFWRQ;
    QString SFWDW, SFWBH, WJZH, WJTH;
    QVariant WJRQ;
    QString GWZL, WJYS, WJFS, WJMJ, JJCD, ZTC, FJMC, BZ;
};

// Where an archived document is filed. A column still null (never archived) is empty.
struct ArchivePlace
{
    std::optional<QString> GDWJJH, GDHH, GDBGQX, GDNF;
};

// A stored row, without its attachment.
struct StoredDocument
{
    qint64 id = 0;
    QString LB;
    Document fields;
    ArchivePlace archive;
    QVariant GDSJ; // null until archived
};

// The list filters, as typed: "全部" and blank texts filter nothing.
struct DocumentFilter
{
    QString unit, reference, kind, secrecy; // SFWDW, WJZH, GWZL, WJMJ, each matched anywhere
    std::optional<QDate> first, last;       // days of SFWRQ
};

// A RowId names a row only as a whole number.
std::optional<qint64> RowKey(const QString &rowId);

// A column's text, or nullopt when it is null.
std::optional<QString> NullableText(const QSqlRecord &row, const QString &column);
// The day of a date column as a QDate, or null.
QVariant StoredDay(const QSqlRecord &row, const QString &column);

// A list filter's text filters when it holds more than blanks and, where the list offers
// "全部", is not "全部".
bool FiltersBy(const QString &text, bool allowAll);

// The register of one officer: every load, change and delete is of his own rows only.
class DocumentStore
{
public:
    DocumentStore(QSqlDatabase db, EditionKind edition, QString owner, QString department = QString());

    // The officer's row with that id (the dialogs' RowId; text that is not a whole number
    // names no row). Raises DbError.
    std::optional<StoredDocument> load(const QString &rowId);

    // Registers a new document of the direction with its attachment (none: no bytes).
    // The register number must be unused in the whole table, by every officer and in both
    // directions: then returns the new id; otherwise nothing is written and the result is
    // empty. The check, the row and its attachment are one transaction that other
    // registrations wait for. Raises DbError, and then nothing is written.
    std::optional<qint64> add(DocumentDirection direction, const Document &document,
                              const std::optional<QByteArray> &attachment);

    // Writes the registration columns and the change time; the attachment only when one
    // is given (none keeps the stored bytes). One transaction. Raises Error when the
    // officer has no row with that id, DbError when a statement fails.
    void change(const QString &rowId, const Document &document, const std::optional<QByteArray> &attachment);

    // Writes the archive place and the archiving time; raises as change does.
    void archive(const QString &rowId, const ArchivePlace &place);

    // Deletes the officer's row; false when he has none with that id. Raises DbError.
    bool remove(const QString &rowId);

    // The stored attachment's bytes (none stored: empty), or nullopt when the officer has
    // no row with that id. Raises DbError.
    std::optional<QByteArray> attachment(const QString &rowId);

    // The officer's documents of one direction for a paged list (never the attachment).
    // Empty when the filter's last day lies before its first.
    std::optional<PagedQuery> listQuery(DocumentDirection direction, const DocumentFilter &filter) const;

    // The columns the lists read.
    static const QString &ListColumns();

private:
    QSqlDatabase m_db;
    SqlStatements m_sql;
    Dialect m_dialect;
    QString m_owner;
    QString m_department;
};

} // namespace bilu
