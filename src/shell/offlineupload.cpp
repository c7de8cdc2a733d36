/*
 * Copies the logged-in user's locally stored inquiry records to the server database.
 * UploadOfflineRecords selects the unmarked local BLXX rows in id order. For each one it opens a
 * local transaction, sets SCBJ, calls UploadOneRecord, and commits that mark only after the call
 * returned. UploadOneRecord builds one parameterised INSERT from the local row, trimming text,
 * dropping line breaks and reformatting moments, then draws a server number inside a server
 * transaction and draws again while a failure proves to be a number clash. A record that fails is
 * counted and shown with message 26, and the loop goes on.
 */
#include "shell/offlineupload.h"

#include "core/dateformats.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/session.h"
#include "services/showmsg.h"

#include "platform/db/dialect.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QDateTime>

namespace bilu {
namespace {

// Draws of a new number before an upload gives up; each extra draw means another
// workstation took the number meanwhile.
constexpr int MaxDraws = 20;
// Digits of the daily serial that NextSerialNumber appends to the prefix.
constexpr int SerialWidth = 4;

// Written into bllb of every uploaded row, next to thcs, which is always 1.
const QString Category = QStringLiteral("调查询问笔录");

// Columns copied as trimmed text, in the server statement's order.
const QStringList &textColumns()
{
    static const QStringList columns = {
        QStringLiteral("ajmc"),      QStringLiteral("blmc"),      QStringLiteral("rylx"),      QStringLiteral("thdd"),
        QStringLiteral("thr"),       QStringLiteral("thr1"),      QStringLiteral("thr1_zjhm"), QStringLiteral("thr1_dw"),
        QStringLiteral("thr1_zw"),   QStringLiteral("thr_zjhm"),  QStringLiteral("thr_dw"),    QStringLiteral("thr_zw"),
        QStringLiteral("jlr"),       QStringLiteral("jlr_zjhm"),  QStringLiteral("jlr_dw"),    QStringLiteral("jlr_zw"),
        QStringLiteral("qtcyry"),    QStringLiteral("thdx_xm"),   QStringLiteral("thdx_cym"),  QStringLiteral("thdx_xb"),
        QStringLiteral("thdx_xl"),   QStringLiteral("thdx_nl"),   QStringLiteral("thdx_mz"),   QStringLiteral("thdx_zzmm"),
        QStringLiteral("thdx_jg"),   QStringLiteral("thdx_gj"),   QStringLiteral("thdx_sfzm"), QStringLiteral("thdx_hyzk"),
        QStringLiteral("thdx_jkzk"), QStringLiteral("thdx_zjlx"), QStringLiteral("thdx_yb"),   QStringLiteral("sfjm"),
    };
    return columns;
}

// Multi-line values that arrive on one line.
const QStringList &singleLineColumns()
{
    static const QStringList columns = {QStringLiteral("thdx_dw"), QStringLiteral("thdx_zw"), QStringLiteral("thdx_jtzz"),
                                        QStringLiteral("thdx_hjdz"), QStringLiteral("thdx_lxfs")};
    return columns;
}

// A stored moment in the given form; NULL or empty text stays NULL.
QVariant moment(const QSqlRecord &row, const QString &column, const QString &format)
{
    // A NULL column gives a NULL parameter, so the server column stays NULL rather than holding
    // empty text.
    const QVariant value = row.value(column);
    if (value.isNull())
        return QVariant();
    QDateTime at = value.toDateTime();
    // Text the driver could not convert is tried against three forms, from longest to shortest;
    // text holding only a day matches the last one and gets midnight as its time. Text matching
    // none aborts the whole record with an Error naming its blbh, the column and the text.
    if (!at.isValid()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        for (const char *f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
            at = QDateTime::fromString(text, QString::fromLatin1(f));
            if (at.isValid())
                break;
        }
        if (!at.isValid())
            throw Error(QStringLiteral("笔录%1的%2“%3”不是有效的时间").arg(fieldText(row, QStringLiteral("blbh")).trimmed(),
                                                                     column, text));
    }
    // Every accepted moment is sent as text in the caller's form: DateTimeFormat for the three
    // talk times and DateFormat for the birth date.
    return at.toString(format);
}

// Strips only trailing whitespace and keeps leading indentation, so "  text \n" becomes "  text".
QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QString UploadOneRecord(const QSqlRecord &local)
{
    const SessionState &s = Session();
    const Edition server = Edition::network();
    const QSqlDatabase db = server.connection();
    const Dialect dialect = server.dialect();

    QStringList columns{QStringLiteral("bllb"), QStringLiteral("thcs")};
    QVariantList values{Category, QStringLiteral("1")};
    for (const QString &c : textColumns()) {
        columns << c;
        values << fieldText(local, c).trimmed();
    }
    for (const QString &c : singleLineColumns()) {
        columns << c;
        // Only CR LF pairs are removed; a lone line feed or carriage return stays.
        values << fieldText(local, c).trimmed().remove(QStringLiteral("\r\n"));
    }
    const QString minutes = DateTimeFormat;
    columns << QStringLiteral("thkssj") << QStringLiteral("thjssj") << QStringLiteral("cjsj") << QStringLiteral("thdx_csrq");
    values << moment(local, QStringLiteral("thkssj"), minutes) << moment(local, QStringLiteral("thjssj"), minutes)
           << moment(local, QStringLiteral("cjsj"), minutes) << moment(local, QStringLiteral("thdx_csrq"), DateFormat);
    columns << QStringLiteral("YHBH") << QStringLiteral("bmbh") << QStringLiteral("THNR");
    // Owner and department come from the session, not from the local row; the content keeps its
    // leading blanks and inner line breaks.
    values << s.CurrentUserNo << s.CurrentDeptNo << withoutTrailingBlanks(fieldText(local, QStringLiteral("thnr")));
    // One placeholder for blbh plus one per column: with N columns the VALUES list holds N+1
    // question marks, matching the number prepended at execSql.
    const QString insert = QStringLiteral("INSERT INTO BLXX (blbh, %1) VALUES (?%2)")
                               .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()));

