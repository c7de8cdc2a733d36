/*
 * Colours a conversation's text by regular-expression rules read from an INI rule file. loadRules
 * replaces the rule list and rehighlights the whole document, and highlightBlock applies every
 * rule to each block in list order, so where matches overlap the later rule's format wins.
 */
#include "records/editors/contenthighlighter.h"

#include "core/fileutils.h"
#include "core/inifile.h"
#include "core/paths.h"

#include <QFileInfo>

namespace bilu {

ContentHighlighter::ContentHighlighter(QObject *parent) : QSyntaxHighlighter(parent) {}

QString ContentHighlighter::rulePath()
{
    return joinPath(ProgramFolder(), QStringLiteral("sys/ini.mdb"));
}

bool ContentHighlighter::loadRules(const QString &path)
{
    // Rules are cleared first, so a missing or busy file leaves none, and the rehighlight below
    // then removes any earlier colouring.
    m_rules.clear();
    const bool usable = QFileInfo(path).isFile() && !IsFileInUse(path);
    if (usable) {
        const IniFile ini(path);
        for (const QString &section : ini.sections()) {
            Rule rule;
            rule.name = section;
            rule.pattern = QRegularExpression(ini.value(section, QStringLiteral("Pattern"), QString()),
                                              QRegularExpression::UseUnicodePropertiesOption);
            const QColor colour = QColor::fromString(ini.value(section, QStringLiteral("Color"), QString()));
            // A section with an empty or uncompilable pattern is dropped; an unreadable colour
            // only leaves that rule's text uncoloured.
            if (rule.pattern.pattern().isEmpty() || !rule.pattern.isValid())
                continue;
            if (colour.isValid())
                rule.format.setForeground(colour);
            if (ini.value(section, QStringLiteral("Bold"), QString()).trimmed() == QStringLiteral("1"))
                rule.format.setFontWeight(QFont::Bold);
            m_rules << rule;
        }
    }
    rehighlight();
    return usable;
}

void ContentHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : std::as_const(m_rules)) {
        auto matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            // A pattern such as "x*" yields zero-length matches; only matches that cover text are
            // painted.
            if (match.capturedLength() > 0)
                setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
}

} // namespace bilu
