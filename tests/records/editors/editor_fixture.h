#pragma once

#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordform.h"

#include "support/officer_session.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace bilu::test {

// An officer's session in which the tests open record editors. Editors left open are
// freed without their close question.
class EditorSession : public OfficerSession
{
public:
    explicit EditorSession(EditionKind edition) : OfficerSession(edition) { EditorRegistry::reset(); }

    ~EditorSession()
    {
        for (const KindDescription *kind : m_kinds) {
            delete EditorRegistry::window(*kind, edition());
        }
        EditorRegistry::reset();
    }

    // Opens the kind's editor as the main window does (no selection) or as a list does.
    RecordEditorWindow *open(const KindDescription &kind = InquiryKind())
    {
        m_kinds << &kind;
        RecordEditorWindow *w = EditorRegistry::open(kind, edition());
        QApplication::processEvents();
        return w;
    }
    RecordEditorWindow *open(const KindDescription &kind, const QString &id, const QString &mode)
    {
        EditorRegistry::select(kind, edition(), id, mode);
        return open(kind);
    }

private:
    QList<const KindDescription *> m_kinds;
};

// Closes an editor by its frame, answering OK to the close question, and frees it.
inline void closeEditor(EditorSession &session, RecordEditorWindow *w)
{
    session.state.messages.answer(IdOk);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of a list's entries, in order.
inline QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// A record kind with an editor, in one edition: what the tests of the engine's shared
// behaviour run over.
struct KindEdition
{
    const KindDescription &(*kindOf)();
    EditionKind edition;

    const KindDescription &kind() const { return kindOf(); }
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

// The kinds with a case and one interviewed person (inquiry, statement-and-defence) and
// the kinds made on site (inspection, survey, hearing), each in both editions.
#define BILU_CASE_KIND_VALUES                                                                                  \
    bilu::test::KindEdition{&bilu::InquiryKind, bilu::EditionKind::Network},                                   \
        bilu::test::KindEdition{&bilu::InquiryKind, bilu::EditionKind::Standalone},                            \
        bilu::test::KindEdition{&bilu::StatementKind, bilu::EditionKind::Network},                             \
        bilu::test::KindEdition{&bilu::StatementKind, bilu::EditionKind::Standalone}
#define BILU_SITE_KIND_VALUES                                                                                  \
    bilu::test::KindEdition{&bilu::InspectionKind, bilu::EditionKind::Network},                                \
        bilu::test::KindEdition{&bilu::InspectionKind, bilu::EditionKind::Standalone},                         \
        bilu::test::KindEdition{&bilu::SurveyKind, bilu::EditionKind::Network},                                \
        bilu::test::KindEdition{&bilu::SurveyKind, bilu::EditionKind::Standalone},                             \
        bilu::test::KindEdition{&bilu::HearingKind, bilu::EditionKind::Network},                               \
        bilu::test::KindEdition{&bilu::HearingKind, bilu::EditionKind::Standalone}

// The inquiry and statement-and-defence editors, in both editions.
#define BILU_EDITOR_KINDS(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(BILU_CASE_KIND_VALUES), bilu::test::kindEditionName)

// Every record kind's editor, in both editions.
#define BILU_ALL_EDITOR_KINDS(Suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(BILU_CASE_KIND_VALUES, BILU_SITE_KIND_VALUES),    \
                             bilu::test::kindEditionName)

#define BILU_BOTH_EDITIONS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Editions, Suite, ::testing::Values(bilu::EditionKind::Network, bilu::EditionKind::Standalone), \
                             [](const auto &info) { return bilu::test::editionName(info).toStdString(); })
