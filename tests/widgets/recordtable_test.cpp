// The grid rows model every list, register and picker shows: described columns or a
// query's own fields, how stored values read in a cell, and what a failed query keeps.
#include "widgets/recordtable.h"

#include "platform/db/paging.h"
#include "platform/db/sql.h"

#include "support/sqlite_file.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Each test gets a fresh SQLite file holding three doc rows. Row 1's made value is a midnight
// date-time and row 2's has a time of day. Row 3 has a NULL name, and its made text is not in
// date-time form.
class GridRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file.exec(QStringLiteral("CREATE TABLE doc (id INTEGER PRIMARY KEY, name TEXT, made TEXT)"));
        file.exec(QStringLiteral("INSERT INTO doc VALUES (1, 'a', '2024-03-01 00:00:00'), (2, 'b', '2024-03-01 08:30:00'),"
                                 " (3, NULL, 'not 19 chars')"));
    }
    // Reads one column's cells from top to bottom in the given role and joins them with '|', so a
    // whole column compares as one string such as "1|2".
    QString column(const RecordTableModel &model, int column, int role = Qt::DisplayRole) const
    {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data(role).toString();
        return cells.join(u'|');
    }

    test::SqliteFile file;
};

} // namespace

TEST_F(GridRows, QueryFieldsAreColumnsUntilDescribed)
{
    RecordTableModel model;
    // The bound value 3 keeps ids 1 and 2. With no described columns, the query's own field names
    // become the headers in select order, so name is column 0.
    model.load(file.db(), QStringLiteral("SELECT name, id FROM doc WHERE id < ? ORDER BY id"), {3});
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("name"));
    // A model without described columns still accepts a new header text for a field column.
    EXPECT_TRUE(model.setHeaderData(0, Qt::Horizontal, QStringLiteral("名称")));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_EQ(column(model, 1), QStringLiteral("1|2"));
    // The edit role keeps the stored integer as a 64-bit value, while the display role gives its
    // text.
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole).typeId(), QMetaType::LongLong);

    // No row: the fields stay, so a screen can still lay out its columns.
    model.load(file.db(), QStringLiteral("SELECT name, id FROM doc WHERE id > 9"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.fields().indexOf(QStringLiteral("id")), 1);
    EXPECT_EQ(model.columnCount(), 2);

    // Described columns show only themselves, by field name, and keep the whole record.
    model.setColumns({{QStringLiteral("编号"), QStringLiteral("id"), 50, true}});
    // SELECT * returns three fields, but only the one described column is shown.
    model.load(file.db(), BoundStatement{QStringLiteral("SELECT * FROM doc ORDER BY id"), {}, true});
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
    // With this statement's final flag set, the rows are expected as 3|2|1 even though the query
    // orders by id.
    EXPECT_EQ(column(model, 0), QStringLiteral("3|2|1"));
    // text() reads any field of a loaded row by name, shown or not. Row 2 here holds id 1, whose
    // name is a.
    EXPECT_EQ(model.text(2, QStringLiteral("name")), QStringLiteral("a"));
    // A row past the end gives an empty string, not an error.
    EXPECT_EQ(model.text(7, QStringLiteral("name")), QString());
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignVCenter | Qt::AlignHCenter));
}

TEST_F(GridRows, FailedQueryKeepsTheRowsShown)
{
    RecordTableModel model;
    model.load(file.db(), QStringLiteral("SELECT id FROM doc"));
    // The unknown column makes the load throw DbError, and the three rows and one column from the
    // previous load must survive it.
    EXPECT_THROW(model.load(file.db(), QStringLiteral("SELECT nosuch FROM doc")), DbError);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 1);
}

TEST_F(GridRows, MidnightTimeDroppedInListsShownElsewhere)
{
    const QString sql = QStringLiteral("SELECT made FROM doc ORDER BY id");
    RecordTableModel list;
    list.load(file.db(), sql);
    // Row 1's midnight time is cut to its date and row 2's 08:30:00 stays. Row 3's text, not in
    // date-time form, is shown as stored.
    EXPECT_EQ(column(list, 0), QStringLiteral("2024-03-01|2024-03-01 08:30:00|not 19 chars"));
    // The tooltip carries the same text as the cell, with the midnight time dropped there too.
    EXPECT_EQ(column(list, 0, Qt::ToolTipRole), column(list, 0));

    RecordTableModel other;
    // Set before loading, so this model's cells keep 00:00:00.
    other.setMidnightTime(MidnightTime::Shown);
    other.load(file.db(), sql);
    EXPECT_EQ(column(other, 0), QStringLiteral("2024-03-01 00:00:00|2024-03-01 08:30:00|not 19 chars"));

    // A MariaDB date-time arrives typed, a date as a date.
    const QDateTime midnight(QDate(2024, 3, 1), QTime(0, 0));
    // CellText also formats typed values: a QDateTime at midnight loses its time by default.
    EXPECT_EQ(CellText(midnight), QStringLiteral("2024-03-01"));
    EXPECT_EQ(CellText(midnight, MidnightTime::Shown), QStringLiteral("2024-03-01 00:00:00"));
    // A QDate has no time to show, even when midnight times are asked for.
    EXPECT_EQ(CellText(QDate(2024, 3, 1), MidnightTime::Shown), QStringLiteral("2024-03-01"));
    // A null string variant reads as an empty string.
    EXPECT_EQ(CellText(QVariant(QMetaType(QMetaType::QString))), QString());
}
