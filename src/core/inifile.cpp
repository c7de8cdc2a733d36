/*
 * Keeps an INI file as a list of lines, each with its raw bytes and, for section headers and key
 * lines, a parsed name and value. parse splits the input into lines and sorts them into kinds. The
 * lookups scan that list for the first case-insensitive match, and the edits insert, rewrite or
 * erase lines and set m_modified. save joins the raw bytes with the line break found in the input,
 * so lines that were not edited keep their bytes. The free functions each build a fresh IniFile
 * from the path, make one read or change, and save only when something changed.
 */
#include "core/inifile.h"

#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace bilu {
namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "\r\n" is replaced first so that a Windows line break becomes one space, not two: "a\r\nb" gives
// "a b".
QString singleLine(QStringView text)
{
    QString s = text.toString();
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Length is counted in encoded bytes by Gbk::byteLength, not in characters, so the limit holds
// fewer Chinese characters than ASCII ones.
QString cutValue(const QString &value)
{
    if (Gbk::byteLength(value) <= IniFile::MaxValueBytes)
        return value;
    return Gbk::truncateToBytes(value, IniFile::MaxValueBytes).toString();
}

} // namespace

// A file that cannot be opened leaves m_lines empty and m_existed false; a later save creates it.
IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        m_existed = true;
        parse(file.readAll());
    }
}

// The path is empty, so path() and existed() report no file.
IniFile IniFile::fromBytes(const QByteArray &data)
{
    IniFile ini{QString()};
    ini.parse(data);
    return ini;
}

void IniFile::parse(const QByteArray &data)
{
    qsizetype start = 0;
    bool eolChosen = false;
    bool inSection = false;
    // Empty input counts as ending with a line break, so lines added to it are each followed by
    // m_eol on save.
    m_finalEol = data.isEmpty() || data.endsWith('\n');
    // Each pass takes one line: end is the index of its '\n' or the end of the data, and next is
    // where the following line starts.
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        qsizetype next = end < 0 ? data.size() : end + 1;
        if (end < 0)
            end = data.size();
        qsizetype lineEnd = end;
        // A '\r' before the '\n' is left out of raw and, on the first such line, picks the line
        // break: "a\r\nb" stores "a" and chooses "\r\n".
        if (lineEnd > start && data[lineEnd - 1] == '\r')
            --lineEnd;
        // Only a line that ends in '\n' can choose m_eol, so input with no '\n' keeps the default
        // "\r\n".
        if (!eolChosen && end < data.size()) {
            m_eol = lineEnd < end ? QByteArray("\r\n") : QByteArray("\n");
            eolChosen = true;
        }

        Line line;
        line.raw = data.mid(start, lineEnd - start);
        const QString text = Gbk::decode(line.raw).trimmed();
        // A header may lack its ']': "[net" names section "net". Text after the first ']' is
        // ignored.
        if (text.startsWith(QLatin1Char('['))) {
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            line.kind = Line::Section;
            line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
            inSection = true;
        } else if (inSection && !text.startsWith(QLatin1Char(';'))) {
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            if (eq > 0) {
                line.kind = Line::Key;
                line.name = text.left(eq).trimmed();
                QString value = text.mid(eq + 1).trimmed();
                // One matching pair of quotes around the value is removed: 'abc' gives abc, while
                // 'abc keeps its quote.
                if (value.size() >= 2
                    && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
                    && value.back() == value.front())
                    value = value.mid(1, value.size() - 2);
                line.value = value;
            }
        }
        // Every line is stored, blank ones included, so save writes the file back in its order.
        m_lines.push_back(std::move(line));
        start = next;
    }
}

// The first match wins, so later copies of a duplicated section are never read.
int IniFile::findSection(QStringView section) const
{
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section))
            return i;
    }
    return -1;
}

// Returns the index of the next header, or m_lines.size() for the last section, so the section's
// lines form the half-open range after sectionLine.
int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < int(m_lines.size()) && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, QStringView key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Key && sameName(m_lines[i].name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    // Values are cut only on read; the stored value keeps its full length for save.
    return cutValue(m_lines[k].value);
}

QString IniFile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

bool IniFile::hasSection(QStringView section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Line &line : m_lines) {
        if (line.kind == Line::Section)
            result.append(line.name);
    }
    return result;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList result;
    for (const auto &[key, value] : entries(section))
        result.append(key);
    return result;
}

// A later line whose key matches an earlier one case-insensitively is left out, so entries agrees
// with value(), which also takes the first.
QList<std::pair<QString, QString>> IniFile::entries(QStringView section) const
{
    QList<std::pair<QString, QString>> result;
    const int s = findSection(section);
    if (s < 0)
        return result;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const Line &line = m_lines[i];
        if (line.kind != Line::Key)
            continue;
        const bool seen = std::any_of(result.cbegin(), result.cend(),
                                      [&](const auto &e) { return sameName(e.first, line.name); });
        if (!seen)
            result.append({line.name, cutValue(line.value)});
    }
    return result;
}

