/*
 * Fills template lines from an editor's current values. value reads each placeholder's source
 * through the TemplateValues callbacks, and fill applies a whole PlaceholderSet in one
 * office::Replacements pass. question, wholeQuestion and suggestion choose which set of
 * TemplateRules to use. resume builds the person's sentence in a question or an answer style,
 * suggestions walks a template to fill the answer lines under a question, and KeywordAnswer gives
 * a fallback reply. The filler keeps only a reference to the rules, so they must outlive it.
 */
#include "records/editors/templatefill.h"

#include "templates/questiontemplate.h"

#include "core/textutils.h"
#include "platform/office/replacements.h"

#include <algorithm>

namespace bilu {

namespace {

const QString Grjl = QStringLiteral("#GRJL");
const QString Comma = QStringLiteral("，");
const QString FullStop = QStringLiteral("。");

// Every CR and LF is removed wherever it stands, so "a\r\nb" and "a\nb" both give "ab".
QString withoutLineBreaks(QString text)
{
    // A paste on Linux brings LF alone.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// The answer marker at the start of an answer line; an "答" elsewhere is part of the answer.
QString withoutAnswerMark(const QString &line)
{
    // Leading blanks are skipped only to look for the mark: "  答：是" gives "是", while "  是" comes
    // back whole, blanks included.
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    const QStringView rest = QStringView(line).mid(start);
    for (const QString &mark : {QStringLiteral("答："), QStringLiteral("答:")}) {
        if (rest.startsWith(mark))
            return rest.mid(mark.size()).toString();
    }
    return line;
}

} // namespace

// The rules are held by reference and the values by copy, so changing the rules object later
// changes what this filler does.
TemplateFiller::TemplateFiller(const TemplateRules &rules, TemplateValues values)
    : m_rules(rules), m_values(std::move(values))
{
}

QString TemplateFiller::fieldText(const QString &objectName) const
{
    // Without a text callback every field reads as empty; each value is trimmed, so a field
    // holding only blanks counts as empty.
    return m_values.text ? TrimBlanks(m_values.text(objectName)) : QString();
}

QString TemplateFiller::value(const PlaceholderValue &source) const
{
    using From = PlaceholderValue::From;
    switch (source.from) {
    case From::Field:
        return fieldText(source.objectName);
    case From::UnitName:
        return m_values.unitName;
    case From::UnitShortName:
        return m_values.unitShortName;
    // Both halves set give "A、B"; when one is empty the other is returned alone; when both are
    // empty the result is empty.
    case From::Pair: {
        const QString first = fieldText(source.objectName);
        const QString second = fieldText(source.second);
        if (!first.isEmpty() && !second.isEmpty())
            return first + QStringLiteral("、") + second;
        return first.isEmpty() ? second : first;
    }
    case From::Date: {
        // A missing date callback or an invalid date gives empty text, which removes the
        // placeholder; a valid date is written in the placeholder's own format.
        const QDate date = m_values.date ? m_values.date(source.objectName) : QDate();
        return date.isValid() ? date.toString(source.format) : QString();
    }
    }
    // Reached only by a source value outside the cases above; it yields empty text.
    return QString();
}

QString TemplateFiller::fill(const QString &line, const PlaceholderSet &set) const
{
    // A new Replacements is built on each call, so every line sees the field values as they are at
    // that moment.
    office::Replacements replacements(Qt::CaseSensitive);
    for (const Placeholder &p : set)
        replacements.set(p.name, value(p.value));
    return replacements.apply(line);
}

QString TemplateFiller::question(const QString &line) const
{
    return fill(line, m_rules.question);
}

QString TemplateFiller::wholeQuestion(const QString &line) const
{
    return fill(line, m_rules.wholeQuestion);
}

// The marker may stand anywhere in the question line, but without resume rules it is never
// honoured.
bool TemplateFiller::answersWithResume(const QString &questionLine) const
{
    return m_rules.resume && questionLine.contains(Grjl);
}

QString TemplateFiller::resume(bool asAnswer) const
{
    // Dereferences the resume rules without a check; the public callers and suggestion test
    // m_rules.resume first.
    const ResumeFields &f = *m_rules.resume;
    // The sentence always starts with "我叫", even when the name is empty; every other part is added
    // only when its text is set.
    QString sentence = QStringLiteral("我叫") + fieldText(f.name);
    const auto part = [&](const QString &before, const QString &text, const QString &after = QString()) {
        if (!text.isEmpty())
            sentence += before + text + after;
    };
    part(QStringLiteral("，曾用名"), fieldText(f.formerName));
    part(Comma, fieldText(f.sex));
    const QDate birth = m_values.date ? m_values.date(f.birthDate) : QDate();
    // The answer style writes 5 March 1990 as 1990年3月5日, the question style as 1990年03月05日.
    if (birth.isValid())
        sentence += Comma + birth.toString(asAnswer ? QStringLiteral("yyyy年M月d日") : QStringLiteral("yyyy年MM月dd日")) +
                    QStringLiteral("出生");
    // Marital status and health appear only in the question style; political status appears only
    // in the answer style.
    if (!asAnswer) {
        part(Comma, fieldText(f.maritalStatus));
        part(Comma, fieldText(f.health));
    }
    part(Comma, fieldText(f.ethnicGroup));
    part(Comma, fieldText(f.education), QStringLiteral("文化程度"));
    part(Comma, fieldText(f.nativePlace), QStringLiteral("人"));
    if (asAnswer)
        part(Comma, fieldText(f.politicalStatus));
    part(asAnswer ? QStringLiteral("，身份证号：") : QStringLiteral("，身份证号"), fieldText(f.idNumber));
    // The post is read before the work unit but appended after it; the answer style repeats it at
    // the end unless it is "无".
    const QString post = withoutLineBreaks(fieldText(f.post));
    part(QStringLiteral("，工作单位"), withoutLineBreaks(fieldText(f.workUnit)));
    part(QStringLiteral("，担任"), post);
    // The answer keeps the line breaks of address and telephone.
    const auto contact = [&](const QString &text) { return asAnswer ? text : withoutLineBreaks(text); };
    part(QStringLiteral("，家住"), contact(fieldText(f.residence)));
    part(QStringLiteral("，联系方式"), contact(fieldText(f.telephone)));
    // Only the answer style ends in "。"; the question style leaves the full stop to the caller.
    if (asAnswer) {
        if (post != QStringLiteral("无"))
            part(Comma, post);
        sentence += FullStop;
    }
    return sentence;
}

QString TemplateFiller::resumeQuestion() const
{
    return m_rules.resume ? resume(false) : QString();
}

QString TemplateFiller::resumeAnswer() const
{
    return m_rules.resume ? resume(true) : QString();
}

QString TemplateFiller::suggestion(const QString &answerLine) const
{
    const QString text = withoutAnswerMark(answerLine);
    QString filled;
    QString asWritten = text; // the template's own words, where the "#GRJL" marker is looked for
    // Pieces are used only when the kind has piece placeholders and the answer holds a full-width
    // comma; otherwise the whole line is filled with the wholeAnswer set.
    if (!m_rules.answerPiece.isEmpty() && text.contains(Comma)) {
        // A piece that names a person's value is kept only when that value is known; the
        // kept pieces get every value at once, so each is written once.
        office::Replacements person(Qt::CaseSensitive);
        for (const Placeholder &p : m_rules.answerPiece)
            person.set(p.name, value(p.value));
        QStringList kept;
        // With "#A是，#B住，好" where #A has a value and #B is empty, the pieces "#A是" and "好" are kept
        // ("好" has no "#"), giving "#A是，好。" before filling; a piece with "#" but no matched
        // placeholder is dropped.
        for (const QString &piece : SplitString(text, Comma)) {
            const QList<office::Replacements::Match> found = person.matches(piece);
            const bool known = std::any_of(found.begin(), found.end(), [](const office::Replacements::Match &m) {
                return m.value && !m.value->isEmpty();
            });
            if (known || !piece.contains(QLatin1Char('#')))
                kept << piece;
        }
        if (kept.isEmpty()) {
            filled = text; // every piece left out: the answer as the template has it
        } else {
            asWritten = kept.join(Comma);
            if (!asWritten.endsWith(FullStop))
                asWritten += FullStop;
            // Kept pieces are filled with the rest set and the piece set together, so placeholders
            // outside the pieces are still replaced.
            filled = fill(asWritten, m_rules.answerRest + m_rules.answerPiece);
        }
    } else {
        filled = fill(text, m_rules.wholeAnswer);
    }
    // When the marker is in the text as written, the whole filled answer is replaced by the
    // person's sentence.
    if (m_rules.resume && asWritten.contains(Grjl))
        filled = resume(true);
    // A filled line reduced to one separator, full-width or ASCII comma or full stop, becomes
    // empty.
    if (filled == Comma || filled == FullStop || filled == QStringLiteral(","))
        filled.clear();
    return filled;
}

QStringList TemplateFiller::suggestions(const QStringList &templateLines, const QString &question) const
{
    QStringList result;
    const QString wanted = question.trimmed();
    // Collecting starts at a line equal to the trimmed question and ends at the first line that is
    // not an answer line; with [Q, 答:a, 答:b, Q2] and question Q the result is a and b, filled.
    bool collecting = false;
    for (const QString &line : templateLines) {
        if (!collecting) {
            collecting = line.trimmed() == wanted;
            continue;
        }
        if (!IsAnswerLine(line)) {
            collecting = false; // this line is not compared with the question
            continue;
        }
        result << suggestion(line);
    }
    return result;
}

QString KeywordAnswer(const QString &question)
{
    // Later entries win because the loop keeps overwriting: "是否有车" matches both "是否" and "是否有" and
    // gives "有。".
    static const std::pair<const char16_t *, const char16_t *> keywords[] = {
        {u"是否", u"是。"}, {u"是否有", u"有。"}, {u"属实", u"属实。"},
        {u"还有", u"没有。"}, {u"为什么", u"不知道。"}, {u"明白", u"明白。"}};
    QString answer;
    for (const auto &[keyword, reply] : keywords) {
        if (question.contains(QString::fromUtf16(keyword)))
            answer = QString::fromUtf16(reply);
    }
    return answer;
}

} // namespace bilu
