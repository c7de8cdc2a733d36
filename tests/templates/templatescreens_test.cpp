// The template screens offscreen: the network picker, maintenance and sharing over the
// test server; the standalone maintenance over real index and text files; the document
// template screens with real files; the settings pages.
#include "templates/documenttemplateforms.h"
#include "templates/questiontemplate.h"
#include "templates/templatemaintenance.h"
#include "templates/templatepicker.h"
#include "templates/templatesettings.h"
#include "templates/templatesharing.h"

#include "services/network_fixture.h"

#include "admin/searchbar.h"
#include "widgets/gbklimit.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "core/clock.h"
#include "services/messages.h"
#include "support/frame_close.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace bilu;

namespace {

// Puts one xtyhcs row in place for user 0101 with all three template stamps at Old, so a test can
// tell whether a screen stamped by comparing against Old; the files the tests touch sit under
// "local/" because of the user folder set here.
class TemplateScreens : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        removeShippedTemplates();
        Session().UserFolder = QStringLiteral("local");
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, thmb_ver, dcmb_ver, cbmb_ver) VALUES ('0101', ?, ?, ?)"),
             {Old, Old, Old});
    }

    // Inserts a question template in category 01 with MRBJ 0; valid and isPublic go to SFYX and
    // SFGK as 0 or 1. The default body uses CRLF, the form the maintenance screen stores, as the
    // 010004 check shows.
    void addTemplate(const char *number, const char *name, const char *owner, int valid, int isPublic,
                     const char *body = "问：你的姓名？\r\n答：我叫#XM。\r\n")
    {
        exec(QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK) VALUES ('01', ?, ?, ?, ?, ?, 0, ?)"),
             {QString::fromUtf8(number), QString::fromUtf8(name), QString::fromUtf8(body), QString::fromUtf8(owner), valid,
              isPublic});
    }
    // The stamp comes back as fixed-width "YYYY-MM-DD HH:MM:SS" text, the same shape as Old, so
    // plain string comparison orders it by time.
    QString stamp(const char *column)
    {
        return text(QStringLiteral("SELECT DATE_FORMAT(%1, '%Y-%m-%d %H:%i:%s') FROM xtyhcs WHERE yhbh = '0101'")
                        .arg(QLatin1String(column)));
    }
    // Texts of one model column, top to bottom; each row is expected to have an item at that
    // column.
    static QStringList column(QStandardItemModel *model, int col)
    {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->item(row, col)->text();
        return out;
    }

    const QString Old = QStringLiteral("2020-01-01 00:00:00");
};

// Making a row current is enough for these screens to fill their detail fields from it, as the
// owner and text checks after each call show.
void selectRow(QTableView *grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

} // namespace

