#include "records/lists/listwordexport.h"

#include "records/editors/kinddescription.h"
#include "records/lists/listexports.h"

#include "platform/office/libreoffice.h"
#include "print/documentexport.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "widgets/backgroundwork.h"
#include "widgets/desktop.h"

namespace bilu {
namespace {

WriteResult writeWordDocument(const ExportJob &job)
{
    const ListDescription &list = job.kind.list;
    const DocumentExportDescription *description = list.documentExport[job.edition];
    if (!description)
        return WriteResult::Failed;
    const DocumentExport exporter(*description, job.edition);
    const ExportValues record = RecordExportValues(job.record);
    // A layout of this export's own: the session's layout is never changed by it. Its
    // title is the record's own also where the session's layout is used as it stands,
    // whichever record a preview showed last.
    const QString category = exporter.category(record);
    PrintLayout layout = Session().PrintLayout;
    if (list.exportLoadsLayout[job.edition])
        layout = LoadExportLayout(category);
    else
        layout.blmc = ExportTitle(category);
    const QString templatePath = exporter.findTemplate(record, layout);
    if (templatePath.isEmpty()) {
        showMessage({QStringLiteral("提示"), QStringLiteral("文件不存在，程序退出！"), MsgButtons::Ok, MsgIcon::Stop, job.list});
        return WriteResult::Failed;
    }
    office::LibreOffice office;
    const ExportFlavour flavour = exporter.chooseFlavour(SystemInfo().OfficeFlavour, office.available());
    // LibreOffice may take seconds: the list keeps painting meanwhile.
    const ExportOutcome outcome = exporter.write(templatePath, record, job.path, flavour, office, layout,
                                                 [&job](const std::function<void()> &work) { RunWhilePainting(job.list, work); });
    if (outcome.status != ExportOutcome::Status::Written) {
        ShowMsg(26, ExportFailureText(outcome, flavour), 26, job.list);
        return WriteResult::CloseList;
    }
    OpenExportedFile(job.path, job.list);
    return WriteResult::Written;
}

// Without LibreOffice only a .docx can be written, so that is what is proposed.
QString proposedExtension()
{
    return office::LibreOffice().available() ? QStringLiteral("doc") : QStringLiteral("docx");
}

} // namespace

void RegisterListWordExport()
{
    RegisterRecordWriter(QStringLiteral("word"), writeWordDocument, proposedExtension);
}

} // namespace bilu
