// The registers' rows: numbering per edition, the duplicate refusal, who added a row, and values
// with quotes and LIKE wildcards, on both databases.
#include "parties_fixture.h"

#include "parties/licences.h"
#include "parties/partysearch.h"

#include <QSqlRecord>

using namespace bilu;

namespace {

// Values for the person register's text columns. rowOf gives each column its own name as a suffix,
// so a value landing in the wrong column shows up in the round-trip check.
const QStringList PersonColumns = {"RYLX",      "thdx_xm",   "thdx_cym",  "thdx_xb",   "thdx_nl",   "thdx_xl",
                                   "thdx_mz",   "thdx_zzmm", "thdx_jg",   "thdx_gj",   "thdx_sfzm", "thdx_ZJLB",
                                   "thdx_HYZK", "thdx_JKZK", "thdx_dw",   "thdx_zw",   "thdx_HJDZ", "thdx_jtzz",
                                   "thdx_lxfs", "thdx_YB"};
// The enterprise register's text columns, used the same way. QYMC and JGDM are the two that
// enterprise() overwrites.
const QStringList EnterpriseColumns = {"QYMC",      "JGDM",        "SSHY",     "JJLX",       "AQJB",
                                       "QYDZ",      "QYFR",        "QYFR_ZW",  "QYFR_LXDH",  "ZGRS",
                                       "TSGZRS",    "AQGLJG",      "AQGLJG_RS", "AQGLJG_LXDH", "AQJG_FZR",
                                       "AQJG_FZRDH", "AQJG_FZRGZNX"};

// Every text column holds `text` followed by the column's name; the date as given.
RowValues rowOf(const QStringList &columns, const QString &text, const QString &dateColumn, const QVariant &date)
{
    // With an empty text each column's value is just its name, so RYLX gets "RYLX"; with text "X"
    // it gets "XRYLX". The date column is appended last, and a null QVariant passes through
    // unchanged.
    RowValues values;
    for (const QString &c : columns)
        values.append({c, text + c});
    values.append({dateColumn, date});
    return values;
}

RowValues person(const QString &idNumber, const QString &name = QStringLiteral("张三"))
{
    // Every person row starts from its column names and a fixed thdx_csrq date. Only thdx_sfzm and
    // thdx_xm are replaced, so two persons differ only in those values.
    RowValues values = rowOf(PersonColumns, QString(), QStringLiteral("thdx_csrq"), QDate(1980, 2, 3));
    for (ColumnValue &v : values) {
        if (v.column == QLatin1String("thdx_sfzm"))
            v.value = idNumber;
        if (v.column == QLatin1String("thdx_xm"))
            v.value = name;
    }
    return values;
}

RowValues enterprise(const QString &name, const QString &code)
{
    // The same for enterprises: only QYMC and JGDM differ between rows, and DJRQ is fixed.
    RowValues values = rowOf(EnterpriseColumns, QString(), QStringLiteral("DJRQ"), QDate(2020, 1, 2));
    for (ColumnValue &v : values) {
        if (v.column == QLatin1String("QYMC"))
            v.value = name;
        if (v.column == QLatin1String("JGDM"))
            v.value = code;
    }
    return values;
}

// Each TEST_P below runs once per edition through BILU_PARTIES_BOTH_EDITIONS at the end of the
// namespace.
class RegisterRows : public ::testing::TestWithParam<EditionKind>
{
protected:
    // Members initialise in declaration order, so the session must be declared before the two
    // tables that take session.db().
    test::PartySession session{GetParam()};
    RegisterTable people{PersonTable(), session.db(), GetParam()};
    RegisterTable enterprises{EnterpriseTable(), session.db(), GetParam()};
    // The numbering test expects this user to be stored in YHBH as "admin".
    RegisterUser admin = CurrentRegisterUser();
};

TEST_P(RegisterRows, NumbersFollowTheEditionsSeriesAndAreNeverReused)
{
    // A register number is the edition's series prefix followed by a six-digit count. The prefix
    // for "QY" is the enterprise one.
    const QString personSeries = session.series();
    const QString enterpriseSeries = session.series(QStringLiteral("QY"));
    // The enterprise prefix begins with "QY3201" on the network edition and not on the other one.
    EXPECT_EQ(enterpriseSeries.startsWith(QLatin1String("QY3201")), session.network());
    // add() takes the row and, separately, the key it checks for duplicates. It returns the new
    // number, here the first in the series.
    EXPECT_EQ(people.add(person(QStringLiteral("110101199001011234")), QStringLiteral("110101199001011234"), admin),
              personSeries + QStringLiteral("000001"));
    EXPECT_EQ(people.add(person(QStringLiteral("110101199001015678")), QStringLiteral("110101199001015678"), admin),
              personSeries + QStringLiteral("000002"));

    EXPECT_EQ(enterprises.add(enterprise(QStringLiteral("甲"), QStringLiteral("A1")), QStringLiteral("A1"), admin),
              enterpriseSeries + QStringLiteral("000001"));
    const QString second = enterprises.add(enterprise(QStringLiteral("乙"), QStringLiteral("A2")), QStringLiteral("A2"), admin);
    EXPECT_EQ(second, enterpriseSeries + QStringLiteral("000002"));
    // Deleting the newest frees no number: its licences never pass to another enterprise.
    enterprises.remove(second);
    EXPECT_EQ(enterprises.add(enterprise(QStringLiteral("丙"), QStringLiteral("A3")), QStringLiteral("A3"), admin),
              enterpriseSeries + QStringLiteral("000003"));
    // The added row records the adding user in YHBH.
    EXPECT_EQ(session.value(QStringLiteral("SELECT YHBH FROM QYXX WHERE QYMC = ?"), {QStringLiteral("丙")}),
              QStringLiteral("admin"));
}

TEST_P(RegisterRows, ADuplicateIsRefusedAndWritesNothing)
{
    // ASSERT, because the refusals below only mean something once the first person is in.
    ASSERT_FALSE(people.add(person(QStringLiteral("11010119900101123X")), QStringLiteral("11010119900101123X"), admin).isEmpty());
    // Letter case does not make another person.
    EXPECT_TRUE(people.add(person(QStringLiteral("11010119900101123x"), QStringLiteral("李四")),
                           QStringLiteral("11010119900101123x"), admin)
                    .isEmpty());
    // The refused second add left no row behind.
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1);

