#pragma once

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace bilu {

// The colouring of a conversation ("颜色区分"). Its rules come from the shipped rule file
// "sys/ini.mdb" in the data root: an INI file with one section per rule, applied in file
// order, later rules painting over earlier ones:
//
//   [问]
//   Pattern=^.{0,20}?问：.*$     a regular expression matched within each line
//   Color=#1F3F9F               the text colour
//   Bold=1                      optional: bold text
//
// A rule whose pattern does not compile is skipped. Without the file the highlighter has
// no rules and colours nothing.
class ContentHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    struct Rule
    {
        QString name;
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    explicit ContentHighlighter(QObject *parent = nullptr);

    // The rule file's place in the data root.
    static QString rulePath();
    // Loads the rules of a file, replacing the current ones. False when the file is
    // missing or in use; the highlighter then has no rules.
    bool loadRules(const QString &path);
    const QList<Rule> &rules() const { return m_rules; }

protected:
    void highlightBlock(const QString &text) override;

private:
    QList<Rule> m_rules;
};

} // namespace bilu