TEST_F(TemplateScreens, ThePickerOffersOwnPublicAndSharedTemplatesAndReturnsTheChosenText)
{
    // Of four templates, the default search shows the own one and admin's, in that order; 0202's
    // private ones appear only through a share.
    addTemplate("010001", "系统模板", "admin", 1, 0);
    addTemplate("010002", "自己的模板", "0101", 1, 0, "问：甲\r\n答：乙\r\n问：丙");
    addTemplate("010003", "他人私有", "0202", 1, 0);
    addTemplate("010004", "分享给我", "0202", 1, 0);
    // The share names [0101] among its users and runs from today for three days, so 分享给我 is listed
    // under rd2.
    exec(QStringLiteral("INSERT INTO thmb_fxgx (mbbh, fxfw, yxkssj, yxjssj, fxsj, yhbh, sfyx) VALUES "
                        "('010004', '[0101],[0303]', CURDATE(), CURDATE() + INTERVAL 3 DAY, NOW(), '0202', 1)"));
    QuestionTemplatePicker picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("笔录提问模板查询"));
    EXPECT_EQ(picker.listModel()->rowCount(), 0); // nothing until 查询
    // The box is cleared to show that 查询 refills it with 100.
    picker.searchBar->edttk->clear();
    picker.searchBar->btnLogin->click();
    EXPECT_EQ(picker.searchBar->edttk->text(), QStringLiteral("100"));
    EXPECT_EQ(column(picker.listModel(), 0), (QStringList{QStringLiteral("自己的模板"), QStringLiteral("系统模板")}));
    EXPECT_EQ(picker.searchBar->lblResult->text(), QStringLiteral("2条匹配记录"));

    picker.rd2->setChecked(true);
    picker.searchBar->btnLogin->click();
    ASSERT_EQ(column(picker.listModel(), 0), QStringList{QStringLiteral("分享给我")});
    // Column 2 of the shared list shows the owner, 0202.
    EXPECT_EQ(picker.listModel()->item(0, 2)->text(), QStringLiteral("0202"));

    picker.rd1->setChecked(true);
    picker.searchBar->edtMC->setText(QStringLiteral("自己"));
    picker.searchBar->btnLogin->click();
    ASSERT_EQ(picker.listModel()->rowCount(), 1);
    // 查看 shows the text; a second 查看 keeps the open viewer.
    picker.btnXG->click();
    ASSERT_TRUE(QuestionTemplatePicker::viewer());
    // The stored CRLF shows as plain newlines, and the missing final line end stays missing.
    EXPECT_EQ(QuestionTemplatePicker::viewer()->Memo1->toPlainText(), QStringLiteral("问：甲\n答：乙\n问：丙"));
    // The viewer is held by the picker class, so the second 查看 can be checked to return the same
    // window.
    TemplateTextViewer *first = QuestionTemplatePicker::viewer();
    picker.btnXG->click();
    EXPECT_EQ(QuestionTemplatePicker::viewer(), first);
    first->close();
    // Deletions posted by the close are carried out before the grid is used again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    selectRow(picker.DBGrid, 0);
    // The double-click handler is called directly; it accepts the dialog and splits the template
    // into lines with the CRLF gone.
    picker.DBGridDblClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedMBBH, QStringLiteral("010002"));
    EXPECT_EQ(picker.SelectedMBMC, QStringLiteral("自己的模板"));
    EXPECT_EQ(picker.TemplateLines, (QStringList{QStringLiteral("问：甲"), QStringLiteral("答：乙"), QStringLiteral("问：丙")}));
}

TEST_F(TemplateScreens, NetworkMaintenanceNumbersStampsAndLeavesOtherUsersTemplatesAlone)
{
    addTemplate("010001", "系统模板", "admin", 1, 0);
    addTemplate("010002", "他人公开", "0202", 1, 1);
    addTemplate("010003", "他人私有", "0202", 1, 0);
    // The network edition fills its list on opening, without a 查询 click, unlike the picker.
    QuestionTemplateMaintenance form(Edition::network());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("笔录提问模板管理"));
    // The admin template and 0202's public one are listed; 0202's private one is not.
    EXPECT_EQ(column(form.listModel(), 1), (QStringList{QStringLiteral("系统模板"), QStringLiteral("他人公开")}));
    EXPECT_EQ(form.searchBar->lblResult->text(), QStringLiteral("2条匹配记录"));

    // Another user's public template: browsed, but 修改 and 删除 do nothing.
    selectRow(form.DBGrid, 1);
    EXPECT_EQ(form.owner->text(), QStringLiteral("0202"));
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    form.TbtnDelete->click();
    // No question shown and still three rows: the delete click did nothing.
    EXPECT_TRUE(state.messages.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM thmb")), 3);

    // A new template keeps the public flag shown before; valid checked, default not.
    form.TbtnAdd->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    EXPECT_EQ(form.owner->text(), QStringLiteral("0101"));
    EXPECT_TRUE(form.chkSFYX->isChecked());
    EXPECT_FALSE(form.chkMRBJ->isChecked());
    EXPECT_TRUE(form.chkSFGK->isChecked());
    // While inserting, TbtnEdit saves; an empty name is refused with a message.
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("名称不允许为空，请输入!"));
    // Names that would leave the clients' template folders are refused.
    for (const char *bad : {"../询问", "a/b"}) {
        form.name->setText(QString::fromUtf8(bad));
        form.TbtnEdit->click();
        EXPECT_EQ(form.editState(), ListEditForm::EditInsert) << bad;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM thmb")), 3) << bad;
    }
    form.name->setText(QStringLiteral("企业负责人询问"));
    form.text->setPlainText(QStringLiteral("问：你在#GZDW担任什么职务？\n答：我担任#ZW。"));
    form.chkSFGK->setChecked(false);
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    // The new number follows the others, here 010004 after 010001 to 010003, the owner is the
    // current user, and the text is stored with CRLF and a final line end.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(MBBH, '|', YHBH, '|', SFGK, '|', MBNR) FROM thmb WHERE MBMC = '企业负责人询问'")),
              QStringLiteral("010004|0101|0|问：你在#GZDW担任什么职务？\r\n答：我担任#ZW。\r\n"));
    EXPECT_GT(stamp("thmb_ver"), Old);

    // The own template is changed; deleting asks first and stamps nothing.
    exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?"), {Old});
    // The row is looked up by name rather than assumed to be last.
    const int own = int(column(form.listModel(), 1).indexOf(QStringLiteral("企业负责人询问")));
    ASSERT_GE(own, 0);
    selectRow(form.DBGrid, own);
    // Cancel is answered first and must leave the row; OK then removes it.
    state.messages.answer(IdCancel);
    form.TbtnDelete->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM thmb WHERE MBBH = '010004'")), 1);
    state.messages.answer(IdOk);
    form.TbtnDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM thmb WHERE MBBH = '010004'")), 0);
    EXPECT_EQ(stamp("thmb_ver"), Old);
}

