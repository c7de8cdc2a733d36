#pragma once

#include <QString>

namespace bilu {

// Builds the text of one flat JSON object whose members all have text values. Members
// keep the order they were added in, a name added twice is written twice, and nothing
// but the members' own text is written (no white space). Names and values are escaped
// as RFC 8259 requires; other characters, Chinese ones included, stay as they are.
class TJSONTokener
{
public:
    TJSONTokener() = default;

    void Add(const QString &name, const QString &value);
    // "{", the members, "}".
    QString ToString() const;

private:
    QString m_members;
};

// Appends text to out escaped for the inside of a JSON string.
void appendJsonEscaped(QString &out, QStringView text);

} // namespace bilu
