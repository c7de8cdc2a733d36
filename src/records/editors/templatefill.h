#pragma once

#include "records/editors/kinddescription.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace bilu {

// What a template is filled from, read at the moment of filling: the editor's fields by
// control name and the officers' unit.
struct TemplateValues
{
    std::function<QString(const QString &objectName)> text;
    std::function<QDate(const QString &objectName)> date; // invalid: no such field
    QString unitName;
    QString unitShortName;
};

// The placeholder and suggestion engine of every record kind, driven by the kind's
// TemplateRules. A line is filled in one pass: at each position the longest placeholder of
// the set wins ("#DWQC" before "#DW", "#CSNY" before "#CSN"), matching is case-sensitive
// and ignores word boundaries ("#DWMC" is "#DW" and "MC" where "#DWMC" is unknown), an
// empty value removes its placeholder, and an inserted value is never read again.
class TemplateFiller
{
public:
    TemplateFiller(const TemplateRules &rules, TemplateValues values);

    // A template question written by a double click, resp. by 套用当前模版.
    QString question(const QString &line) const;
    QString wholeQuestion(const QString &line) const;

    // Whether a question is answered by the person's sentence ("#GRJL", when the kind has it).
    bool answersWithResume(const QString &questionLine) const;
    // The person's sentence as a question's answer (the caller adds "。"), resp. as a
    // suggested answer (ending in "。").
    QString resumeQuestion() const;
    QString resumeAnswer() const;

    // The suggested answers of a question, as the question stands in the template: the
    // answer lines right below each line of the template equal to it (trimmed), filled.
    QStringList suggestions(const QStringList &templateLines, const QString &question) const;
    // One answer line filled: its leading "答：" or "答:" removed; then filled whole or by
    // pieces; "#GRJL" gives the person's sentence; "，", "。" or "," alone give empty text.
    QString suggestion(const QString &answerLine) const;

private:
    QString value(const PlaceholderValue &source) const;
    QString fill(const QString &line, const PlaceholderSet &set) const;
    QString fieldText(const QString &objectName) const;
    QString resume(bool asAnswer) const;

    const TemplateRules &m_rules;
    TemplateValues m_values;
};

// The default answer by the keywords of a question for which the template gives none:
// "是否" 是。, "是否有" 有。, "属实" 属实。, "还有" 没有。, "为什么" 不知道。, "明白" 明白。, the
// last keyword found winning; empty text when the question holds none.
QString KeywordAnswer(const QString &question);

} // namespace bilu
