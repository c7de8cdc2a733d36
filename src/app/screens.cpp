#include "app/screens.h"

#include "admin/departmentmanagement.h"
#include "admin/dictionarymanagement.h"
#include "admin/permissions.h"
#include "admin/usermanagement.h"
#include "archive/documentlist.h"
#include "archive/lendinglist.h"
#include "laws/lawmaintenance.h"
#include "laws/lawviewer.h"
#include "parties/enterpriselist.h"
#include "parties/enterprisepicker.h"
#include "parties/enterpriseregisterform.h"
#include "parties/personpicker.h"
#include "parties/personregisterform.h"
#include "parties/reports/reporteditor.h"
#include "parties/reports/reportlauncher.h"
#include "parties/reports/reportqueryform.h"
#include "print/ui/blankrecordform.h"
#include "print/ui/printsettingsform.h"
#include "recording/recordingslist.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"
#include "records/lists/listwordexport.h"
#include "records/lists/recordfiles.h"
#include "records/lists/recordlistwindow.h"
#include "records/sharing/grantwindows.h"
#include "templates/documenttemplateforms.h"
#include "templates/templatemaintenance.h"
#include "templates/templatesettings.h"
#include "templates/templatesharing.h"
#include "tools/backupwindow.h"
#include "tools/connectionwindows.h"
#include "tools/passwordwindows.h"
#include "tools/unitwindows.h"
#include "widgets/screenregistry.h"

