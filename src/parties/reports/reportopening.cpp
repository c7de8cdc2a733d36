/*
 * Keeps one process-wide opener that OpenReportEditor forwards to. By default it only shows
 * message 26; SetReportOpener swaps it, and an empty function brings the default back.
 */
#include "parties/reports/reportopening.h"

#include "services/showmsg.h"

namespace bilu {
namespace {

void OpenProgramEditor(const Edition &, const ReportOpening &, QWidget *parent)
{
    ShowMsg(26, QStringLiteral("文书编辑器不可用"), 0, parent);
}

ReportOpener &opener()
{
    static ReportOpener current = OpenProgramEditor;
    return current;
}

} // namespace

void OpenReportEditor(const Edition &edition, const ReportOpening &opening, QWidget *parent)
{
    opener()(edition, opening, parent);
}

void SetReportOpener(ReportOpener replacement)
{
    opener() = replacement ? std::move(replacement) : ReportOpener(OpenProgramEditor);
}

} // namespace bilu
