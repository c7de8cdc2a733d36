#pragma once

#include "core/indexedfolder.h"

#include <QString>
#include <QStringList>

namespace bilu {

// The text of a question template, as the server's thmb.MBNR and the files of the user's
// folder 提问模板 hold it: one line per question, a line holding "答：" or "答:" an answer
// line, the answer lines right below a question its default answers. Any line may hold
// "#" placeholders, which the record editors fill.

// The lines of a template text: CR LF, LF and CR each end a line.
QStringList TemplateTextLines(const QString &text);
// The text stored for lines: each followed by CR LF.
QString TemplateTextOf(const QStringList &lines);
bool IsAnswerLine(const QString &line);
// A line that asks ("问：" or "问:"): written into a record it is followed by an answer line.
bool AsksQuestion(const QString &line);
// The question lines of a template (every line that is no answer line, blank ones too).
QStringList TemplateQuestions(const QStringList &lines);
// The lines of a conversation that a template saved from it keeps: those that ask.
QStringList AskedLines(const QStringList &conversation);

// The question templates of the user's folder: the index "提问模板/zdxx.ini", section
// "笔录类别" (number = name), and a text file "<name>模板.txt" per template. The network
// login's copy leaves "<name>.txt", which is read when the other is missing.
IndexedFolder QuestionTemplateFolder();
// The file of a record kind's default template in that folder: "<kind name>模板.txt".
QString DefaultTemplatePath(const QString &kindName);

// The submission templates of the user's folder: the index "呈报模板/zdxx.ini", section
// "文书呈请类别", whose values are the documents' file names in that folder.
IndexedFolder ReportTemplateFolder();
// What document submission offers: the file names of the index, in order.
QStringList ReportTemplateFiles();
// The document of a file name from that index; empty when the name cannot name a file.
QString ReportTemplatePath(const QString &fileName);

} // namespace bilu