namespace bilu {

// Each screen registers here under the screen name its menu item, button or label uses
// (shell/mainmenu.cpp for the main windows; "TfrmMMXG", "TfrmMMXG_bd" and "TfrmXTSD" for
// the icon buttons; "TfrmSJLJSZ" and "TfrmXTGX" for the login window's labels). Its item
// is enabled from then on. How it opens (docked in the work area, a modeless window, or a
// modal dialog) is the menu's affair; the factory only makes a new instance, without
// parent, and the opener keeps the one instance and frees it when it closes:
//
//   RegisterScreenTwins(QStringLiteral("TfrmYHGL"),
//                       [](const Edition &edition) { return new UserManagementForm(edition); });
//   RegisterScreen(QStringLiteral("TfrmBMGL"), [] { return new DepartmentManagementForm; });
void RegisterProgramScreens()
{
    // Record editors: one per kind and edition, also when a record list opened it.
    for (const KindDescription *kind : RecordKinds()) {
        if (!kind->hasEditor)
            continue;
        RegisterScreenTwins(kind->editorScreen(), [kind](const Edition &edition) -> QWidget * {
            return EditorRegistry::instance(*kind, edition.kind());
        });
    }
    // Sharing and handover of inquiry records (network inquiry list).
    RegisterScreen(QStringLiteral("TfrmBLXX_FX"), [] { return new GrantListWindow(ShareGrant()); });
    RegisterScreen(QStringLiteral("TfrmBLXX_YJ"), [] { return new GrantListWindow(HandoverGrant()); });
    // Record lists: one per kind and edition, docked in the work area.
    for (const KindDescription *kind : RecordKinds()) {
        if (!kind->list.built)
            continue;
        RegisterScreenTwins(kind->listScreen(), [kind](const Edition &edition) -> QWidget * {
            return new RecordListWindow(*kind, edition.kind());
        });
    }
    RegisterListWordExport();
    // Their exchange file, XML and JSON exports and the exchange file import.
    RegisterRecordFileCommands();
    // Recordings lists, opened by a record list's 浏览录音录像文件 for its current row's record.
    // The recordings list keeps its one window per kind and edition itself.
    for (const KindDescription *kind : RecordKinds()) {
        if (!kind->recording)
            continue;
        RegisterScreenTwins(kind->recordingsScreen(EditionKind::Network), [kind](const Edition &edition) -> QWidget * {
            return ShowRecordingsList(*kind->recording, edition.kind(),
                                      EditorRegistry::shared(*kind, edition.kind()).SelectedBLBH);
        });
    }
    // Print settings, opened modally by the previews' style buttons.
    RegisterScreenTwins(QStringLiteral("TfrmDYSZ"), [](const Edition &edition) { return new PrintSettingsForm(edition); });
    // Blank-record printing, opened by the record lists' 新建空白笔录.
    RegisterScreenTwins(QStringLiteral("TfrmKBBL"), [](const Edition &edition) { return new BlankRecordForm(edition.kind()); });

    // Administration.
    RegisterScreenTwins(QStringLiteral("TfrmYHGL"), [](const Edition &edition) { return new UserManagementForm(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmZDGL"), [](const Edition &edition) { return new DictionaryManagementForm(edition); });
    RegisterScreen(QStringLiteral("TfrmBMGL"), [] { return new DepartmentManagementForm; });
    RegisterScreen(QStringLiteral("TfrmQXGL"), [] { return new PermissionsForm; });

    // Laws and typical cases: the docked searches, the editors' law window, maintenance.
    RegisterScreenTwins(QStringLiteral("TfrmFLCXV"), [](const Edition &edition) { return new DockedLawSearch(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmFLCXVS"), [](const Edition &edition) { return new LawSearchWindow(edition); });
    RegisterScreen(QStringLiteral("TfrmLACXV"), [] { return new DockedCaseSearch; });
    RegisterScreenTwins(QStringLiteral("TfrmFLFG_GL"), [](const Edition &edition) { return new LawLibraryMaintenance(edition); });

    // Templates: the settings pages, question templates and their shares, document templates.
    RegisterScreenTwins(QStringLiteral("TfrmMBGL"), [](const Edition &edition) { return new TemplateSettingsPage(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmTHMB_GL"), [](const Edition &edition) { return new QuestionTemplateMaintenance(edition); });
    RegisterScreen(QStringLiteral("TfrmTHMB_FX"), [] { return new TemplateShareList; });
    RegisterScreen(QStringLiteral("TfrmDCMB_GL"), [] { return new ExportTemplateMaintenance; });
    RegisterScreenTwins(QStringLiteral("TfrmCQMB_GL"), [](const Edition &edition) { return new SubmissionTemplateMaintenance(edition); });

    // System tools: the login window's labels, the icon buttons and the system menus.
    RegisterLoginScreens();
    RegisterScreen(QStringLiteral("TfrmXTSD"), [] { return new SystemLockForm; });
    RegisterScreenTwins(QStringLiteral("TfrmMMXG"), [](const Edition &edition) { return new PasswordChangeForm(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmSJBF"), [](const Edition &edition) { return new BackupWindow(edition); });
    RegisterScreen(QStringLiteral("TfrmDWSZ_bd"), [] { return new UnitSettingsForm; });

    // Inspected parties: the registers, the pickers the editors open, the standalone list.
    RegisterScreenTwins(QStringLiteral("TfrmJCDXGL"), [](const Edition &edition) { return new PersonRegisterForm(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmRYCXS"), [](const Edition &edition) { return new PersonPicker(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmQYGL"), [](const Edition &edition) { return new EnterpriseRegisterForm(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmQYXZ"), [](const Edition &edition) { return new EnterprisePicker(edition); });
    RegisterScreen(QStringLiteral("TfrmQYCX_bd"), [] { return new EnterpriseList(Edition::standalone()); });

    // Document reports: the editor the launcher and the report query open (ShowReportEditor).
    RegisterScreenTwins(QStringLiteral("TfrmCQBG_OLE"), [](const Edition &edition) { return new ReportEditor(edition); });
    // The launcher and the report query, docked.
    RegisterScreenTwins(QStringLiteral("TfrmCQBG"), [](const Edition &edition) { return new ReportLauncher(edition); });
    RegisterScreenTwins(QStringLiteral("TfrmCQBG_WSCX"), [](const Edition &edition) { return new ReportQueryForm(edition); });

    // Document registers, docked.
    RegisterScreenTwins(QStringLiteral("TfrmDASW_CX"), [](const Edition &edition) {
        return new DocumentList(DocumentDirection::Incoming, edition);
    });
    RegisterScreenTwins(QStringLiteral("TfrmDAFW_CX"), [](const Edition &edition) {
        return new DocumentList(DocumentDirection::Outgoing, edition);
    });
    RegisterScreenTwins(QStringLiteral("TfrmDAJY_CX"), [](const Edition &edition) { return new LendingList(edition); });
}

void RegisterLoginScreens()
{
    RegisterScreen(QStringLiteral("TfrmSJLJSZ"), [] { return new ConnectionSettingsForm; });
    RegisterScreen(QStringLiteral("TfrmXTGX"), [] { return new UpdateCheckForm; });
}

} // namespace bilu
