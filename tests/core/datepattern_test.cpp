/*
 * Checks FormatDatePattern against one fixed moment, 5 March 2024 at 09:05:07, over a table of
 * patterns and the text each must give, and checks that an invalid moment gives empty text.
 */
#include "core/datepattern.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(DatePattern, LettersAsTheLayoutsWriteThem)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 5, 7));
    const struct
    {
        const char16_t *pattern;
        const char16_t *text;
    } rows[] = {
        {u"yyyy年M月d日", u"2024年3月5日"},
        {u"yyyy年m月d日", u"2024年3月5日"},
        {u"h时n分", u"9时5分"},
        {u"h时m分", u"9时5分"},            // m after an hour letter is the minute
        {u"hh:mm:ss", u"09:05:07"},
        {u"yyyy-mm-dd hh:nn", u"2024-03-05 09:05"},
        {u"yyyymmddhhnnss", u"20240305090507"},
        {u"yy", u"24"},
        {u"第d天", u"第5天"},
        {u"", u""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.pattern).toStdString());
        EXPECT_EQ(FormatDatePattern(QString::fromUtf16(r.pattern), moment), QString::fromUtf16(r.text));
    }
    // A default QDateTime is invalid, so nothing of the pattern is written at all.
    EXPECT_EQ(FormatDatePattern(QStringLiteral("yyyy年M月"), QDateTime()), QString());
}