    // An empty credit code counts as a code: the second enterprise without one is refused.
    struct Case { const char *code; bool added; };
    // Traced: the first blank code is added and the second blank is refused as a duplicate of it.
    // The real code is then added once and refused once, so two rows remain.
    const Case cases[] = {{"", true}, {"", false}, {"91320100MA1XYZ", true}, {"91320100MA1XYZ", false}};
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(!enterprises.add(enterprise(QStringLiteral("企业"), code), code, admin).isEmpty(), c.added) << c.code;
    }
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM QYXX")), 2);
}

// The registers are shared: any officer changes or deletes a row another one added, and
// adds, changes and deletes its licences; the row keeps who added it.
TEST_P(RegisterRows, AnyOfficerChangesAnyRowAndItsLicences)
{
    // Rows are added as u1 and every later call runs as u2, so each change below comes from an
    // officer who did not add the row.
    session.logInAs(QStringLiteral("u1"));
    const RegisterUser owner = CurrentRegisterUser();
    const QString number = people.add(person(QStringLiteral("1")), QStringLiteral("1"), owner);
    const QString firm = enterprises.add(enterprise(QStringLiteral("甲"), QStringLiteral("A1")), QStringLiteral("A1"), owner);
    session.logInAs(QStringLiteral("u2"));
    LicenceTable licences(session.db());

    // append() returns the new licence's id. change() and remove() take that id together with the
    // enterprise number.
    const qlonglong licence = licences.append(firm);
    EXPECT_NO_THROW(licences.change(licence, firm, {{QStringLiteral("ZZMC"), QStringLiteral("许可证")}}));
    EXPECT_EQ(session.value(QStringLiteral("SELECT ZZMC FROM QYXX_ZZXX")), QStringLiteral("许可证"));
    EXPECT_NO_THROW(licences.remove(licence, firm));
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM QYXX_ZZXX")), 0);
    // Licences of an enterprise that is not in the register are refused.
    EXPECT_THROW(licences.append(QStringLiteral("NOSUCH")), Error);
    // The refused append wrote no row.
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM QYXX_ZZXX")), 0);

    // change() replaces the row's values by number. Here only thdx_xm differs.
    EXPECT_NO_THROW(people.change(number, person(QStringLiteral("1"), QStringLiteral("赵六"))));
    EXPECT_EQ(session.value(QStringLiteral("SELECT thdx_xm FROM RYXX")), QStringLiteral("赵六"));
    // YHBH still names u1 after u2's change.
    EXPECT_EQ(session.value(QStringLiteral("SELECT YHBH FROM RYXX")), QStringLiteral("u1"));
    // GXSJ is written by the change and compared with one exact time, which holds only while the
    // session's clock returns that time.
    EXPECT_EQ(fieldText(*selectRow(session.db(), QStringLiteral("SELECT GXSJ FROM RYXX")), QStringLiteral("GXSJ")),
              QStringLiteral("2024-05-06 09:30:15"));
    // A number that names no row is a failure, not a save.
    EXPECT_THROW(people.change(QStringLiteral("NOSUCH"), person(QStringLiteral("1"))), Error);
    // An empty number is refused like an unknown one.
    EXPECT_THROW(people.change(QString(), person(QStringLiteral("1"))), Error);
    EXPECT_THROW(people.remove(QStringLiteral("NOSUCH")), Error);
    EXPECT_NO_THROW(people.remove(number));
    // The enterprise whose licence was removed earlier is deleted too, leaving both registers
    // empty.
    EXPECT_NO_THROW(enterprises.remove(firm));
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM QYXX")), 0);
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 0);
}

