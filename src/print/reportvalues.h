#pragma once

#include "print/printrecord.h"

#include <QList>
#include <QString>

#include <optional>

// The report variables of a record kind's preview: each name in square brackets in a
// memo of the layout is answered from the open record. A kind's names and how each value
// is made are data (a ValueTable); this file evaluates them.
namespace bilu {

// One part of a date value: a picker's moment in a date pattern, or a literal text
// (empty control).
struct DatePart
{
    QString control;
    QString pattern;   // the literal when control is empty
};

// One part of a summary: the control's trimmed text after the separator, left out when
// it is empty.
struct SummaryPart
{
    QString control;
    QString separator;
    bool joinLines = false;   // CR LF pairs removed
};

struct ValueRule
{
    enum class Kind {
        Dates,     // the parts joined
        Text,      // the control's text as typed, or its override text
        Joined,    // two controls' trimmed texts, "、" between when both are present
        Summary,   // the first part's trimmed text, then the others with their separators
    };
    QString name;            // lower case
    Kind kind = Kind::Text;
    QList<DatePart> dates;
    QString control;         // Text; Joined: the first control
    QString second;          // Joined: the second control
    QString overrideKey;     // Text: key of the override file; empty: no override
    QString placeholder;     // Text: the placeholder in the override text; empty: "#" + key
    bool trimmed = false;    // Text: trimmed when no override text applies
    QList<SummaryPart> parts;
};

using ValueTable = QList<ValueRule>;

// The rows of the kinds' value tables.
ValueRule DatesValue(const char16_t *name, QList<DatePart> parts);
DatePart DateOf(const char16_t *control, const QString &pattern);
// The control's text, or its override text under the key (none: no override) with the
// placeholder (empty: "#" + key).
ValueRule TextValue(const char16_t *name, const char16_t *control, const char16_t *overrideKey = u"",
                    const char16_t *placeholder = u"");
ValueRule JoinedValue(const char16_t *name, const char16_t *first, const char16_t *second);
// Text rows from a table file, one row a line: "name control [key [placeholder]]",
// separated by blanks; no key: the name. Raises Error for a file that is not such a table.
ValueTable TextValueTable(const QString &path);
// The rows of a table with these names, in the table's order.
ValueTable RowsNamed(const ValueTable &table, const QStringList &names);

// Section of the override file dysz_gdnr_th.ini in the user's sys folder.
extern const QString OverrideSection;   // "替换内容"
QString OverrideFilePath();

class ReportValues
{
public:
    // The override file is read anew for every value that has an override key.
    ReportValues(const ValueTable &table, PrintRecord record, QString overrideFile);

    // The value of a name as written between the brackets: matched in lower case, exactly
    // (a stray blank matches nothing); none for a name the table does not know.
    std::optional<QString> value(const QString &name) const;

private:
    QString textValue(const ValueRule &rule) const;

    const ValueTable &m_table;
    PrintRecord m_record;
    QString m_overrideFile;
    QStringList m_placeholders;   // every placeholder of the table, longest first
};

} // namespace bilu