    // Each draw runs in its own server transaction, and the prefix uses the server's date, so
    // every workstation draws from one daily series.
    for (int draw = 1;; ++draw) {
        QString number;
        try {
            Transaction tx(db);
            const QString prefix = QStringLiteral("L") + s.CurrentDeptNo + DatabaseToday(db, dialect);
            number = NextSerialNumber(db, dialect, QStringLiteral("BLXX"), QStringLiteral("BLBH"), prefix, SerialWidth);
            execSql(db, insert, QVariantList{number} + values);
            tx.commit();
            return number;
        } catch (const DbError &) {
            // Another workstation took the number meanwhile: draw again. Any other
            // refusal is the record's own.
            const bool taken = !number.isEmpty() &&
                               selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BLXX WHERE BLBH = ?"), {number}).toInt() > 0;
            // An empty number means the failure came before a number was drawn, so it is rethrown
            // at once; after the twentieth clash the last DbError is rethrown too.
            if (!taken || draw >= MaxDraws)
                throw;
        }
    }
}

UploadSummary UploadOfflineRecords(const ProgressText &progress)
{
    UploadSummary summary;
    // Progress is optional; an empty callback is skipped.
    const auto tell = [&progress](const QString &text) {
        if (progress)
            progress(text);
    };
    try {
        const QSqlDatabase local = GetLocalConnection();
        const QList<QSqlRecord> rows = selectRows(
            local, QStringLiteral("SELECT * FROM BLXX WHERE YHBH = ? AND SCBJ = 0 ORDER BY id"), {Session().CurrentUserNo});
        for (const QSqlRecord &row : rows) {
            tell(QStringLiteral("数据上传中..."));
            try {
                // The mark is written first and kept only when the server committed the
                // record, so a failed upload stays unmarked and one on the server is not
                // offered again.
                Transaction mark(local);
                execSql(local, QStringLiteral("UPDATE BLXX SET SCBJ = 1 WHERE id = ?"), {row.value(QStringLiteral("id"))});
                UploadOneRecord(row);
                mark.commit();
                ++summary.uploaded;
            } catch (const Error &e) {
                ++summary.failed;
                // A failed record is counted and reported, and the loop continues with the next
                // row.
                ShowMsg(26, e.message());
            }
        }
        // The closing text appears only when there was something to upload.
        if (!rows.isEmpty())
            tell(QStringLiteral("数据上传完毕..."));
    } catch (const Error &e) {
        // Reached when the local connection or the selection fails; the summary then stays at
        // zero.
        ShowMsg(26, e.message());
    }
    return summary;
}

} // namespace bilu
