#include "core/textutils.h"

#include "core/gbk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bilu {

QStringList SplitString(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    return text.split(separator, Qt::SkipEmptyParts);
}

QStringList SplitWide(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts);
}

double RoundToDigits(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    digits = std::max(digits, 0);
    // 15 significant digits: d.dddddddddddddde±x
    char written[40];
    std::snprintf(written, sizeof written, "%.14e", value);
    const bool negative = written[0] == '-';
    const char *p = written + (negative ? 1 : 0);
    std::string mantissa;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    const int exponent = std::atoi(p + 1);
    // Number of mantissa digits that stay: those before the point plus the decimals kept.
    const long keep = long(exponent) + 1 + digits;
    if (keep >= long(mantissa.size()))
        return std::strtod(written, nullptr);
    unsigned long long kept = 0;
    for (long i = 0; i < keep; ++i)
        kept = kept * 10 + unsigned(mantissa[size_t(i)] - '0');
    if (keep >= 0 && mantissa[size_t(keep)] >= '5')
        ++kept;
    if (kept == 0)
        return 0.0;
    // Written into a buffer, not joined as std::string: GCC 12 at -O3 warns falsely
    // (-Wrestrict) on that concatenation.
    char result[48];
    std::snprintf(result, sizeof result, "%s%llue-%d", negative ? "-" : "", kept, digits);
    return std::strtod(result, nullptr);
}

namespace {

// Days since the start of the Julian calendar, with the time of day as a fraction; the
// wall-clock fields are used so that clock changes do not shift a span.
double dayNumber(const QDate &date, const QTime &time)
{
    return double(date.toJulianDay()) + (time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

} // namespace

QString AgeOrDurationText(const QString &mode, const QDateTime &fromDate, const QDateTime &toDate)
{
    if (!fromDate.isValid() || !toDate.isValid())
        return {};
    const double fromDay = dayNumber(fromDate.date(), {});
    const double to = dayNumber(toDate.date(), toDate.time());
    const int years = int(std::abs(to - fromDay) / 365.25);
    // The later moment moves back (an earlier one forward) by the whole years, keeping its
    // month and day; 29 February becomes 28 February in a common year.
    const QDate moved = toDate.date().addYears(to >= fromDay ? -years : years);
    const int months = int(std::abs(dayNumber(moved, toDate.time()) - fromDay) / 30.4375);

    QString text;
    if (mode == QLatin1String("0")) {
        if (years > 0)
            text += QString::number(years) + QStringLiteral("年");
        if (months > 0)
            text += QString::number(months + 1) + QStringLiteral("月");
    } else if (months > 0) {
        text = QString::number(years + 1) + QStringLiteral("岁");
    } else if (years > 0) {
        text = QString::number(years) + QStringLiteral("岁");
    }
    return text;
}

QString RemoveLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

bool IsStrayControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n';
}

qsizetype FindStrayControl(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsStrayControl(text[i]))
            return i;
    }
    return -1;
}

QString WithoutStrayControls(QString text)
{
    qsizetype i = FindStrayControl(text);
    if (i < 0)
        return text;
    qsizetype kept = i;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\v' || c == u'\f')
            text[kept++] = u'\n';
        else if (!IsStrayControl(c))
            text[kept++] = c;
    }
    text.truncate(kept);
    return text;
}

bool IsDoubleByteLead(const QString &text)
{
    if (text.isEmpty())
        return false;
    const qsizetype first = text.front().isHighSurrogate() ? 2 : 1;
    const QByteArray bytes = Gbk::encode(QStringView(text).left(first));
    const auto lead = bytes.isEmpty() ? 0u : unsigned(static_cast<unsigned char>(bytes[0]));
    return lead >= 0x81 && lead <= 0xFE;
}

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace bilu
