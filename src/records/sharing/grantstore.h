#pragma once

#include "platform/db/dialect.h"
#include "widgets/recordtable.h"

#include <QDate>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

namespace bilu {

// What an officer grants on one of his inquiry records, kept as rows that are never
// deleted: a share lets named colleagues see it for a period (blxx_fxgx), a handover lets
// one of the named colleagues receive it as his own record (blxx_yj). One description
// per grant; the stores, lists, dialogs and pickers are written once for both.
struct GrantKind
{
    QString table;        // blxx_fxgx, blxx_yj
    QString scopeColumn;  // who is named: "[u1],[u2]"
    QString timeColumn;   // when the grant was made
    bool hasValidity = false;     // yxkssj and yxjssj: the days the grant is valid
    bool receivable = false;      // the named users receive it; once received it is final
    bool recipientsSee = false;   // the list shows a user the grants that name him too
    bool adminPicksAny = false;   // admin grants any record; everyone else only his own

    // The screens and their texts.
    QString listScreen;           // TfrmBLXX_FX, TfrmBLXX_YJ
    QString listCaption;
    QString listObjectName;       // frmBLXX_FX, ...
    QSize listSize;
    QString dialogCaption;
    QString dialogObjectName;
    QSize dialogSize;
    QString pickerObjectName;
    QSize pickerSize;
    QString categoryLabel;        // "类型：", "笔录类别："
    QString timeLabel;            // "分享时间：", "移交时间："
    QString scopeLabel;           // "分享范围：", "接 收 人："
    QString scopeEditName;        // edtFXFW, edtYJFW
    QString cancelCaption;        // "取消分享(&C)", "取消移交(&C)"
    QString invertedRange;        // the refusal of a time range that ends before it starts
    QList<TableColumn> listColumns;
    QList<TableColumn> pickerColumns;
};

const GrantKind &ShareGrant();
const GrantKind &HandoverGrant();

// True when the scope "[u1],[u2]" names the user: his number stands in brackets.
bool ScopeNamesUser(const QString &scope, const QString &userNo);

// The list's filters. The category is its text ("全部" or empty: every category).
struct GrantFilter
{
    QString category;
    QString name;                 // part of the record name, matched literally
    std::optional<QDate> from;    // the first day of the grant time
    std::optional<QDate> to;      // the last day
    int rowLimit = 100;
};

// A grant as the dialog saves it: a new one without id.
struct GrantDraft
{
    QString id;
    QString recordNo;
    QString scope;
    QDate validFrom;
    QDate validTo;
    bool valid = true;
};

// The grants of one kind as one user works with them on the server. The administrator
// ("admin") sees every grant and may change any; everyone else sees his own (and, for a
// handover, those naming him) and changes only his own. Every value is bound. Each call
// raises DbError when the database fails.
class GrantStore
{
public:
    GrantStore(const GrantKind &kind, QSqlDatabase db, Dialect dialect, QString userNo);

    bool isAdmin() const;
    // The categories of the user's record category list ("FB BLLB-2020").
    QStringList categories() const;

    // The grants the user sees, with the record's BLMC, thlx, THNR and BLLB and "active"
    // ("是" or "否"), highest record number first. The caller refuses an inverted range.
    QList<QSqlRecord> search(const GrantFilter &filter) const;
    // The records the user may grant, highest number first (no date filter).
    QList<QSqlRecord> records(const GrantFilter &filter) const;

    enum class Outcome {
        Done,
        NotOwner, // not the user's grant (nor is he admin), or gone
        Received, // a received handover is final
        Cancelled,     // receive: the handover is no longer valid
        NotRecipient,  // receive: the user is not named
        OwnerChanged,  // receive: the record is no longer the sender's
    };
    // A new grant (no id) or the change of one: scope, validity and flag.
    Outcome save(const GrantDraft &draft);
    // Sets the grant's flag to 0.
    Outcome cancel(const QString &id);
    // The user receives the handover: in one transaction the handover is read again and,
    // while it is unreceived, valid, names him and its record is still the sender's,
    // marked received and the record given to him; otherwise nothing changes.
    Outcome receive(const QString &id);

private:
    // An update of the grant under the owner rule; a received handover is refused.
    Outcome changeOwned(const QString &id, const QString &assignments, const QVariantList &values);

    const GrantKind &m_kind;
    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_user;
};

} // namespace bilu
