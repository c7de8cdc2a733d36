/*
 * Turns a date pattern into a list of fields and copied text, then writes a moment through that
 * list. SplitDatePattern reads runs of one letter with case ignored. It keeps one bit of state,
 * whether the last field was an hour, and that bit decides whether m means month or minute.
 * FormatDatePattern formats each field as a number zero-padded to the field's digit count.
 */
#include "core/datepattern.h"

#include <algorithm>

namespace bilu {

QList<DatePatternPart> SplitDatePattern(const QString &pattern)
{
    QList<DatePatternPart> parts;
    bool afterHour = false;   // the last letter group was an hour
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        // run counts the repeats of the letter with case ignored, so "yyyy" gives 4 and "Mm" gives
        // 2.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        DatePatternPart part;
        part.digits = run >= 2 ? 2 : 1;
        if (c == u'y') {
            part.kind = DatePatternPart::Year;
            // Three or more y print four digits, so "yyy" writes 2024 like "yyyy" does; one or two
            // y print the last two digits.
            part.digits = run > 2 ? 4 : 2;
        } else if (c == u'm') {
            part.kind = afterHour ? DatePatternPart::Minute : DatePatternPart::Month;
        } else if (c == u'd') {
            part.kind = DatePatternPart::Day;
        } else if (c == u'h') {
            part.kind = DatePatternPart::Hour;
        } else if (c == u'n') {
            part.kind = DatePatternPart::Minute;
        } else if (c == u's') {
            part.kind = DatePatternPart::Second;
        } else {
            // Copied characters keep the hour context ("h时m分"), other letters end it.
            if (c.unicode() < 0x80 && c.isLetter())
                afterHour = false;
            parts.append({DatePatternPart::Text, 0, pattern.mid(i, run)});
            i += run;
            continue;
        }
        // Fields other than the year use at most two letters, and the rest of the run is read as
        // the next part: "ddd" gives a two-digit day followed by a one-digit day.
        if (part.kind != DatePatternPart::Year)
            run = std::min<qsizetype>(run, 2);
        // Only fields set or clear the hour context here. The ":" in "hh:mm" is copied text and
        // keeps the context, so mm is the minute; after "dd" the same mm is the month.
        afterHour = part.kind == DatePatternPart::Hour;
        parts.append(part);
        i += run;
    }
    return parts;
}

QString FormatDatePattern(const QString &pattern, const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Pads but never cuts: with 4 digits the year 2024 stays 2024. For 2 digits the caller passes
    // year % 100, so 2024 gives 24 and 2005 gives 05.
    auto number = [](int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')); };

    QString out;
    for (const DatePatternPart &part : SplitDatePattern(pattern)) {
        switch (part.kind) {
        case DatePatternPart::Text: out += part.text; break;
        case DatePatternPart::Year: out += number(part.digits == 4 ? date.year() : date.year() % 100, part.digits); break;
        case DatePatternPart::Month: out += number(date.month(), part.digits); break;
        case DatePatternPart::Day: out += number(date.day(), part.digits); break;
        case DatePatternPart::Hour: out += number(time.hour(), part.digits); break;
        case DatePatternPart::Minute: out += number(time.minute(), part.digits); break;
        case DatePatternPart::Second: out += number(time.second(), part.digits); break;
        }
    }
    return out;
}

} // namespace bilu
