#pragma once

#include "records/editors/editor_fixture.h"

#include "records/lists/listexports.h"
#include "records/lists/recordlistwindow.h"

#include "platform/db/sql.h"
#include "widgets/pagingbar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

namespace bilu::test {

// One stored record, as a list shows it.
struct Row
{
    Row(QString name_, QString person_ = QStringLiteral("王某"), QString starts_ = {}, QString ends_ = {},
        QString owner_ = QStringLiteral("admin"))
        : name(std::move(name_)), person(std::move(person_)), starts(std::move(starts_)), ends(std::move(ends_)),
          owner(std::move(owner_))
    {
    }
    Row &unnumbered()
    {
        numbered = false;
        return *this;
    }

    QString name;   // BLMC
    QString person; // THDX_XM
    QString starts; // THKSSJ, "yyyy-MM-dd hh:mm:ss"; empty: none
    QString ends;   // THJSSJ
    QString owner;
    bool numbered = true; // false: an empty BLBH (made from the name otherwise)
};

// A logged-in officer with the record list of a kind open (EditorSession: the edition's
// database, a fixed clock, scripted messages). The list is freed with the session.
class ListSession : public EditorSession
{
public:
    explicit ListSession(const KindDescription &kind, EditionKind edition) : EditorSession(edition), m_kind(kind)
    {
        SetExportPauses(false);
    }
    ~ListSession()
    {
        delete m_list.data();
        SetExportPauses(true);
    }

    const KindDescription &kind() const { return m_kind; }

    // The person goes where the kind's table has one (THDX_XM).
    void add(const Row &row) const
    {
        const bool person = db().record(m_kind.table).contains(QStringLiteral("THDX_XM"));
        execSql(db(),
                QStringLiteral("INSERT INTO %1 (BLBH, BLMC, THKSSJ, THJSSJ, YHBH, THNR%2) VALUES (?, ?, ?, ?, ?, ?%3)")
                    .arg(m_kind.table, person ? QStringLiteral(", THDX_XM") : QString(),
                         person ? QStringLiteral(", ?") : QString()),
                QVariantList{row.numbered ? QStringLiteral("N") + row.name : QString(), row.name,
                             row.starts.isEmpty() ? QVariant() : QVariant(row.starts),
                             row.ends.isEmpty() ? QVariant() : QVariant(row.ends), row.owner,
                             QStringLiteral("问：你好？\r\n答：好。")}
                    + (person ? QVariantList{row.person} : QVariantList{}));
    }
    // Records named prefix01 .. prefixNN, oldest first.
    void addNumbered(int n, const QString &prefix = QStringLiteral("记录")) const
    {
        for (int i = 1; i <= n; ++i)
            add({prefix + QString::number(i).rightJustified(2, u'0')});
    }
    QString idOf(const QString &name) const
    {
        return selectValue(db(), QStringLiteral("SELECT id FROM %1 WHERE BLMC = ?").arg(m_kind.table), {name}).toString();
    }

    RecordListWindow *open()
    {
        m_list = new RecordListWindow(m_kind, edition());
        m_list->resize(1200, 700);
        m_list->show();
        return m_list;
    }
    RecordListWindow *list() const { return m_list; }

    // What the list shows: "page/pages/count" and the names of the page's rows.
    QString footer() const
    {
        const PagingBar *bar = m_list->Panel6;
        return bar->lblcurpage->text() + u'/' + bar->lblpages->text() + u'/' + bar->lblcnt->text();
    }
    // BLMC, or the first filter's column where the grid has no BLMC (the hearing's AJMC).
    QStringList names() const
    {
        QString column = QStringLiteral("BLMC");
        bool shown = false;
        for (const TableColumn &c : m_kind.list.columns)
            shown = shown || c.field.compare(column, Qt::CaseInsensitive) == 0;
        if (!shown)
            column = m_kind.list.filters.first().column;
        QStringList out;
        for (int r = 0; r < m_list->rows()->rowCount(); ++r)
            out << m_list->rows()->text(r, column);
        return out;
    }
    QString buttons() const
    {
        QString s;
        const PagingBar *bar = m_list->Panel6;
        for (const QPushButton *b : {bar->FlatButton1, bar->FlatButton2, bar->FlatButton3, bar->FlatButton4})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    void click(const char *button) const { m_list->button(QLatin1String(button))->click(); }
    // A click on a row of the grid, as the mouse makes it current first.
    void clickRow(int row) const
    {
        const QModelIndex index = m_list->rows()->index(row, 0);
        m_list->DBGrid->setCurrentIndex(index);
        emit m_list->DBGrid->clicked(index);
    }
    void search() const { m_list->btnSearch->click(); }

private:
    const KindDescription &m_kind;
    QPointer<RecordListWindow> m_list;
};

// The kinds made on site (inspection, survey, hearing).
inline bool isSiteKind(const KindDescription &kind)
{
    return &kind == &InspectionKind() || &kind == &SurveyKind() || &kind == &HearingKind();
}

inline bool isNetworkInquiry(const KindEdition &k)
{
    return k.network() && &k.kind() == &InquiryKind();
}

} // namespace bilu::test

// The kinds made on site (inspection, survey, hearing), in both editions.
#define BILU_SITE_KINDS(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(BILU_SITE_KIND_VALUES), bilu::test::kindEditionName)

// Every kind that has a record list, in both editions.
#define BILU_LIST_KINDS(Suite) BILU_ALL_EDITOR_KINDS(Suite)