TEST_F(TemplateScreens, StandaloneMaintenanceKeepsIndexAndTextFiles)
{
    // The index lists category names under 笔录类别 with keys such as 1 and 3.1; each entry's text
    // file is read from the same folder.
    state.root.writeGbkText(QStringLiteral("local/提问模板/zdxx.ini"),
                            QStringLiteral("[笔录类别]\n1=调查询问笔录\n2=同步模板\n"));
    state.root.writeGbkText(QStringLiteral("local/提问模板/调查询问笔录模板.txt"), QStringLiteral("问：姓名？\n答：#XM\n"));
    // A template the network login copied, under its name without "模板".
    state.root.writeGbkText(QStringLiteral("local/提问模板/同步模板.txt"), QStringLiteral("问：同步？\n"));
    QuestionTemplateMaintenance form(Edition::standalone());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("谈话模板管理"));
    EXPECT_FALSE(form.Panel3->isVisibleTo(&form));
    EXPECT_EQ(column(form.listModel(), 1), (QStringList{QStringLiteral("调查询问笔录"), QStringLiteral("同步模板")}));
    // The first row's text is shown on opening; GBK with CRLF comes back as newline text without
    // the final break.
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("问：姓名？\n答：#XM"));
    selectRow(form.DBGrid, 1);
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("问：同步？"));

    form.TbtnAdd->click();
    form.number->setFocus();
    // keyClicks goes through the field's input filter: the letter is dropped, digits and the dot
    // stay.
    QTest::keyClicks(form.number, QStringLiteral("3a.1"));
    EXPECT_EQ(form.number->text(), QStringLiteral("3.1"));
    form.name->setText(QStringLiteral("调查询问笔录"));
    form.TbtnEdit->click();
    // 调查询问笔录 is already in the index, so the name counts as a duplicate.
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("编号或名称重复，请确认！"));
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    form.name->setText(QStringLiteral("../外面"));
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    EXPECT_FALSE(QFile::exists(state.root.file(QStringLiteral("local/外面模板.txt"))));
    form.name->setText(QStringLiteral("现场负责人"));
    form.text->setPlainText(QStringLiteral("问：你是负责人吗？\n答：是。"));
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    const QString index = state.root.file(QStringLiteral("local/提问模板/zdxx.ini"));
    // The save adds key 3.1 under 笔录类别 in zdxx.ini and writes "<name>模板.txt" in GBK with CRLF and
    // a final line end.
    EXPECT_EQ(ReadIniString(index, QStringLiteral("笔录类别"), QStringLiteral("3.1")), QStringLiteral("现场负责人"));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("local/提问模板/现场负责人模板.txt")),
              Gbk::encode(QStringLiteral("问：你是负责人吗？\r\n答：是。\r\n")));

    // Deleting asks first, then removes the entry and its file.
    selectRow(form.DBGrid, 2);
    ASSERT_EQ(form.number->text(), QStringLiteral("3.1"));
    state.messages.answer(IdOk);
    form.TbtnDelete->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_TRUE(ReadIniString(index, QStringLiteral("笔录类别"), QStringLiteral("3.1")).isEmpty());
    EXPECT_FALSE(QFile::exists(state.root.file(QStringLiteral("local/提问模板/现场负责人模板.txt"))));
}

