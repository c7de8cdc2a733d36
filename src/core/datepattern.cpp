#include "core/datepattern.h"

namespace bilu {

QString FormatDatePattern(const QString &pattern, const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    const QTime time = moment.time();
    auto number = [](int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')); };

    QString out;
    bool afterHour = false;   // the last letter group was an hour
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const int digits = run >= 2 ? 2 : 1;
        bool hour = false;
        if (c == u'y') {
            out += run > 2 ? number(date.year(), 4) : number(date.year() % 100, 2);
        } else if (c == u'm') {
            out += number(afterHour ? time.minute() : date.month(), digits);
            run = std::min<qsizetype>(run, 2);
        } else if (c == u'd') {
            out += number(date.day(), digits);
            run = std::min<qsizetype>(run, 2);
        } else if (c == u'h') {
            out += number(time.hour(), digits);
            run = std::min<qsizetype>(run, 2);
            hour = true;
        } else if (c == u'n') {
            out += number(time.minute(), digits);
            run = std::min<qsizetype>(run, 2);
        } else if (c == u's') {
            out += number(time.second(), digits);
            run = std::min<qsizetype>(run, 2);
        } else {
            // Copied characters keep the hour context ("h时m分"), other letters end it.
            if (c.unicode() < 0x80 && c.isLetter())
                afterHour = false;
            out += pattern.mid(i, run);
            i += run;
            continue;
        }
        afterHour = hour;
        i += run;
    }
    return out;
}

} // namespace bilu
