#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace bilu {

// An INI file with the rules of the Windows private-profile functions: section and
// key names compare case-insensitively, sections and keys keep their file order, the
// first of two equal names wins, values are single lines of GBK text, and a missing key
// is told apart from a key present with an empty value. Lines that a change does not
// touch are written back byte for byte.
class IniFile
{
public:
    // Values longer than this are cut when read, as the Windows functions do.
    static constexpr int MaxValueBytes = 2047;

    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(QString path);
    // INI text that did not come from a file (a download); it has no path to save to.
    static IniFile fromBytes(const QByteArray &data);

    const QString &path() const { return m_path; }
    bool existed() const { return m_existed; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString &defaultValue) const;
    bool hasSection(QStringView section) const;
    QStringList sections() const;
    QStringList keys(QStringView section) const;
    // The keys and values of one section in file order.
    QList<std::pair<QString, QString>> entries(QStringView section) const;

    // Sets a value, adding the section (at the end of the file) and the key (after the
    // section's last key) when missing. Line breaks in names and values become spaces.
    void setValue(QStringView section, QStringView key, QStringView value);
    // Sets a value whose line stands right after the key afterKey, moving the key there
    // when it stands elsewhere in the section. Without afterKey in the section it is
    // setValue.
    void setValueAfter(QStringView section, QStringView afterKey, QStringView key, QStringView value);
    void removeKey(QStringView section, QStringView key);
    void removeSection(QStringView section);

    bool isModified() const { return m_modified; }
    // Writes the file through a temporary file renamed on success, creating its folder
    // when missing. Returns false when the file could not be written; the old file stays.
    bool save();

private:
    struct Line
    {
        enum Kind { Other, Section, Key };
        Kind kind = Other;
        QByteArray raw;  // the line without its line break
        QString name;    // section or key name, trimmed
        QString value;   // key value as read (quotes removed, not cut)
    };

    int findSection(QStringView section) const;
    int findKey(int sectionLine, QStringView key) const;
    int sectionEnd(int sectionLine) const;
    void parse(const QByteArray &data);

    QString m_path;
    std::vector<Line> m_lines;
    QByteArray m_eol = "\r\n";
    bool m_existed = false;
    bool m_modified = false;
    bool m_finalEol = true;
};

// One-call access: each call reads the file afresh and a write reaches the file at once.
QString ReadIniString(const QString &file, const QString &section, const QString &key);
QString ReadIniStringDef(const QString &file, const QString &section, const QString &key,
                         const QString &defaultValue);
bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value);
bool EraseIniSection(const QString &file, const QString &section);

} // namespace bilu