TEST_F(TemplateScreens, SharesAreListedByDayAddedChangedAndRevoked)
{
    addTemplate("010001", "自己的模板", "0101", 1, 0);
    TemplateShareList list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("笔录提问模板分享"));
    // The list's end date starts six days after today; an end before the start is refused.
    EXPECT_EQ(list.dtTo->date(), currentDate().addDays(6));
    list.dtTo->setDate(currentDate().addDays(-1));
    list.searchBar->btnLogin->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("分享时间（止）不能早于分享时间（起），请重新输入!"));
    list.dtTo->setDate(currentDate());

    // The editor: a template is required; the scope is what the user picker gave.
    TemplateShareEditor editor;
    // The editor's end date starts 180 days ahead; saving without a template number is refused.
    EXPECT_EQ(editor.dtJSSJ->date(), currentDate().addDays(180));
    editor.btnSaveClick();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("请选择模板!"));
    editor.edtMBBH->setText(QStringLiteral("010001"));
    editor.edtMBMC->setText(QStringLiteral("自己的模板"));
    editor.mFXFW->setPlainText(QStringLiteral("[0202],[0303]"));
    editor.chkSFYX->setChecked(true);
    editor.btnSaveClick();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("保存成功！"));
    // The scope is stored as typed and yhbh is the current user, 0101.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(mbbh, '|', fxfw, '|', yhbh, '|', sfyx) FROM thmb_fxgx")),
              QStringLiteral("010001|[0202],[0303]|0101|1"));

    list.searchBar->btnLogin->click();
    ASSERT_EQ(list.listModel()->rowCount(), 1);
    EXPECT_EQ(list.listModel()->item(0, 4)->text(), QStringLiteral("[0202],[0303]"));
    // Column 4 shows the scope and column 7 the validity as 是 or 否.
    EXPECT_EQ(list.listModel()->item(0, 7)->text(), QStringLiteral("是"));
    // Revoking asks nothing and keeps the row, now invalid.
    list.btnQXFX->click();
    ASSERT_EQ(list.listModel()->rowCount(), 1);
    // Revoking sets the share invalid in place.
    EXPECT_EQ(list.listModel()->item(0, 7)->text(), QStringLiteral("否"));
    // A share made before the from-day is not listed.
    list.dtFrom->setDate(currentDate().addDays(1));
    list.dtTo->setDate(currentDate().addDays(2));
    list.searchBar->btnLogin->click();
    EXPECT_EQ(list.listModel()->rowCount(), 0);
    // With no matches the label reads " 0 条匹配记录", spaced unlike the picker's "2条匹配记录".
    EXPECT_EQ(list.searchBar->lblResult->text(), QStringLiteral(" 0 条匹配记录"));

    // Another user cannot change the share.
    Session().CurrentUserNo = QStringLiteral("0202");
    TemplateShareEditor other;
    // The share is loaded by its id from the table, with scope [0202] and valid set.
    other.editShare({text(QStringLiteral("SELECT id FROM thmb_fxgx")).toLongLong(), QStringLiteral("010001"),
                     QStringLiteral("自己的模板"), QString(), QString(), QString(), QString(), QStringLiteral("[0202]"),
                     currentDate(), currentDate(), true});
    // The template chooser is hidden for a user who did not make the share.
    EXPECT_FALSE(other.btnCXMB->isVisible());
    other.btnSaveClick();
    EXPECT_NE(state.messages.lastText(), QStringLiteral("保存成功！"));
    // The row keeps the creator's scope and the revoked state.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(fxfw, '|', sfyx) FROM thmb_fxgx")), QStringLiteral("[0202],[0303]|0"));
}

