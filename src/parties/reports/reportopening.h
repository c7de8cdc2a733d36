#pragma once

#include "services/edition.h"

#include <QString>

#include <functional>

class QWidget;

namespace bilu {

// What an opener hands the report editor before it shows it modally.
struct ReportOpening
{
    QString ReportFile; // a new report: the template's name in the user's index, or a document's full path
    QString ReportQYBH; // the enterprise of the report
    QString ReportMode; // "2" change the stored report, "9" copy it; empty for a new report
    QString ReportNo;   // the stored report's XH; empty for a new report
};

// Shows the report editor of the edition modally and returns when it is closed.
using ReportOpener = std::function<void(const Edition &, const ReportOpening &, QWidget *parent)>;

void OpenReportEditor(const Edition &edition, const ReportOpening &opening, QWidget *parent);

// Replaces the editor the screens open (tests watch what they ask for); an empty function
// restores the program's editor.
void SetReportOpener(ReportOpener opener);

} // namespace bilu
