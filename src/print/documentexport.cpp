/*
 * Fills office templates from stored records: a row is read by its number, session values (unit
 * names, the layout's category and title, the current time) are merged in, each placeholder rule
 * becomes a replacement or a kept placeholder, and the stored body text becomes paragraphs. The
 * session's user params and print layout set the date length, the line prefix, whether the first
 * line keeps its label, the indent and the template suffix. DocumentExport picks the description
 * (its standalone variant where one exists for that edition), the template, and the flavour,
 * remembering WPS per unit in the session. write then opens, fills and saves the document and
 * reports a status, a message and a step number.
 */
#include "print/documentexport.h"

#include "core/clock.h"
#include "core/inifile.h"
#include "core/datepattern.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textutils.h"
#include "platform/db/sql.h"
#include "platform/office/officeerror.h"
#include "services/edition.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace bilu {
namespace {

bool missing(const QString &value)
{
    // A value of blanks only counts as missing, the same as an empty one.
    return TrimBlanks(value).isEmpty();
}

QString labelOf(const DocumentExportDescription &description, const QString &key)
{
    // Falls back to the key itself when the description gives it no label.
    return description.labels.value(key, key);
}

QString momentText(const DocumentExportDescription &description, const ExportValues &values, const QList<MomentPart> &parts)
{
    // Parts with an empty key add their pattern as literal text; each keyed part must hold a value
    // that storedMoment reads as a valid date, else the whole text fails with an ExportValueError
    // naming the part's label.
    QString out;
    for (const MomentPart &part : parts) {
        if (part.key.isEmpty()) {
            out += part.pattern;
            continue;
        }
        const QString value = values.value(part.key);
        if (missing(value))
            throw ExportValueError(QStringLiteral("%1为空，无法导出").arg(labelOf(description, part.key)));
        const QDateTime moment = storedMoment(value);
        if (!moment.isValid())
            throw ExportValueError(QStringLiteral("%1“%2”不是有效的日期").arg(labelOf(description, part.key), TrimBlanks(value)));
        out += FormatDatePattern(part.pattern, moment);
    }
    return out;
}

// The value of one rule; none when the placeholder stays in the document.
std::optional<QString> ruleValue(const DocumentExportDescription &description, const PlaceholderRule &rule, const ExportValues &values,
                                 const ExportSettings &settings)
{
    // Kept leaves the placeholder in the document; any other blanks value is a count, so 4 gives
    // four spaces.
    auto filler = [&rule]() -> std::optional<QString> {
        if (rule.blanks == PlaceholderRule::Kept)
            return std::nullopt;
        return QString(rule.blanks, u' ');
    };
    switch (rule.kind) {
    case PlaceholderRule::Kind::Text: {
        const QString raw = values.value(rule.keys.value(0));
        // Only a trimming rule drops surrounding blanks, so an untrimmed value of spaces is not
        // empty and is used as it stands.
        const QString value = rule.trim ? TrimBlanks(raw) : raw;
        if (value.isEmpty())
            return filler();
        return value;
    }
    case PlaceholderRule::Kind::Joined: {
        const QString first = TrimBlanks(values.value(rule.keys.value(0)));
        const QString second = TrimBlanks(values.value(rule.keys.value(1)));
        // The separator goes in only when both halves are present: "A" and "" give "A", "A" and
        // "B" give "A", separator, "B".
        const QString joined = first.isEmpty() || second.isEmpty() ? first + second : first + rule.separator + second;
        if (joined.isEmpty())
            return filler();
        return joined;
    }
    case PlaceholderRule::Kind::Moment: {
        // A blank presence value gives the filler before any date is read, so no date error is
        // raised for it.
        if (!rule.presence.isEmpty() && missing(values.value(rule.presence)))
            return filler();
        const std::optional<QList<MomentPart>> &form = settings.longDateTimes ? rule.longForm : rule.shortForm;
        // A rule with no form for the chosen date length keeps its placeholder.
        if (!form)
            return std::nullopt;
        return momentText(description, values, *form);
    }
    }
    // Reached only for a kind outside the three handled ones.
    return std::nullopt;
}

// The lines of a stored text as a list of strings holds them: CR LF, CR and LF each end a
// line, and a break at the very end opens no further line.
QStringList storedLines(const QString &content)
{
    // Empty content yields no lines rather than one empty line.
    if (content.isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = content.split(breaks);
    // "a\nb\n" gives "a", "b"; a lone "\n" splits into two empty strings and keeps one.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The label a stored line starts with, blanks and control characters before it aside.
std::optional<QString> labelOf(const QString &line, const QStringList &markers)
{
    const QString trimmed = TrimBlanks(line);
    // The first marker in list order that the trimmed line starts with wins, so a marker that
    // begins another must come after it.
    const auto marker = std::find_if(markers.cbegin(), markers.cend(), [&](const QString &m) { return trimmed.startsWith(m); });
    if (marker == markers.cend())
        return std::nullopt;
    return *marker;
}

// The title typed into a layout file, else the category's name.
QString titleIn(const IniFile &layoutFile, const QString &name)
{
    const QString typed = layoutFile.value(QStringLiteral("笔录名称设置"), QStringLiteral("blmc"), QString());
    // A typed title of blanks only gives way to the name; any other typed title is returned
    // untrimmed.
    return TrimBlanks(typed).isEmpty() ? name : typed;
}

QString findTemplateIn(const QStringList &folders, const QString &category, const QString &suffix)
{
    // Folders are searched in order, and in each the .docx before the .doc.
    for (const QString &folder : folders) {
        for (const char *extension : {".docx", ".doc"}) {
            const QString path = SafeChildPath(folder, category + suffix + QLatin1String(extension));
            // A name SafeChildPath refuses ends the whole search with no result rather than moving
            // on to the next folder.
            if (path.isEmpty())
                return {};
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

} // namespace

ExportSettings SessionExportSettings()
{
    return SessionExportSettings(Session().PrintLayout);
}

ExportSettings SessionExportSettings(const PrintLayout &layout)
{
    const SessionState &s = Session();
    ExportSettings settings;
    settings.longDateTimes = s.UserParams.longDatetime == QLatin1String("1");
    settings.linePrefix = s.UserParams.g_thqzkg;
    settings.firstMarker = layout.dcthnrqz == QLatin1String("1");
    // Any other body alignment leaves the indent at its default.
    if (layout.thnr_sj == QStringLiteral("首行缩进"))
        settings.indent = office::LineIndent::FirstLine;
    else if (layout.thnr_sj == QStringLiteral("悬挂缩进"))
        settings.indent = office::LineIndent::Hanging;
    return settings;
}

void AddSessionExportValues(ExportValues &values)
{
    AddSessionExportValues(values, Session().PrintLayout);
}

void AddSessionExportValues(ExportValues &values, const PrintLayout &layout)
{
    const SessionState &s = Session();
    values.insert(QStringLiteral("unitname"), s.UnitInfo.UnitName);
    values.insert(QStringLiteral("unitshortname"), s.UnitInfo.UnitShortName);
    values.insert(QStringLiteral("unitfullname"), SystemInfo().UnitFullName);
    values.insert(QStringLiteral("unitabbrev"), SystemInfo().UnitAbbrev);
    values.insert(QStringLiteral("layout.lb"), layout.lb);
    values.insert(QStringLiteral("layout.dwmc1"), layout.dwmc1);
    values.insert(QStringLiteral("layout.blmc"), layout.blmc);
    // The moment of the export, formatted once here; templates read it under "today".
    values.insert(QStringLiteral("today"), currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString ExportTemplateSuffix(const QString &ruling, const QString &secondUnitLine)
{
    QString suffix;
    // For example "带实线" with a second unit line gives "_s_2z"; an unknown ruling gives no ruling
    // part, leaving just "_2z" or nothing.
    if (ruling == QStringLiteral("带虚线"))
        suffix = QStringLiteral("_x");
    else if (ruling == QStringLiteral("带实线"))
        suffix = QStringLiteral("_s");
    else if (ruling == QStringLiteral("空白") || ruling == QStringLiteral("不带线"))
        suffix = QStringLiteral("_w");
    if (!TrimBlanks(secondUnitLine).isEmpty())
        suffix += QStringLiteral("_2z");
    return suffix;
}

ExportValues RecordExportValues(const QSqlRecord &row)
{
    ExportValues values;
    for (int i = 0; i < row.count(); ++i)
        values.insert(row.fieldName(i).toLower(), fieldText(row, row.fieldName(i)));
    return values;
}

PrintLayout LoadExportLayout(const QString &category)
{
    const SessionState &s = Session();
    PrintLayout layout = s.PrintLayout;
    QString suffix;
    // Only with print_ys set does the category replace the layout's category and pick its own
    // layout file; otherwise the suffix stays empty.
    if (s.UserParams.print_ys == QLatin1String("1")) {
        layout.lb = TrimBlanks(category);
        suffix = CategorySuffix(s.UserParams.print_ys, layout.lb);
    }
    // The keys of the print settings form; the title lines' extras, the body's line space and
    // the header's scale are not among them.
    static const QStringList unread = {QStringLiteral("blmc"), QStringLiteral("blmc_"), QStringLiteral("blmc_topline_top_d"),
                                       QStringLiteral("thnr_linespace"), QStringLiteral("header_syxs")};
    const IniFile ini(LayoutFilePath(suffix));
    for (const LayoutKey &k : layoutKeys()) {
        // Keys in the unread list keep the session layout's values instead of being replaced from
        // the file.
        if (!unread.contains(k.key))
            layout.*k.member = ini.value(k.section, k.key, QString());
    }
    for (const MarginKey &k : marginKeys())
        layout.*k.member = ParseMargin(ini.value(PageSection, k.key, QStringLiteral("0")));
    layout.blmc = titleIn(ini, TrimBlanks(category));
    return layout;
}

QString ExportTitle(const QString &category)
{
    const QString name = TrimBlanks(category);
    // Unlike LoadExportLayout, the suffix is always asked of CategorySuffix, with print_ys passed
    // along.
    return titleIn(IniFile(LayoutFilePath(CategorySuffix(Session().UserParams.print_ys, name))), name);
}

QString FindExportTemplate(const QString &category, const QString &suffix, const QString &fallback)
{
    const QString found = FindExportTemplate(category, suffix);
    // The fallback category is tried only when the category's own search finds nothing, and then
    // only in the program's local folder.
    if (!found.isEmpty() || fallback.isEmpty())
        return found;
    return findTemplateIn({ProgramFolder() + QStringLiteral("local/导出模板")}, fallback, suffix);
}

QString FindExportTemplate(const QString &category, const QString &suffix)
{
    return findTemplateIn({UserFolderPath(QStringLiteral("导出模板")), ProgramFolder() + QStringLiteral("local/导出模板")},
                          category, suffix);
}

QString FindProgramExportTemplate(const QString &category, const QString &suffix)
{
    return findTemplateIn({ProgramFolder() + QStringLiteral("导出模板")}, category, suffix);
}

QString FindUserExportTemplate(const QString &category, const QString &suffix)
{
    return findTemplateIn({UserFolderPath(QStringLiteral("导出模板"))}, category, suffix);
}

QStringList ExportBody(const QString &content, const QStringList &markers, const ExportSettings &settings,
                       ExportFlavour flavour)
{
    const QStringList lines = storedLines(content);
    QStringList paragraphs;
    // Each stored line yields exactly one paragraph, so paragraph count equals line count.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const std::optional<QString> marker = labelOf(line, markers);
        QString paragraph;
        if (!marker) {
            paragraph = line;
        } else {
            // The first line's label is left out unless firstMarker is set; BuildExportPlan then
            // supplies it as leadLabel.
            if (i > 0 || settings.firstMarker)
                paragraph = *marker;
            QString rest = line;
            // With an empty prefix this finds the marker itself: "问：几点到的" loses "问：" here and
            // becomes "问：" plus "几点到的".
            const qsizetype prefixed = rest.indexOf(settings.linePrefix + *marker);
            if (prefixed >= 0) {
                rest.remove(prefixed, settings.linePrefix.size() + marker->size());
            } else if (flavour == ExportFlavour::Wps) {
                // A line typed without the prefix (the keys never write it) keeps no label of
                // its own in front of the one put before it, or the label would stand twice.
                rest.remove(rest.indexOf(*marker), marker->size());
            }
            // The Word flavour also drops the marker a second time; the WPS flavour keeps it.
            if (flavour == ExportFlavour::Word) {
                const qsizetype again = rest.indexOf(*marker);
                if (again >= 0)
                    rest.remove(again, marker->size());
            }
            paragraph += rest;
        }
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

office::FillPlan BuildExportPlan(const DocumentExportDescription &description, const ExportValues &values,
                                 const ExportSettings &settings, ExportFlavour flavour)
{
    office::FillPlan plan;
    // "#DW" never fills the start of "#DWMC" where the kind knows no "#DWMC".
    plan.replacements = office::Replacements(Qt::CaseInsensitive, office::Replacements::Names::Whole);
    // Rules run in order, so for one placeholder a later rule's replacement or keep meets what an
    // earlier one left.
    for (const PlaceholderRule &rule : description.placeholders) {
        if (rule.flavour && *rule.flavour != flavour) {
            // Another rule may fill it in this flavour.
            if (!plan.replacements.valueOf(rule.placeholder))
                plan.replacements.keep(rule.placeholder);
            continue;
        }
        const std::optional<QString> value = ruleValue(description, rule, values, settings);
        if (value)
            plan.replacements.set(rule.placeholder, *value);
        else
            plan.replacements.keep(rule.placeholder);
    }
    plan.indentParagraph = description.indentParagraph;
    plan.indent = settings.indent;
    // The body is read from the merged values under the description's body column, as stored,
    // before the splitting into lines.
    const QString content = values.value(description.bodyColumn);
    plan.body = ExportBody(content, description.markers, settings, flavour);
    // The body leaves the first line's label to a template that ends with it; a template
    // that does not gets it all the same, so the first question keeps its "问：".
    if (!settings.firstMarker && !plan.body.isEmpty())
        plan.leadLabel = labelOf(storedLines(content).first(), description.markers).value_or(QString());
    return plan;
}

ExportFlavour ChooseExportFlavour(const QString &setting, bool libreOfficeInstalled)
{
    // The setting is matched trimmed and case-insensitively; anything else, empty included, means
    // WPS when LibreOffice is installed and Word otherwise.
    const QString chosen = setting.trimmed();
    if (chosen.compare(QLatin1String("Word"), Qt::CaseInsensitive) == 0)
        return ExportFlavour::Word;
    if (chosen.compare(QLatin1String("WPS"), Qt::CaseInsensitive) == 0)
        return ExportFlavour::Wps;
    return libreOfficeInstalled ? ExportFlavour::Wps : ExportFlavour::Word;
}

QString ExportFailureText(const ExportOutcome &outcome, ExportFlavour flavour)
{
    if (outcome.status == ExportOutcome::Status::NoOffice)
        return QStringLiteral("请先安装Microsoft office 2010 或者 WPS 2013 软件!");
    // Word failures carry the step after ":wst:", e.g. "message:wst:3"; WPS failures show the
    // message alone.
    if (flavour == ExportFlavour::Word)
        return outcome.message + QStringLiteral(":wst:") + QString::number(outcome.step);
    return outcome.message;
}

DocumentExport::DocumentExport(const DocumentExportDescription &description, EditionKind edition)
    : m_description(edition == EditionKind::Standalone && description.standalone ? *description.standalone : description), m_edition(edition)
{
}

std::optional<ExportValues> DocumentExport::readRecord(const QString &number) const
{
    // The number is trimmed and bound as a parameter; the table and column names go into the SQL
    // text from the description.
    const std::optional<QSqlRecord> row =
        selectRow(Edition(m_edition).connection(),
                  QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_description.table, m_description.numberColumn), {number.trimmed()});
    if (!row)
        return std::nullopt;
    return RecordExportValues(*row);
}

QString DocumentExport::suggestedName(const ExportValues &record, const QString &personName, const QString &extension) const
{
    // For example a record name "甲", person "乙" and ".docx" give "甲-乙" followed by the 14-digit
    // timestamp and ".docx".
    const QString name = (readsRecord() ? TrimBlanks(record.value(m_description.nameColumn.toLower())) + QLatin1Char('-')
                                                + TrimBlanks(personName)
                                          : m_description.fixedName)
                         + currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + extension;
    // A name IsSafeFileName rejects gives an empty string, not a corrected name.
    return IsSafeFileName(name) ? name : QString();
}

QString DocumentExport::findTemplate(const ExportValues &record) const
{
    return findTemplate(record, Session().PrintLayout);
}

QString DocumentExport::findTemplate(const ExportValues &record, const PrintLayout &layout) const
{
    // The record is copied so the session values are added without changing the caller's values.
    ExportValues values = record;
    AddSessionExportValues(values, layout);
    const QString name = category(values);
    const QString suffix = ExportTemplateSuffix(layout.thnr_gs, layout.dwmc1);
    // Program templates take precedence over user-only templates, and both skip the fallback
    // category.
    if (m_description.programTemplates)
        return FindProgramExportTemplate(name, suffix);
    if (m_description.userTemplatesOnly)
        return FindUserExportTemplate(name, suffix);
    return FindExportTemplate(name, suffix, m_description.fallbackTemplate);
}

QString DocumentExport::category(const ExportValues &record) const
{
    if (!m_description.fixedCategory.isEmpty())
        return m_description.fixedCategory;
    // The category column is looked up lowercased to match RecordExportValues.
    return TrimBlanks(record.value(m_description.categoryColumn.toLower()));
}

ExportFlavour DocumentExport::chooseFlavour(const QString &setting, bool libreOfficeInstalled) const
{
    ExportFlavour flavour = ChooseExportFlavour(setting, libreOfficeInstalled);
    if (!m_description.keepsWps)
        return flavour;
    QStringList &kept = Session().WpsExports;
    // The unit is named by wpsUnit, else the table when a record is read, else the fixed name,
    // then "/network" or "/standalone".
    const QString owner = !m_description.wpsUnit.isEmpty() ? m_description.wpsUnit : readsRecord() ? m_description.table : m_description.fixedName;
    const QString unit = owner + (m_edition == EditionKind::Network ? QStringLiteral("/network") : QStringLiteral("/standalone"));
    // Only the automatic choice (the one that depends on LibreOffice) follows what an
    // earlier export took; a setting decides alone.
    const bool automatic = ChooseExportFlavour(setting, !libreOfficeInstalled) != flavour;
    if (automatic && kept.contains(unit))
        flavour = ExportFlavour::Wps;
    // Once WPS is used for a unit it is recorded for the session, so later automatic choices for
    // that unit stay WPS even without LibreOffice.
    if (flavour == ExportFlavour::Wps && !kept.contains(unit))
        kept.append(unit);
    return flavour;
}

ExportOutcome DocumentExport::write(const QString &templatePath, ExportValues record, const QString &target,
                                    ExportFlavour flavour, office::LibreOffice &office) const
{
    return write(templatePath, std::move(record), target, flavour, office, Session().PrintLayout);
}

ExportOutcome DocumentExport::write(const QString &templatePath, ExportValues record, const QString &target,
                                    ExportFlavour flavour, office::LibreOffice &office, const PrintLayout &layout,
                                    const std::function<void(const std::function<void()> &)> &runner) const
{
    using Status = ExportOutcome::Status;
    // The office check comes first, so a missing office is reported with step 298 before any value
    // is read.
    if (office::NeedsLibreOffice(templatePath, target) && !office.available())
        return {Status::NoOffice, QString(), 298};
    AddSessionExportValues(record, layout);
    office::FillPlan plan;
    try {
        plan = BuildExportPlan(m_description, record, SessionExportSettings(layout), flavour);
    } catch (const ExportValueError &e) {
        // A missing or invalid value stops the export before the template is opened, reported as
        // step 3.
        return {Status::Failed, e.message(), 3};
    }
    ExportOutcome outcome;
    const auto work = [&] {
        // The step stays 2988 while the template opens and becomes 3 once it is open, so the
        // failure text tells which stage failed.
        int step = 2988;
        try {
            office::DocxDocument document = office::OpenTemplate(templatePath, office);
            step = 3;
            office::Fill(document, plan);
            office::WriteDocument(document, target, office);
        } catch (const office::OfficeUnavailable &) {
            // An unavailable office while opening or writing reports NoOffice with the same step
            // 298 as the early check.
            outcome = {Status::NoOffice, QString(), 298};
        } catch (const Error &e) {
            outcome = {Status::Failed, e.message(), step};
        }
    };
    if (runner)
        runner(work);
    else
        work();
    return outcome;
}

} // namespace bilu
