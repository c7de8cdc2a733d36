#include "print/reportvalues.h"

#include "core/datepattern.h"
#include "core/inifile.h"
#include "core/textutils.h"
#include "services/session.h"

#include <algorithm>

namespace bilu {

const QString OverrideSection = QStringLiteral("替换内容");

QString OverrideFilePath()
{
    return UserFolderPath(QStringLiteral("sys/dysz_gdnr_th.ini"));
}

namespace {


QString placeholderOf(const ValueRule &rule)
{
    return rule.placeholder.isEmpty() ? QLatin1Char('#') + rule.overrideKey : rule.placeholder;
}

} // namespace

ReportValues::ReportValues(const ValueTable &table, PrintRecord record, QString overrideFile)
    : m_table(table), m_record(std::move(record)), m_overrideFile(std::move(overrideFile))
{
    for (const ValueRule &rule : m_table) {
        if (rule.kind == ValueRule::Kind::Text && !rule.overrideKey.isEmpty())
            m_placeholders.append(placeholderOf(rule));
    }
    std::stable_sort(m_placeholders.begin(), m_placeholders.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

std::optional<QString> ReportValues::value(const QString &name) const
{
    const QString wanted = name.toLower();
    const auto rule = std::find_if(m_table.cbegin(), m_table.cend(), [&](const ValueRule &r) { return r.name == wanted; });
    if (rule == m_table.cend())
        return std::nullopt;

    switch (rule->kind) {
    case ValueRule::Kind::Dates: {
        QString out;
        for (const DatePart &part : rule->dates)
            out += part.control.isEmpty() ? part.pattern : FormatDatePattern(part.pattern, m_record.moment(part.control));
        return out;
    }
    case ValueRule::Kind::Text:
        return textValue(*rule);
    case ValueRule::Kind::Joined: {
        const QString a = TrimBlanks(m_record.text(rule->control));
        const QString b = TrimBlanks(m_record.text(rule->second));
        if (a.isEmpty() || b.isEmpty())
            return a + b;
        return a + QStringLiteral("、") + b;
    }
    case ValueRule::Kind::Summary: {
        QString out;
        for (qsizetype i = 0; i < rule->parts.size(); ++i) {
            const SummaryPart &part = rule->parts[i];
            QString text = TrimBlanks(m_record.text(part.control));
            if (part.joinLines)
                text.remove(QStringLiteral("\r\n"));
            if (i == 0)
                out = text;
            else if (!text.isEmpty())
                out += part.separator + text;
        }
        return out;
    }
    }
    return std::nullopt;
}

// The override text with the field's placeholder replaced by its trimmed text, in one
// pass: at each position the longest placeholder of the table is taken, so "#thr1" in the
// override of "thr" is another field's placeholder, not "#thr" and "1"; it stays as
// written. The inserted text is never scanned again.
QString ReportValues::textValue(const ValueRule &rule) const
{
    const QString typed = m_record.text(rule.control);
    if (rule.overrideKey.isEmpty())
        return typed;
    const QString pattern = ReadIniString(m_overrideFile, OverrideSection, rule.overrideKey);
    if (pattern.isEmpty())
        return typed;
    const QString own = placeholderOf(rule);
    const QString value = TrimBlanks(typed);
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const auto match = std::find_if(m_placeholders.cbegin(), m_placeholders.cend(), [&](const QString &p) {
            return QStringView(pattern).mid(i).startsWith(p, Qt::CaseSensitive);
        });
        if (match == m_placeholders.cend()) {
            out += pattern[i++];
            continue;
        }
        out += *match == own ? value : *match;
        i += match->size();
    }
    return out;
}

} // namespace bilu
