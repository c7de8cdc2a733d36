#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace bilu::office {

// What one pass of replacements puts in place of each placeholder. Matching ignores case
// unless told otherwise, and word boundaries unless whole names are asked for. At each
// position the longest placeholder wins ("#DW1" before "#DW"), matches do not overlap, and
// inserted text is never scanned again, so the order in which placeholders were added
// never changes a result. A kept placeholder is matched like the others but left as
// written, so a shorter one never reads it as its prefix.
class Replacements
{
public:
    enum class Names {
        Anywhere, // a placeholder matches wherever it stands, also as the start of a longer word
        Whole,    // only where no name character (ASCII letter, digit, "_") follows it: "#DW"
                  // stays in "#DWMC" when "#DWMC" is no placeholder of its own
    };

    struct Match
    {
        qsizetype start = 0;
        qsizetype length = 0;
        const QString *value = nullptr;   // nullptr: kept as written
    };

    explicit Replacements(Qt::CaseSensitivity cs = Qt::CaseInsensitive, Names names = Names::Anywhere)
        : m_cs(cs), m_names(names)
    {
    }

    // The value replaces the placeholder; adding a placeholder again (in any case, when
    // case is ignored) replaces the earlier entry. An empty placeholder is ignored.
    void set(const QString &placeholder, const QString &value);
    void keep(const QString &placeholder);

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    // The value given for a placeholder (matched ignoring case); nullptr when it is kept
    // or unknown.
    const QString *valueOf(const QString &placeholder) const;
    bool isKept(const QString &placeholder) const;

    // The matches in a text, left to right.
    QList<Match> matches(QStringView text) const;
    // The text with every match replaced.
    QString apply(QStringView text) const;

private:
    struct Entry
    {
        QString folded; // as matched: case-folded when case is ignored
        QString value;
        bool kept = false;
    };
    void add(const QString &placeholder, const QString &value, bool kept);
    const Entry *find(const QString &placeholder) const;
    QString folded(QStringView text) const;

    Qt::CaseSensitivity m_cs;
    Names m_names;
    QList<Entry> m_entries;
    // First folded character -> entries starting with it, longest first.
    QHash<char16_t, QList<qsizetype>> m_byFirst;
};

// The text with each character simply case-folded, one code unit for one, so positions
// in the result are positions in the text.
QString foldCase(QStringView text);

} // namespace bilu::office
