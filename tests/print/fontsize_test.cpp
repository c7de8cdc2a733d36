/*
 * Checks one table of twelve Chinese size names against point sizes. FontSizeOfName gives each
 * name's points as text. TypeSizeNameOf turns a name, or its point number with spaces around it,
 * back into the name. TypeSizeNames lists the names in table order.
 */
#include "print/fontsize.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(FontSizeNames, OneTableForThePrintAndTheEditors)
{
    const struct
    {
        const char16_t *name;
        int points;
    } table[] = {
        {u"小五", 10}, {u"五号", 11}, {u"小四", 12}, {u"四号", 14}, {u"小三", 15}, {u"三号", 16},
        {u"小二", 18}, {u"二号", 22}, {u"小一", 24}, {u"一号", 26}, {u"小初", 36}, {u"初号", 42},
    };
    QStringList names;
    for (const auto &row : table) {
        const QString name = QString::fromUtf16(row.name);
        names.append(name);
        EXPECT_EQ(FontSizeOfName(name), QString::number(row.points)) << row.points;
        // A stored size is a name or its point size.
        EXPECT_EQ(TypeSizeNameOf(name), name);
        EXPECT_EQ(TypeSizeNameOf(QStringLiteral(" %1 ").arg(row.points)), name);
    }
    EXPECT_EQ(TypeSizeNames(), names);
    // Anything outside the table (empty, spaced, with a unit, fractional or unknown) maps to 16
    // points and to no name.
    for (const char16_t *other : {u"", u"三 号", u"16磅", u"10.5", u"小六"}) {
        EXPECT_EQ(FontSizeOfName(QString::fromUtf16(other)), QStringLiteral("16"));
        EXPECT_EQ(TypeSizeNameOf(QString::fromUtf16(other)), QString());
    }
}
