/*
 * Finds placeholders in a text and replaces them in one left-to-right pass. Entries are stored in
 * their matched form, case-folded when case is ignored, and indexed by first character in buckets
 * sorted longest first, so the first entry that fits at a position is the longest. Scanning runs
 * on a folded copy whose positions equal the original's, and apply copies unmatched and kept spans
 * from the original text.
 */
#include "platform/office/replacements.h"

#include <algorithm>

namespace bilu::office {

namespace {

// A character that continues a placeholder's name.
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
}

} // namespace

QString foldCase(QStringView text)
{
    // Simple folding maps one UTF-16 unit to one, so the result has exactly the text's length.
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = QChar(QChar::toCaseFolded(text[i].unicode()));
    return out;
}

QString Replacements::folded(QStringView text) const
{
    return m_cs == Qt::CaseInsensitive ? foldCase(text) : text.toString();
}

void Replacements::set(const QString &placeholder, const QString &value)
{
    add(placeholder, value, false);
}

void Replacements::keep(const QString &placeholder)
{
    add(placeholder, QString(), true);
}

void Replacements::add(const QString &placeholder, const QString &value, bool kept)
{
    if (placeholder.isEmpty())
        return;
    const QString key = folded(placeholder);
    for (Entry &e : m_entries) {
        if (e.folded == key) {
            e.value = value;
            e.kept = kept;
            return;
        }
    }
    m_entries.append({key, value, kept});
    // The key has a first character here, since the placeholder is not empty and folding keeps its
    // length.
    QList<qsizetype> &bucket = m_byFirst[key.front().unicode()];
    bucket.append(m_entries.size() - 1);
    // Sorted by length, descending; entries of equal length in one bucket cannot both match at the
    // same position, so their order among themselves does not matter.
    std::stable_sort(bucket.begin(), bucket.end(), [this](qsizetype a, qsizetype b) {
        return m_entries[a].folded.size() > m_entries[b].folded.size();
    });
}

const Replacements::Entry *Replacements::find(const QString &placeholder) const
{
    const QString key = folded(placeholder);
    for (const Entry &e : m_entries) {
        if (e.folded == key)
            return &e;
    }
    return nullptr;
}

const QString *Replacements::valueOf(const QString &placeholder) const
{
    const Entry *e = find(placeholder);
    return e && !e->kept ? &e->value : nullptr;
}

bool Replacements::isKept(const QString &placeholder) const
{
    const Entry *e = find(placeholder);
    return e && e->kept;
}

QList<Replacements::Match> Replacements::matches(QStringView text) const
{
    QList<Match> out;
    if (m_entries.isEmpty())
        return out;
    const QString scanned = folded(text);
    qsizetype i = 0;
    while (i < scanned.size()) {
        const auto bucket = m_byFirst.constFind(scanned[i].unicode());
        const Entry *hit = nullptr;
        if (bucket != m_byFirst.cend()) {
            for (qsizetype index : *bucket) {
                const Entry &e = m_entries[index];
                const qsizetype end = i + e.folded.size();
                // Example: with "#DW" and "#DW1" set, in "#DW12" the "#" bucket tries "#DW1"
                // first; with Names::Anywhere it matches at 0 with length 4; with Names::Whole the
                // "2" after it refuses it, "#DW" is refused because "1" follows, and the scan
                // moves on one character.
                if (QStringView(scanned).mid(i, e.folded.size()) == e.folded
                    && (m_names == Names::Anywhere || end >= scanned.size() || !isNameCharacter(scanned[end]))) {
                    hit = &e;
                    break;
                }
            }
        }
        if (!hit) {
            ++i;
            continue;
        }
        // The value pointer points into m_entries, so it holds only while no placeholder is added.
        out.append({i, hit->folded.size(), hit->kept ? nullptr : &hit->value});
        i += hit->folded.size();
    }
    return out;
}

QString Replacements::apply(QStringView text) const
{
    QString out;
    qsizetype at = 0;
    for (const Match &m : matches(text)) {
        out += text.mid(at, m.start - at);
        // A kept match copies the original text at the same position, in its original case.
        out += m.value ? QStringView(*m.value) : text.mid(m.start, m.length);
        at = m.start + m.length;
    }
    out += text.mid(at);
    return out;
}

} // namespace bilu::office
