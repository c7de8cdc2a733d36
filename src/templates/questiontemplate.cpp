/*
 * Classifies template lines by their answer and question marks and converts between a stored
 * template text and its lines. It also names the user-folder indexes for question and submission
 * templates. The line helpers read nothing but their arguments. Each folder helper builds a new
 * IndexedFolder over the user's folder when it is called.
 */
#include "templates/questiontemplate.h"

#include "core/textfile.h"
#include "services/session.h"

namespace bilu {

namespace {

// Each mark comes with a full-width and an ASCII colon, so a line matches with either; containsAny
// tests exactly the two entries of such an array.
const QString AnswerMarks[] = {QStringLiteral("答："), QStringLiteral("答:")};
const QString QuestionMarks[] = {QStringLiteral("问："), QStringLiteral("问:")};

bool containsAny(const QString &line, const QString (&marks)[2])
{
    return line.contains(marks[0]) || line.contains(marks[1]);
}

} // namespace

QStringList TemplateTextLines(const QString &text)
{
    return SplitTextLines(text);
}

QString TemplateTextOf(const QStringList &lines)
{
    QString text;
    // Every line, the last included, gets CR LF, so an empty list gives an empty text and the list
    // {"a"} gives "a\r\n".
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool IsAnswerLine(const QString &line)
{
    return containsAny(line, AnswerMarks);
}

bool AsksQuestion(const QString &line)
{
    return containsAny(line, QuestionMarks);
}

QStringList TemplateQuestions(const QStringList &lines)
{
    QStringList questions;
    for (const QString &line : lines) {
        if (!IsAnswerLine(line))
            questions << line;
    }
    return questions;
}

QStringList AskedLines(const QStringList &conversation)
{
    QStringList asked;
    for (const QString &line : conversation) {
        if (AsksQuestion(line))
            asked << line;
    }
    return asked;
}

IndexedFolder QuestionTemplateFolder()
{
    return IndexedFolder(UserFolderPath(QStringLiteral("提问模板")), QStringLiteral("笔录类别"), QStringLiteral("模板.txt"),
                         {QStringLiteral(".txt")});
}

QString DefaultTemplatePath(const QString &kindName)
{
    return QuestionTemplateFolder().filePath(kindName);
}

IndexedFolder ReportTemplateFolder()
{
    return IndexedFolder(UserFolderPath(QStringLiteral("呈报模板")), QStringLiteral("文书呈请类别"), QString());
}

QStringList ReportTemplateFiles()
{
    return ReportTemplateFolder().values();
}

QString ReportTemplatePath(const QString &fileName)
{
    return ReportTemplateFolder().filePath(fileName);
}

} // namespace bilu
