// Code/name drop-down lists filled from a real SQLite query.
#include "support/sqlite_file.h"
#include "widgets/combohelpers.h"

#include <QComboBox>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Each test gets its own SQLite file with a zdxx table of three codes. The third name has blanks
// around it for the trimming checks.
class ComboHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sqlite.exec(QStringLiteral("CREATE TABLE zdxx (lbbh TEXT, lbmc TEXT)"));
        sqlite.exec(QStringLiteral("INSERT INTO zdxx VALUES ('01', '现场检查'), ('02', '询问调查'), ('03', ' 听证 ')"));
    }

    // where is pasted into the SQL text. Rows come ordered by code, so combo indexes 0, 1, 2 hold
    // codes 01, 02, 03.
    QSqlQuery select(const QString &where = QString()) const
    {
        QSqlQuery q(sqlite.db());
        q.exec(QStringLiteral("SELECT lbbh, lbmc FROM zdxx %1 ORDER BY lbbh").arg(where));
        return q;
    }

    QStringList texts(const QComboBox &combo) const
    {
        QStringList result;
        for (int i = 0; i < combo.count(); ++i)
            result << combo.itemText(i);
        return result;
    }

    test::SqliteFile sqlite;
};

TEST_F(ComboHelpers, FillShowsNamesCarriesCodesAndSelectsTheFirst)
{
    QComboBox combo;
    // This leftover entry is gone after filling, which shows the fill clears the combo first.
    combo.addItem(QStringLiteral("旧的"));
    QSqlQuery q = select();
    FillComboFromDataSet(&combo, q, QStringLiteral("lbbh"), QStringLiteral("lbmc"));

    // Names are shown as stored, blanks included.
    EXPECT_EQ(texts(combo), (QStringList{QStringLiteral("现场检查"), QStringLiteral("询问调查"), QStringLiteral(" 听证 ")}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(ComboCodeAt(&combo, 1), QStringLiteral("02"));
    // Filling walks the query to its end, which is why the second fill uses a new query.
    EXPECT_EQ(q.at(), QSql::AfterLastRow);

    QSqlQuery again = select();
    // 全部 goes first and carries no code, moving every code one index down: code 03 is now at index
    // 3.
    FillComboWithAll(&combo, again, QStringLiteral("lbbh"), QStringLiteral("lbmc"));
    EXPECT_EQ(texts(combo).first(), QStringLiteral("全部"));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(ComboCodeAt(&combo, 0), QString());
    EXPECT_EQ(ComboCodeAt(&combo, 3), QStringLiteral("03"));
}

// With no rows, a plain combo is left with no item and index -1. With the all entry, it holds only
// that, selected.
TEST_F(ComboHelpers, EmptyQueryLeavesNothingOrOnlyAll)
{
    QComboBox plain;
    QSqlQuery q = select(QStringLiteral("WHERE lbbh = 'none'"));
    FillComboFromDataSet(&plain, q, QStringLiteral("lbbh"), QStringLiteral("lbmc"));
    EXPECT_EQ(plain.count(), 0);
    EXPECT_EQ(plain.currentIndex(), -1);

    QComboBox withAll;
    QSqlQuery q2 = select(QStringLiteral("WHERE lbbh = 'none'"));
    FillComboWithAll(&withAll, q2, QStringLiteral("lbbh"), QStringLiteral("lbmc"));
    EXPECT_EQ(texts(withAll), QStringList{QStringLiteral("全部")});
    EXPECT_EQ(withAll.currentIndex(), 0);
}

TEST_F(ComboHelpers, LookUpsCompareTrimmedTextsAndKeepTheSelectionWithoutAMatch)
{
    QComboBox combo;
    QSqlQuery q = select();
    FillComboFromDataSet(&combo, q, QStringLiteral("lbbh"), QStringLiteral("lbmc"));

    // A function pointer lets one table drive both lookups. Each case starts from the selection
    // the previous case left.
    struct Case { const char *what; void (*select)(QComboBox *, const QString &); QString key; int expected; };
    // For example, " 02 " trims to 02 and selects index 1, "09" matches nothing so index 1 stays,
    // and "现场" is only part of a name so it does not match.
    const Case cases[] = {
        {"code with blanks", SelectComboByCode, QStringLiteral(" 02 "), 1},
        {"unknown code keeps", SelectComboByCode, QStringLiteral("09"), 1},
        {"text of a padded entry", SelectComboByText, QStringLiteral("听证"), 2},
        {"unknown text keeps", SelectComboByText, QStringLiteral("勘验"), 2},
        {"text is case-sensitive and exact", SelectComboByText, QStringLiteral("现场"), 2},
        {"code back to the first", SelectComboByCode, QStringLiteral("01"), 0},
    };
    for (const Case &c : cases) {
        c.select(&combo, c.key);
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.what;
    }

    // The index comes back as a string, with the key and the entries trimmed before comparing. No
    // match gives an empty string.
    EXPECT_EQ(ComboIndexOfText(&combo, QStringLiteral(" 听证")), QStringLiteral("2"));
    EXPECT_EQ(ComboIndexOfText(&combo, QStringLiteral("询问调查")), QStringLiteral("1"));
    EXPECT_EQ(ComboIndexOfText(&combo, QStringLiteral("勘验")), QString());
}

TEST_F(ComboHelpers, CodeAtOutsideTheListOrOnAnEntryWithoutCodeIsEmpty)
{
    QComboBox combo;
    QSqlQuery q = select();
    FillComboFromDataSet(&combo, q, QStringLiteral("lbbh"), QStringLiteral("lbmc"));
    combo.addItem(QStringLiteral("其他")); // a screen's own entry carries no code
    combo.setCurrentIndex(-1);

    // Index -1, the uncoded entry at 3 and index 4 past the end all give an empty code, while
    // index 2 still gives 03.
    EXPECT_EQ(ComboCodeAt(&combo, combo.currentIndex()), QString());
    EXPECT_EQ(ComboCodeAt(&combo, 3), QString());
    EXPECT_EQ(ComboCodeAt(&combo, 4), QString());
    EXPECT_EQ(ComboCodeAt(&combo, 2), QStringLiteral("03"));
}

} // namespace
