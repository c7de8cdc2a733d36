/*
 * Turns an overlay string into the time format the clock overlay renders. OverlayTimeFormat scans
 * for each %sys_time[...]% marker and passes the text between markers through literal. It passes
 * each marker's pattern through timeFields, which maps the date-pattern parts to strftime fields.
 */
#include "platform/capture/overlaytext.h"

#include "core/datepattern.h"

namespace bilu {
namespace {

const QString kOpen = QStringLiteral("%sys_time[");
const QString kClose = QStringLiteral("]%");

// Literal text: markup-escaped, and '%' doubled for strftime.
QString literal(QStringView text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '%': out += QLatin1String("%%"); break;
        default: out += c;
        }
    }
    return out;
}

// The pattern's fields as strftime fields; '-' drops the leading zero.
QString timeFields(const QString &pattern)
{
    QString out;
    for (const DatePatternPart &part : SplitDatePattern(pattern)) {
        char field = 0;
        switch (part.kind) {
        case DatePatternPart::Text: out += literal(part.text); continue;
        // Only a four-digit year gives the full year; any other year width gives the two-digit
        // one.
        case DatePatternPart::Year: field = part.digits == 4 ? 'Y' : 'y'; break;
        case DatePatternPart::Month: field = 'm'; break;
        case DatePatternPart::Day: field = 'd'; break;
        case DatePatternPart::Hour: field = 'H'; break;
        case DatePatternPart::Minute: field = 'M'; break;
        case DatePatternPart::Second: field = 'S'; break;
        }
        out += QLatin1Char('%');
        // A one-digit part gets the '-' flag: the pattern 'h' gives '%-H', while 'hh' gives '%H'.
        if (part.digits == 1)
            out += QLatin1Char('-');
        out += QLatin1Char(field);
    }
    return out;
}

} // namespace

QString OverlayTimeFormat(const QString &overlay)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = overlay.indexOf(kOpen, pos);
        // An opener with no ']%' after it counts as plain text, as does everything after the last
        // marker; e.g. 'A%sys_time[hh' stays literal and comes out as 'A%%sys_time[hh'.
        const qsizetype close = open < 0 ? -1 : overlay.indexOf(kClose, open + kOpen.size());
        if (close < 0) {
            out += literal(QStringView(overlay).mid(pos));
            return out;
        }
        out += literal(QStringView(overlay).mid(pos, open - pos));
        out += timeFields(overlay.mid(open + kOpen.size(), close - open - kOpen.size()));
        pos = close + kClose.size();
    }
}

} // namespace bilu
