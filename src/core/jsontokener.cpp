/*
 * Builds flat JSON object text by escaping each name and value into one growing member string,
 * which ToString wraps in braces.
 */
#include "core/jsontokener.h"

namespace bilu {

void appendJsonEscaped(QString &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            } else {
                // Characters from 0x20 upward, non-ASCII ones included, are copied unchanged.
                out += c;
            }
        }
    }
}

void TJSONTokener::Add(const QString &name, const QString &value)
{
    // A comma goes before every member except the first.
    if (!m_members.isEmpty())
        m_members += QLatin1Char(',');
    m_members += QLatin1Char('"');
    appendJsonEscaped(m_members, name);
    m_members += QLatin1String("\":\"");
    appendJsonEscaped(m_members, value);
    m_members += QLatin1Char('"');
}

QString TJSONTokener::ToString() const
{
    return QLatin1Char('{') + m_members + QLatin1Char('}');
}

} // namespace bilu