TEST_F(TemplateScreens, DocumentTemplatesGoUpAndComeBackByteForByte)
{
    QByteArray document("PK\x03\x04 not text \x00\xff\r\n", 20);
    const QString source = state.root.file(QStringLiteral("初核报告.doc"));
    state.root.writeBytes(QStringLiteral("初核报告.doc"), document);
    // The department number starts the generated template number.
    Session().CurrentDeptNo = QStringLiteral("3201");
    test::ScriptedFileDialogs dialogs;
    SubmissionTemplateMaintenance form(Edition::network());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("呈报模板管理"));
    form.TbtnAdd->click();
    EXPECT_EQ(form.btnXZ->text(), QStringLiteral("选择"));
    // The path is scripted before the click because the dialog is asked for during it.
    dialogs.choose(source);
    form.btnXZ->click();
    // The chosen file's name fills the file field, and the same name without its extension fills
    // the name field.
    EXPECT_EQ(form.fileName->text(), QStringLiteral("初核报告.doc"));
    EXPECT_EQ(form.name->text(), QStringLiteral("初核报告"));
    form.TbtnEdit->click();
    ASSERT_EQ(form.editState(), ListEditForm::EditBrowse);
    const QString number = text(QStringLiteral("SELECT MBBH FROM cbmb"));
    // The number is 3201, the server's day as yyyymmdd, then 0001.
    EXPECT_EQ(number, QStringLiteral("3201") + text(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y%m%d')")) +
                          QStringLiteral("0001"));
    EXPECT_GT(stamp("cbmb_ver"), Old);
    // Once saved, the same button changes from 选择 to 查看.
    EXPECT_EQ(form.btnXZ->text(), QStringLiteral("查看"));

    // 查看 writes the stored document where the user says.
    const QString target = state.root.file(QStringLiteral("下载.doc"));
    dialogs.choose(target);
    form.btnXZ->click();
    // The written file matches the uploaded bytes exactly.
    EXPECT_EQ(state.root.readBytes(QStringLiteral("下载.doc")), document);

    // A change without a new document writes no stamp.
    exec(QStringLiteral("UPDATE xtyhcs SET cbmb_ver = ?"), {Old});
    // The first click enters editing and the second saves.
    form.TbtnEdit->click();
    form.name->setText(QStringLiteral("初核报告（新）"));
    form.TbtnEdit->click();
    EXPECT_EQ(text(QStringLiteral("SELECT MBMC FROM cbmb")), QStringLiteral("初核报告（新）"));
    EXPECT_EQ(stamp("cbmb_ver"), Old);

    // Another user sees the private template of 0101 not at all; a public one he cannot change.
    exec(QStringLiteral("UPDATE cbmb SET SFGK = 1"));
    Session().CurrentUserNo = QStringLiteral("0202");
    ExportTemplateMaintenance exports;
    EXPECT_EQ(exports.windowTitle(), QStringLiteral("导出模板管理"));
    // No export templates were added, so 0202's export list is empty.
    EXPECT_EQ(exports.listModel()->rowCount(), 0);
    SubmissionTemplateMaintenance other(Edition::network());
    ASSERT_EQ(other.listModel()->rowCount(), 1);
    other.TbtnEdit->click();
    // 0202's 修改 leaves the form browsing and 删除 leaves the row in place.
    EXPECT_EQ(other.editState(), ListEditForm::EditBrowse);
    other.TbtnDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cbmb")), 1);
}

