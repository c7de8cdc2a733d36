#pragma once

#include "platform/db/dialect.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bilu {

// A record category of the template screens: an item of the dictionary "FB BLLB-2020".
struct TemplateCategory
{
    QString code;
    QString name;
};

// One question template of the server's table thmb.
struct QuestionTemplate
{
    QString number; // MBBH
    QString name;   // MBMC
    QString text;   // MBNR
    QString category;
    QString categoryName;
    QString owner; // YHBH; in a shared row the sharing user
    bool valid = true;
    bool isDefault = false; // MRBJ, 默认使用
    bool isPublic = false;
    // Rows of shares in the picker: when the share was made and until when it holds.
    QString sharedAt;
    QString sharedUntil;
};

// What a template list shows.
struct TemplateFilter
{
    QString category; // a category code; empty for every category
    QString name;     // part of the name, as typed; blank for any
    int rowLimit = 30;
};

// The question templates of the server as one user sees and keeps them. A user sees his
// own templates, the administrator's and the public ones of others; only the
// administrator and a template's owner change or delete it. Saves of the maintenance move
// the thmb_ver stamps of the users who see the template (StampCatalogue), so that their
// next logins copy it.
class TemplateTable
{
public:
    TemplateTable(QSqlDatabase db, QString user);

    const QString &user() const { return m_user; }
    bool isAdmin() const;
    bool mayChange(const QString &owner) const;

    // The categories the user sees: his own valid items and the administrator's.
    QList<TemplateCategory> categories() const;

    // The maintenance list by number: the administrator's every template, valid or not;
    // another user's the visible ones. A template whose category is no item of the
    // dictionary is listed nowhere. Raises DbError.
    QList<QuestionTemplate> list(const TemplateFilter &filter) const;

    // What the template picker offers, newest number first; valid templates only.
    enum class PickerScope {
        OwnAndPublic, // 系统、自己、他人公开: own, the administrator's, public ones
        Shared,       // 他人分享: the templates shared with the user (the administrator: every
                      // share) that are in force today
        Any,          // no choice offered: the administrator's every template, another
                      // user's as OwnAndPublic
    };
    QList<QuestionTemplate> pick(const TemplateFilter &filter, PickerScope scope) const;

    // A new template of the user numbered in its category: the category code and a
    // four-digit counter. Returns the number. Raises Error when the category's numbers are
    // used up, DbError when the database refuses (nothing is stored then).
    QString insert(const QuestionTemplate &tmpl) const;
    // Writes an existing template (the owner field may be changed by the administrator
    // only); false when the user may not change it or it no longer exists.
    bool update(const QuestionTemplate &tmpl) const;
    // Deletes a template; false when the user may not or it no longer exists.
    bool remove(const QString &number) const;

    // The record editors' save-as-template: a new valid, private template of the user,
    // marked as his default of the category, holding the lines. No stamp is written.
    QString saveQuestions(const QString &category, const QString &name, const QStringList &lines) const;

    // The text of the user's default template of a category: his own template marked as
    // default, else any of his in the category, else one of the administrator's; nothing
    // when there is none.
    std::optional<QString> defaultText(const QString &category) const;

private:
    QString insertRow(const QuestionTemplate &tmpl, bool stamped) const;
    void stamp(const QString &owner, bool isPublic) const;

    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_user;
};

// One share of a question template (thmb_fxgx).
struct TemplateShare
{
    qlonglong id = 0;
    QString number; // the template's MBBH
    QString name;
    QString text;
    QString categoryName;
    QString sharer;   // yhbh
    QString sharedAt; // fxsj
    QString scope;    // fxfw: "[u1],[u2]"
    QDate from;
    QDate to;
    bool valid = true;
};

struct ShareFilter
{
    QString category;
    QString name;
    std::optional<QDate> sharedFrom; // the day a share was made, from and to
    std::optional<QDate> sharedTo;
    int rowLimit = 100;
};

// The shares a user keeps: his own (the administrator: everybody's). Only the sharing user
// and the administrator change or revoke a share.
class ShareTable
{
public:
    ShareTable(QSqlDatabase db, QString user);

    bool isAdmin() const;
    QList<TemplateShare> list(const ShareFilter &filter) const;
    // A new share of the user; returns its id.
    qlonglong insert(const TemplateShare &share) const;
    // Scope, period and valid flag of an existing share; false when the user may not change
    // it or it no longer exists.
    bool update(const TemplateShare &share) const;
    bool revoke(qlonglong id) const;

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_user;
};

} // namespace bilu
