// Every value an editor lets the officer type fits the column it is stored in, in both
// databases: a standalone record must be able to reach the server at a network login.
#include "platform/db/schema.h"
#include "records/editors/kinddescription.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

int columnLength(const QString &table, const QString &column)
{
    const schema::Table *t = schema::findTable(table);
    if (!t)
        return -1;
    for (const schema::Column &c : t->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type == schema::Type::Text ? c.length : INT_MAX;
    }
    return -1;
}

} // namespace

TEST(KindSchema, TypedValuesFitTheirColumns)
{
    for (const KindDescription *kind : RecordKinds()) {
        for (const FieldDescription *f : kind->fields()) {
            if (!f->isStored())
                continue;
            const int limit = std::max(f->maxBytes.network, f->maxBytes.standalone);
            const int length = columnLength(kind->table, f->column);
            ASSERT_GE(length, 0) << kind->table.toStdString() << "." << f->column.toStdString();
            // A byte limit allows as many ASCII characters; columns count characters.
            EXPECT_GE(length, limit) << kind->table.toStdString() << "." << f->column.toStdString();
        }
        for (const PersonBlockDescription::Column &p : kind->person.columns) {
            const FieldDescription *f = kind->fieldForColumn(p.recordColumn);
            if (!f)
                continue;
            const int limit = std::max(f->maxBytes.network, f->maxBytes.standalone);
            EXPECT_GE(columnLength(QStringLiteral("RYXX"), p.registerColumn), limit)
                << "RYXX." << p.registerColumn.toStdString();
        }
    }
}