TEST_F(TemplateScreens, StandaloneSubmissionTemplatesAreCopiedIntoTheFolder)
{
    state.root.writeBytes(QStringLiteral("外部/初核报告.doc"), QByteArray("first"));
    state.root.writeBytes(QStringLiteral("其他/初核报告.doc"), QByteArray("second"));
    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
    SubmissionTemplateMaintenance form(Edition::standalone());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("呈请文书模板管理"));
    // The document picker button shows only while inserting.
    EXPECT_FALSE(form.FlatButton1->isVisibleTo(&form));
    form.TbtnAdd->click();
    EXPECT_TRUE(form.FlatButton1->isVisibleTo(&form));
    form.number->setText(QStringLiteral("1"));
    dialogs.choose(state.root.file(QStringLiteral("外部/初核报告.doc")));
    form.FlatButton1->click();
    EXPECT_EQ(form.fileName->text(), QStringLiteral("初核报告.doc"));
    form.TbtnEdit->click();
    ASSERT_EQ(form.editState(), ListEditForm::EditBrowse);
    // The chosen document is copied into local/呈报模板 with its bytes unchanged.
    EXPECT_EQ(ReportTemplateFiles(), QStringList{QStringLiteral("初核报告.doc")});
    EXPECT_EQ(state.root.readBytes(QStringLiteral("local/呈报模板/初核报告.doc")), QByteArray("first"));

    // Another document of the same name is not put under the old one's entry.
    form.TbtnAdd->click();
    form.number->setText(QStringLiteral("2"));
    dialogs.choose(state.root.file(QStringLiteral("其他/初核报告.doc")));
    form.FlatButton1->click();
    form.TbtnEdit->click();
    // A second document of the same file name is refused as a duplicate, and the first copy is not
    // overwritten.
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("编号或名称重复，请确认！"));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("local/呈报模板/初核报告.doc")), QByteArray("first"));

    form.TbtnCancel->click();
    // After the insert is cancelled, FlatButton2 asks the desktop to open the template folder.
    form.FlatButton2->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().endsWith(QStringLiteral("local/呈报模板")));
}

TEST_F(TemplateScreens, SettingsPagesExplainAndTheStandaloneOneOpensTheFolders)
{
    TemplateSettingsPage network(Edition::network());
    // The network page has three tabs and no FlatButton1 at all.
    ASSERT_EQ(network.PageControl1->count(), 3);
    EXPECT_EQ(network.PageControl1->tabText(0), QStringLiteral("提问模板设置"));
    EXPECT_EQ(network.PageControl1->tabText(1), QStringLiteral("导出WORD文件模板设置"));
    EXPECT_EQ(network.PageControl1->tabText(2), QStringLiteral("呈报文件模板设置"));
    EXPECT_TRUE(network.page(0)->toPlainText().startsWith(
        QStringLiteral("为了便于模板化快速生成笔录，软件支持自行设置提问模板功能。")));
    EXPECT_TRUE(network.page(2)->toPlainText().contains(QStringLiteral("#QYMC")));
    EXPECT_FALSE(network.FlatButton1);

    test::RecordedDesktop desktop;
    TemplateSettingsPage standalone(Edition::standalone());
    // Button1 opens the export folder and btncpbmb the submission folder, in that order.
    standalone.Button1->click();
    standalone.btncpbmb->click();
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(desktop.opened[0].endsWith(QStringLiteral("local/导出模板")));
    EXPECT_TRUE(desktop.opened[1].endsWith(QStringLiteral("local/呈报模板")));

    // 管理提问模版 opens the standalone question template maintenance modally; closing it by
    // its frame frees it and leaves the page as it was, as often as the officer opens it.
    QPointer<QWidget> opened;
    // The callback receives each modal the closer sees; keeping it in a QPointer lets the test see
    // it deleted.
    test::ModalCloser closer([&opened](QWidget *modal) { opened = modal; });
    // Two rounds show the dialog can be opened again after being freed.
    for (int time = 0; time < 2; ++time) {
        standalone.FlatButton1->click();
        ASSERT_EQ(closer.closed.size(), time + 1);
        EXPECT_EQ(closer.closed.back(), QStringLiteral("frmTHMB_GL_bd"));
        // Deferred deletions run here so the QPointer can go null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.isNull());
    }
    EXPECT_TRUE(closer.refused.isEmpty());
    EXPECT_EQ(standalone.PageControl1->count(), 3);
}