TEST_P(RegisterRows, QuotesAndWildcardsRoundTripAndMatchLiterally)
{
    // One value holding an apostrophe, both LIKE wildcards and a backslash. Each text column of
    // the first row gets it followed by the column name.
    const QString odd = QStringLiteral("O'Neil%_\\");
    RowValues values = rowOf(PersonColumns, odd, QStringLiteral("thdx_csrq"), QVariant());
    // The duplicate key is the thdx_sfzm value the row really holds: odd plus the column name.
    const QString number = people.add(values, odd + QStringLiteral("thdx_sfzm"), admin);
    ASSERT_FALSE(number.isEmpty());
    // A second person whose thdx_xm also contains the apostrophe text and "1000", used by the
    // search cases below.
    people.add(person(QStringLiteral("plain"), QStringLiteral("O'Neil 1000")), QStringLiteral("plain"), admin);
    const auto row = selectRow(session.db(), QStringLiteral("SELECT * FROM RYXX WHERE RYBH = ?"), {number});
    ASSERT_TRUE(row);
    for (const QString &c : PersonColumns)
        EXPECT_EQ(fieldText(*row, c), odd + c) << c.toStdString();
    EXPECT_TRUE(row->value(QStringLiteral("thdx_csrq")).isNull()); // an empty date stays empty

    // Enterprises get the same pair of QYMC values, so each name case expects the same count on
    // both registers.
    enterprises.add(rowOf(EnterpriseColumns, odd, QStringLiteral("DJRQ"), QVariant()), odd + QStringLiteral("JGDM"), admin);
    enterprises.add(enterprise(QStringLiteral("O'Neil 1000QYMC"), QStringLiteral("X")), QStringLiteral("X"), admin);

    const Dialect dialect = session.editionObject().dialect();
    // Runs a built query with its bound values and lists the given column of every row found.
    const auto names = [&](const BoundSql &query, const QString &column) {
        QStringList found;
        for (const QSqlRecord &r : selectRows(session.db(), query.sql, query.values))
            found << fieldText(r, column);
        return found;
    };
    struct Case { const char *what; QString typed; int persons; };
    // Traced: "%" and "%_" occur only in the odd row, so a literal match finds 1 where a wildcard
    // would find 2. "0_" occurs in neither row, but as a wildcard it would match the "00" of
    // "1000". " O'Neil" fails because neither value has a blank before the O.
    const Case cases[] = {
        {"every input blank: no condition", QStringLiteral("  "), 2},
        {"a percent sign matches itself", QStringLiteral("%"), 1},
        {"an underscore matches itself", QStringLiteral("%_"), 1},
        {"an underscore is no wildcard", QStringLiteral("0_"), 0},
        {"an apostrophe", QStringLiteral("O'Neil"), 2},
        {"blanks typed around a term stay in it", QStringLiteral(" O'Neil"), 0},
    };
    for (const Case &c : cases) {
        PersonCriteria p;
        p.name = c.typed;
        EXPECT_EQ(names(PersonSearchSql(dialect, p), QStringLiteral("thdx_xm")).size(), c.persons) << c.what;
        EnterpriseCriteria e;
        e.name = c.typed;
        EXPECT_EQ(names(EnterpriseSearchSql(dialect, e), QStringLiteral("QYMC")).size(), c.persons) << c.what;
    }
    // Newest first, at most the row count; "全部" and blank lists add no condition.
    EnterpriseCriteria all;
    // "全部" and an empty level add no condition, so only the limit of one decides the result. It
    // keeps the enterprise added last.
    all.industry = QStringLiteral("全部");
    all.level = QString();
    all.rowLimit = 1;
    EXPECT_EQ(names(EnterpriseSearchSql(dialect, all), QStringLiteral("QYMC")), QStringList{QStringLiteral("O'Neil 1000QYMC")});
    PersonCriteria typed;
    // Despite the blanks around it, this term finds the odd row, whose RYLX value has no blanks.
    // The backslash and underscore match only that row's literal "_\", not the other row's plain
    // "RYLX".
    typed.type = QStringLiteral(" _\\RYLX ");
    EXPECT_EQ(names(PersonSearchSql(dialect, typed), QStringLiteral("thdx_xm")), QStringList{odd + QStringLiteral("thdx_xm")});
}

// Instantiates every TEST_P above for both editions.
BILU_PARTIES_BOTH_EDITIONS(RegisterRows);

} // namespace
