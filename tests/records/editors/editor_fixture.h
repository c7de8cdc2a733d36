#pragma once

#include "records/editors/editorregistry.h"
#include "records/editors/kindspec.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordform.h"

#include "app/datasetup.h"
#include "core/clock.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/installation.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace bilu::test {

// A logged-in officer of either edition for one test: a set-up data root (the user
// folder "local" with its lists), the edition's database (the suite's MariaDB or the
// local SQLite file), a fixed clock and scripted message boxes. Editors left open are
// freed without their close question.
class EditorSession
{
public:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15)); }

    explicit EditorSession(EditionKind edition) : m_edition(edition)
    {
        EditorRegistry::reset();
        setClock([] { return now(); });
        QString error;
        const bool prepared = PrepareDataRoot(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        SessionState &s = Session();
        s.CurrentUserNo = QStringLiteral("admin");
        s.UserFolder = QStringLiteral("local");
        s.UnitInfo.AskAddress = QStringLiteral("XX市应急管理局询问室");
        s.UnitInfo.AdminNo = QStringLiteral("320100");
        ApplyDefaults(s.UserParams);
        if (edition == EditionKind::Network) {
            m_server = std::make_unique<TestDatabase>();
            UseServer(*m_server);
            s.LoginType = QStringLiteral("1");
            s.CurrentDeptNo = QStringLiteral("3201");
        } else {
            s.LoginType = QStringLiteral("0");
            s.CurrentDeptNo = StandaloneDepartmentNo();
        }
        EXPECT_TRUE(db().isOpen());
    }

    ~EditorSession()
    {
        for (const KindSpec *kind : m_kinds) {
            delete EditorRegistry::window(*kind, m_edition);
        }
        EditorRegistry::reset();
        CloseConnections();
        setClock({});
    }

    EditionKind edition() const { return m_edition; }
    QSqlDatabase db() const { return Edition(m_edition).connection(); }

    // Opens the kind's editor as the main window does (no selection) or as a list does.
    RecordEditorWindow *open(const KindSpec &kind = InquiryKind())
    {
        m_kinds << &kind;
        RecordEditorWindow *w = EditorRegistry::open(kind, m_edition);
        QApplication::processEvents();
        return w;
    }
    RecordEditorWindow *open(const KindSpec &kind, const QString &id, const QString &mode)
    {
        EditorRegistry::select(kind, m_edition, id, mode);
        return open(kind);
    }

    CleanState state;

private:
    EditionKind m_edition;
    std::unique_ptr<TestDatabase> m_server;
    QList<const KindSpec *> m_kinds;
};

inline QString editionName(EditionKind edition)
{
    return edition == EditionKind::Network ? QStringLiteral("Network") : QStringLiteral("Standalone");
}

inline QString editionName(const ::testing::TestParamInfo<EditionKind> &info)
{
    return editionName(info.param);
}

// A record kind with an editor, in one edition: what the tests of the engine's shared
// behaviour run over.
struct KindEdition
{
    const KindSpec &(*kindOf)();
    EditionKind edition;

    const KindSpec &kind() const { return kindOf(); }
    bool network() const { return edition == EditionKind::Network; }
    QString table() const { return kind().table; }
    // The record number series of the test's department and the database's day.
    QString series() const
    {
        const QString dept = network() ? QStringLiteral("3201") : StandaloneDepartmentNo();
        return kind().numberPrefix[edition] + dept + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    }
    QString serial(int n) const { return QString::number(n).rightJustified(kind().serialWidth[edition], u'0'); }
};

inline std::string kindEditionName(const ::testing::TestParamInfo<KindEdition> &info)
{
    return (info.param.kind().key + u'_' + editionName(info.param.edition)).toStdString();
}

} // namespace bilu::test

// Every kind that has an editor, in both editions.
#define BILU_EDITOR_KINDS(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                                  \
        Kinds, Suite,                                                                                          \
        ::testing::Values(bilu::test::KindEdition{&bilu::InquiryKind, bilu::EditionKind::Network},              \
                          bilu::test::KindEdition{&bilu::InquiryKind, bilu::EditionKind::Standalone},           \
                          bilu::test::KindEdition{&bilu::StatementKind, bilu::EditionKind::Network},            \
                          bilu::test::KindEdition{&bilu::StatementKind, bilu::EditionKind::Standalone}),        \
        bilu::test::kindEditionName)

#define BILU_BOTH_EDITIONS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Editions, Suite, ::testing::Values(bilu::EditionKind::Network, bilu::EditionKind::Standalone), \
                             [](const auto &info) { return bilu::test::editionName(info).toStdString(); })
