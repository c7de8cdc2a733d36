#pragma once

#include "platform/db/dialect.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bilu {

// One document template of the server: an export template (dcmb), into which the exports
// write a record, or a submission template (cbmb), which document submission fills.
struct DocumentTemplate
{
    QString number;   // MBBH: department, server date "yyyyMMdd", four-digit counter
    QString name;     // MBMC
    QString fileName; // WJMC: the document's file name, extension included
    QString owner;    // YHBH
    bool valid = true;
    bool isPublic = false;
};

// The document templates of one table as a user sees and keeps them: his own, the
// administrator's and the public ones of others (the administrator: all). Only the
// administrator and a template's owner change or delete it. Documents are stored and
// returned byte for byte; the stamps (dcmb_ver, cbmb_ver) of the users who see a template
// move only when a document was stored (StampCatalogue), so that their next logins copy it.
class DocumentTemplateTable
{
public:
    enum class Kind { Export, Report };

    DocumentTemplateTable(Kind kind, QSqlDatabase db, QString user);

    Kind kind() const { return m_kind; }
    const QString &user() const { return m_user; }
    bool isAdmin() const;
    bool mayChange(const QString &owner) const;

    // By number, at most rowLimit rows; name: part of the name as typed, blank for any.
    QList<DocumentTemplate> list(const QString &name, int rowLimit) const;
    // A new template of the user, numbered in the department's series of the server's
    // day, with its document when one is given. Returns the number. Nothing is stored
    // when any part fails.
    QString insert(const DocumentTemplate &tmpl, const QString &deptNo,
                   const std::optional<QByteArray> &document) const;
    // Name, file name and flags, and the document when one is given; false when the user
    // may not change the template or it no longer exists.
    bool update(const DocumentTemplate &tmpl, const std::optional<QByteArray> &document) const;
    bool remove(const QString &number) const;
    // The stored document; nothing when the template has none or no longer exists.
    std::optional<QByteArray> document(const QString &number) const;

private:
    QString table() const;
    void stamp(const QString &owner, bool isPublic) const;

    Kind m_kind;
    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_user;
};

} // namespace bilu