void IniFile::setValue(QStringView section, QStringView key, QStringView value)
{
    // Names become single-line and trimmed so they match what parse reads back; the value is not
    // trimmed.
    const QString sectionName = singleLine(section).trimmed();
    const QString keyName = singleLine(key).trimmed();
    const QString text = singleLine(value);

    int s = findSection(sectionName);
    if (s < 0) {
        // A blank line goes before a new section unless the file is empty or already ends with a
        // blank line.
        if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.push_back(Line{});
        Line header;
        header.kind = Line::Section;
        header.name = sectionName;
        header.raw = Gbk::encode(QLatin1Char('[') + sectionName + QLatin1Char(']'));
        s = int(m_lines.size());
        m_lines.push_back(std::move(header));
    }

    const int k = findKey(s, keyName);
    if (k >= 0) {
        Line &line = m_lines[k];
        // Nothing changes when the value and the raw text already match, so m_modified stays false
        // and WriteIniString does not rewrite the file.
        if (line.value == text && line.raw == Gbk::encode(line.name + QLatin1Char('=') + text))
            return;
        line.value = text;
        // The line is rebuilt as name=value, dropping any quotes or spacing that the old raw text
        // had.
        line.raw = Gbk::encode(line.name + QLatin1Char('=') + text);
    } else {
        // After the section's last non-blank line, so blank separators stay below it.
        int insertAt = sectionEnd(s);
        // Example: key lines at s+1 and s+2, a blank at s+3, the next header at s+4. sectionEnd
        // gives s+4, the loop stops at s+3, and the key lands right after s+2.
        while (insertAt > s + 1 && m_lines[insertAt - 1].raw.trimmed().isEmpty())
            --insertAt;
        Line line;
        line.kind = Line::Key;
        line.name = keyName;
        line.value = text;
        line.raw = Gbk::encode(keyName + QLatin1Char('=') + text);
        m_lines.insert(m_lines.begin() + insertAt, std::move(line));
    }
    m_modified = true;
}

void IniFile::setValueAfter(QStringView section, QStringView afterKey, QStringView key, QStringView value)
{
    const QString keyName = singleLine(key).trimmed();
    const int s = findSection(singleLine(section).trimmed());
    int after = s < 0 ? -1 : findKey(s, singleLine(afterKey).trimmed());
    // Falls back to setValue when afterKey is missing, when key is afterKey itself, or when the
    // key already stands right after it.
    if (after < 0 || sameName(m_lines[after].name, keyName) || findKey(s, keyName) == after + 1) {
        setValue(section, key, value);
        return;
    }
    // Removing the key moves afterKey's line up when the key stood above it, so its index is
    // looked up again.
    removeKey(section, keyName);
    after = findKey(s, singleLine(afterKey).trimmed());
    const QString text = singleLine(value);
    Line line;
    line.kind = Line::Key;
    line.name = keyName;
    line.value = text;
    line.raw = Gbk::encode(keyName + QLatin1Char('=') + text);
    m_lines.insert(m_lines.begin() + after + 1, std::move(line));
    m_modified = true;
}

void IniFile::removeKey(QStringView section, QStringView key)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    // Remove every spelling of the key so that no stale duplicate becomes visible.
    for (int k = findKey(s, key); k >= 0; k = findKey(s, key)) {
        m_lines.erase(m_lines.begin() + k);
        m_modified = true;
    }
}

void IniFile::removeSection(QStringView section)
{
    // Repeats until no header matches, removing every copy of the section together with its lines.
    for (int s = findSection(section); s >= 0; s = findSection(section)) {
        int end = sectionEnd(s);
        m_lines.erase(m_lines.begin() + s, m_lines.begin() + end);
        m_modified = true;
    }
}

bool IniFile::save()
{
    QByteArray data;
    // m_eol goes between lines, and after the last line only when the input ended with a line
    // break.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        data += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_finalEol)
            data += m_eol;
    }
    const QFileInfo info(m_path);
    // The folder is made first because QSaveFile writes its temporary file beside the target.
    if (!info.dir().exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    const bool isNew = !info.exists();
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Settings name servers and accounts: a file made here is its owner's alone (an
    // existing file keeps its permissions).
    if (isNew)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write cancels, so the temporary file is dropped and the target keeps its old
    // content.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    m_existed = true;
    m_modified = false;
    return true;
}

QString ReadIniString(const QString &file, const QString &section, const QString &key)
{
    return IniFile(file).value(section, key, QString());
}

QString ReadIniStringDef(const QString &file, const QString &section, const QString &key,
                         const QString &defaultValue)
{
    return IniFile(file).value(section, key, defaultValue);
}

bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value)
{
    IniFile ini(file);
    ini.setValue(section, key, value);
    // Returns true without writing when setValue found nothing to change.
    return !ini.isModified() || ini.save();
}

bool EraseIniSection(const QString &file, const QString &section)
{
    IniFile ini(file);
    ini.removeSection(section);
    return !ini.isModified() || ini.save();
}

} // namespace bilu
