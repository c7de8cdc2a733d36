/*
 * Evaluates a preview's report variables from a ValueTable: rows are built in code by DatesValue,
 * TextValue and JoinedValue or read from a blank-separated table file, and ReportValues answers
 * each name from its PrintRecord. The constructor gathers the override placeholders of the table's
 * Text rows, longest first. value finds the row by its lower-cased name and composes the result by
 * kind. Text rows with an override key go through textValue, which reads the override file under
 * 替换内容 on each call and substitutes only the row's own placeholder.
 */
#include "print/reportvalues.h"

#include "core/datepattern.h"
#include "core/error.h"
#include "core/inifile.h"
#include "core/textutils.h"
#include "services/session.h"

#include <QFile>

#include <algorithm>

namespace bilu {

const QString OverrideSection = QStringLiteral("替换内容");

QString OverrideFilePath()
{
    return UserFolderPath(QStringLiteral("sys/dysz_gdnr_th.ini"));
}

ValueRule DatesValue(const char16_t *name, QList<DatePart> parts)
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Dates;
    r.dates = std::move(parts);
    return r;
}

DatePart DateOf(const char16_t *control, const QString &pattern)
{
    return {QString::fromUtf16(control), pattern};
}

ValueRule TextValue(const char16_t *name, const char16_t *control, const char16_t *overrideKey, const char16_t *placeholder)
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Text;
    r.control = QString::fromUtf16(control);
    r.overrideKey = QString::fromUtf16(overrideKey);
    r.placeholder = QString::fromUtf16(placeholder);
    return r;
}

ValueRule JoinedValue(const char16_t *name, const char16_t *first, const char16_t *second)
{
    ValueRule r;
    r.name = QString::fromUtf16(name);
    r.kind = ValueRule::Kind::Joined;
    r.control = QString::fromUtf16(first);
    r.second = QString::fromUtf16(second);
    return r;
}

ValueTable TextValueTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("无法读取文件%1").arg(path));
    ValueTable rows;
    // Lines are split on line feeds with empty ones dropped, then on single spaces with empty
    // cells dropped, so a run of blanks acts as one separator; a line of blanks only has no cell
    // and is refused like any line with fewer than two or more than four cells.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        if (cells.size() < 2 || cells.size() > 4)
            throw Error(QStringLiteral("%1: %2").arg(path, line));
        ValueRule r;
        r.name = cells[0];
        r.control = cells[1];
        // Example: "thr edtTHR" gives key thr and, with no fourth cell, an empty placeholder that
        // placeholderOf turns into #thr.
        r.overrideKey = cells.value(2, cells[0]);
        r.placeholder = cells.value(3);
        rows.append(r);
    }
    return rows;
}

ValueTable RowsNamed(const ValueTable &table, const QStringList &names)
{
    ValueTable rows;
    // Duplicates and the table's order are kept; the order of names does not matter.
    for (const ValueRule &rule : table) {
        if (names.contains(rule.name))
            rows.append(rule);
    }
    return rows;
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
    // Only Text rows with an override key take part; the stable sort keeps table order among
    // placeholders of equal length.
    for (const ValueRule &rule : m_table) {
        if (rule.kind == ValueRule::Kind::Text && !rule.overrideKey.isEmpty())
            m_placeholders.append(placeholderOf(rule));
    }
    std::stable_sort(m_placeholders.begin(), m_placeholders.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

std::optional<QString> ReportValues::value(const QString &name) const
{
    // The first row whose stored name equals the lower-cased name wins.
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
        // Example: 张三 and an empty second give 张三; 张三 and 李四 give 张三、李四.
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
            // The first part's text is taken even when empty, so a later part then starts with its
            // separator: texts "" and "B" with separator "；" give "；B", while "A", "", "C" give
            // "A；C".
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
    // The flag decides trimming only when no override text applies; the value put into an override
    // text is trimmed whatever the flag says.
    const QString plain = rule.trimmed ? TrimBlanks(typed) : typed;
    if (rule.overrideKey.isEmpty())
        return plain;
    const QString pattern = ReadIniString(m_overrideFile, OverrideSection, rule.overrideKey);
    // A missing key or an empty entry in the override file falls back to the plain text.
    if (pattern.isEmpty())
        return plain;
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
        // Example: override "记录人：#thr" and typed " 李四 " give "记录人：李四"; another row's placeholder
        // is copied unchanged and skipped whole.
        out += *match == own ? value : *match;
        i += match->size();
    }
    return out;
}

} // namespace bilu
