/*
 * GoogleTest cases for the print settings form, driven through its widgets by object name the way
 * a user would. Helpers type key by key, paste, send input-method commits and activate lists. A
 * per-test fixture supplies a data root of settings files, and the tests read those files back
 * after a save. The form is opened either directly with open() or modally from a PreviewWindow's
 * style button ToolButton20. In the modal case, SettingsScreens registers the form's factory and
 * inTheForm queues the actions to run once the modal loop has shown the form. The cases cover what
 * is shown, what is saved, refused input, restoring defaults, switching scope and category, and
 * resaves that must stay byte for byte the same.
 */
#include "print/ui/printsettingsform.h"

#include "core/fontnames.h"
#include "core/gbk.h"
#include "platform/report/displaylist.h"
#include "platform/report/renderer.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "services/printlayoutfiles.h"
#include "widgets/desktop.h"
#include "widgets/screenregistry.h"

#include "print/printsettings_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

using test::BodySection;
using test::FooterSection;
using test::HeaderSection;
using test::TitleSection;
using test::UnitSection;

template <class T>
T *child(const QWidget &form, const char *name)
{
    // A missing child records a failure that names it and returns null. EXPECT is used because
    // GoogleTest's ASSERT macros only compile in functions returning void.
    T *widget = form.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// A line edit is tried first. Any other name must be a combo box, whose current text is returned;
// a name that matches neither fails inside child.
QString text(const QWidget &form, const char *name)
{
    if (auto *edit = form.findChild<QLineEdit *>(QLatin1String(name)))
        return edit->text();
    return child<QComboBox>(form, name)->currentText();
}

void click(const QWidget &form, const char *name)
{
    // A real mouse click on the button's centre, so clicked and toggled fire as they would for a
    // user, unlike calling setChecked.
    QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
}

// Typed keys, each with the character it types (QTest's own key clicks know ASCII only).
void typeKeys(QWidget *widget, const QString &typed)
{
    for (const QChar c : typed) {
        // Key_unknown with the character as the event text makes the edit insert that text through
        // its normal key handling, so any input filtering the edit applies still sees each
        // character.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces an edit's text as the keyboard does.
void type(const QWidget &form, const char *name, const QString &typed)
{
    QLineEdit *edit = child<QLineEdit>(form, name);
    // Selecting all and pressing Delete empties the edit through the keyboard path rather than
    // clear(), so the edit's key handling also sees the removal.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeKeys(edit, typed);
}

void paste(QLineEdit *edit, const QString &clip)
{
    // The system clipboard is shared, so whatever it held before is overwritten.
    QGuiApplication::clipboard()->setText(clip);
    edit->paste();
}

void commit(QLineEdit *edit, const QString &committed)
{
    QInputMethodEvent event;
    // Only a commit string is set, as an input method sends when it finishes composing. This is
    // how the tests deliver characters such as full-width digits.
    event.setCommitString(committed);
    QApplication::sendEvent(edit, &event);
}

// Picks an entry of a list as the user does (the list's activation follows).
void choose(const QWidget &form, const char *name, const QString &entry)
{
    QComboBox *list = child<QComboBox>(form, name);
    const int index = list->findText(entry);
    // An entry that is not in the list ends only this helper, since ASSERT returns from the void
    // function it stands in, and the test goes on.
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it is
    // emitted by hand to run whatever the form connects to it.
    emit list->activated(index);
}

bool readOnly(const QWidget &form, const char *name)
{
    return child<QLineEdit>(form, name)->isReadOnly();
}

// Installs itself as the desktop opener and program starter for as long as it lives and records
// each request instead of acting on it, always reporting success. The destructor clears both hooks
// so no later code reaches a destroyed object.
class RecordedDesktop final : public DesktopOpener, public ProgramStarter
{
public:
    RecordedDesktop()
    {
        setDesktopOpener(this);
        setProgramStarter(this);
    }
    ~RecordedDesktop() override
    {
        setDesktopOpener(nullptr);
        setProgramStarter(nullptr);
    }
    bool openFile(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Program and arguments joined by spaces, e.g. "xdg-open " followed by the file path,
        // which is the form the tests compare against.
        started.append(program + u' ' + arguments.join(u' '));
        return true;
    }
    QStringList opened;
    QStringList started;
};

class PrintSettingsFormTest : public ::testing::Test
{
protected:
    std::unique_ptr<PrintSettingsForm> open()
    {
        // Shown so that visibility, focus and mouse clicks behave as on screen. The caller owns
        // the form, and it closes when the pointer goes.
        auto form = std::make_unique<PrintSettingsForm>(Edition::standalone());
        form->show();
        return form;
    }
    QString value(const QString &file, const QString &section, const QString &key) const
    {
        return f.value(file, section, key);
    }

    // GoogleTest builds a fresh test object per case, so each case gets its own fixture and files.
    test::SettingsFixture f;
};

} // namespace

TEST_F(PrintSettingsFormTest, ShowsTheLayoutInUse)
{
    const auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("笔录样式设置"));
    // The form's own object name is TfrmDYSZ_bd, which SettingsScreens also unregisters.
    EXPECT_EQ(form->objectName(), QStringLiteral("TfrmDYSZ_bd"));
    // The first scope button is checked for the fixture's layout.
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioGroup1_0")->isChecked());
    // Object name paired with the expected edit text or current list entry; an empty expectation
    // means nothing is shown.
    const std::pair<const char *, const char16_t *> shown[] = {
        {"edtPage_leftmargin", u"2.5"},   {"edtPage_topmargin", u"3.7"},     {"edtPage_bottommargin", u"3.4"},
        {"edtdwmc", u"XX市应急管理局"},    {"edtdwmc1", u"执法监察支队"},      {"cmbdwmc_align", u"自定义"},
        {"edtdwmc_left", u"120"},         {"edtdwmc_jj", u"2"},               {"cmbdwmc_font", u"黑体"},
        {"cmbdwmc1_font", u""},           {"cmbdwmc1_size", u"三号"},         {"edtblmc", u"询问笔录"},
        {"cmbblmc_size", u"小一"},         {"edtgdnr_linespace", u"38"},       {"cmbgdnr_align", u"自动编排"},
        {"cmbthnr_gs", u"带虚线"},         {"cmbthnr_sj", u"首行缩进"},        {"cmbthnr_qm_wz", u"每页尾部"},
        {"edtheader", u"续页"},            {"cmbheader_align", u"居右"},       {"edtfooter_blqm_top", u"12"},
        {"cmbfooter_ym_gs", u""},         {"cmbfooter_ym_align", u"右下角"},  {"edtfooter_ym_top", u"6"},
        {"cmbthcs_style", u"中文数字[一]"}, {"cmbbllb", u"询问笔录"},
    };
    for (const auto &[name, expected] : shown)
        EXPECT_EQ(text(*form, name), QString::fromUtf16(expected)) << name;
    EXPECT_TRUE(child<QCheckBox>(*form, "chkdwmc_bold")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*form, "chkdwmc1_bold")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*form, "chkHeader_syxs")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*form, "chkfooter_ym_bold")->isChecked());

    // One font list, the same names in the same order in all nine.
    for (const char *name : {"cmbdwmc_font", "cmbdwmc1_font", "cmbblmc_font", "cmbthcs_font", "cmbgdnr_font",
                             "cmbthnr_font", "cmbheader_font", "cmbfooter_blqm_font", "cmbfooter_ym_font"}) {
        // Each of the nine font lists is compared entry by entry with fontNameList().
        QComboBox *list = child<QComboBox>(*form, name);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        EXPECT_EQ(entries, fontNameList()) << name;
    }

    // Position edits are editable only under "自定义"; they keep their values.
    EXPECT_FALSE(readOnly(*form, "edtdwmc_left"));
    EXPECT_FALSE(readOnly(*form, "edtdwmc_top"));
    EXPECT_TRUE(readOnly(*form, "edtdwmc1_left"));
    EXPECT_TRUE(readOnly(*form, "edtfooter_ym_top"));
    // Read-only but still enabled, so the value stays shown normally.
    EXPECT_TRUE(child<QLineEdit>(*form, "edtfooter_ym_top")->isEnabled());

    // The items in file order, whatever their keys.
    const QList<QCheckBox *> boxes = form->itemBoxes();
    // The fixture's item file holds six items.
    ASSERT_EQ(boxes.size(), 6);
    const char16_t *captions[] = {u"时间", u"工作单位", u"地点", u"性别", u"年", u""};
    const bool ticks[] = {true, true, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        // Boxes are named chkuuu followed by their position, not by the item keys.
        EXPECT_EQ(boxes[i]->objectName(), QStringLiteral("chkuuu%1").arg(i));
        EXPECT_EQ(boxes[i]->text(), QString::fromUtf16(captions[i])) << i;
        EXPECT_EQ(boxes[i]->isChecked(), ticks[i]) << i;
        // Every item box sits inside GroupBox6.
        EXPECT_TRUE(child<QGroupBox>(*form, "GroupBox6")->isAncestorOf(boxes[i]));
    }
}

// A value of each kind changed the ways text arrives, saved, checked in the files and
// shown again by the next opening.
TEST_F(PrintSettingsFormTest, SavesWhatWasChangedAndShowsItAgain)
{
    {
        const auto form = open();
        type(*form, "edtPage_leftmargin", QStringLiteral("2.8"));
        type(*form, "edtPage_rightmargin", QStringLiteral("2.2"));
        // The variable named unit holds the edtdwmc edit.
        QLineEdit *unit = child<QLineEdit>(*form, "edtdwmc");
        unit->clear();
        // A two-line clip pasted into a single-line edit. The saved value below shows the line
        // break stored as a space: "XX省应急管理厅 执法总队".
        paste(unit, QStringLiteral("XX省应急管理厅\n执法总队"));
        QLineEdit *header = child<QLineEdit>(*form, "edtheader");
        header->clear();
        // The header arrives only by input-method commit, with no key events.
        commit(header, QStringLiteral("续页（二）"));
        type(*form, "edtblmc", QStringLiteral("询问笔录（副本）"));
        // Left empty, this position is written as 0.
        child<QLineEdit>(*form, "edtdwmc_left")->clear();
        choose(*form, "cmbthnr_gs", QStringLiteral("带实线"));
        choose(*form, "cmbblmc_font", QStringLiteral("黑体"));
        choose(*form, "cmbthnr_qm_wz", QStringLiteral("末页尾部"));
        // This entry is saved as "1" in footer_ym_gs, while the other lists here save their entry
        // text.
        choose(*form, "cmbfooter_ym_gs", QStringLiteral("只显示第X页码值"));
        click(*form, "chkthnr_bold");
        // Clicked near the box's left edge rather than its centre, where the tick indicator sits.
        // Box 0 becomes unticked and box 2 ticked.
        QTest::mouseClick(form->itemBoxes()[0], Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(form->itemBoxes()[2], Qt::LeftButton, {}, QPoint(5, 8));
        click(*form, "btnSave");
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // A save that passes validation shows no message; on failure, the last message text is
        // printed.
        EXPECT_TRUE(f.state.messages.shown().isEmpty()) << f.state.messages.lastText().toStdString();
    }

    const QString file = QStringLiteral("dysz.ini");
    // Section, key and expected value after the save. pagewidth is computed from the margins: 2.8
    // and 2.2 give 605. blmc_ keeps its earlier value although the form did not touch it. With the
    // signature at 末页尾部, both top offsets are written as 0.
    const std::tuple<QString, const char *, const char16_t *> written[] = {
        {PageSection, "leftmargin", u"2.8"},          {PageSection, "pagewidth", u"605"},
        {PageSection, "pageheight", u"854"},          {UnitSection, "dwmc", u"XX省应急管理厅 执法总队"},
        {UnitSection, "dwmc_left", u"0"},             {UnitSection, "dwmc1_font", u""},
        {TitleSection, "blmc", u"询问笔录（副本）"},    {TitleSection, "blmc_font", u"黑体"},
        {TitleSection, "blmc_", u"旧值"},             {BodySection, "thnr_gs", u"带实线"},
        {BodySection, "thnr_bold", u"1"},             {BodySection, "thnr_qm_wz", u"末页尾部"},
        {BodySection, "thnr_linespace", u"33"},       {HeaderSection, "header", u"续页（二）"},
        {FooterSection, "footer_ym_gs", u"1"},        {FooterSection, "footer_blqm_top", u"0"},
        {FooterSection, "footer_ym_top", u"0"},       {FooterSection, "footer_height", u"50"},
    };
    for (const auto &[section, key, expected] : written)
        EXPECT_EQ(value(file, section, QLatin1String(key)), QString::fromUtf16(expected)) << key;
    // The item file is rewritten with one line per box, keyed 0 to 5 in the form's order and
    // reflecting the two toggled boxes.
    EXPECT_EQ(f.items(QStringLiteral("dysz_gdnr.ini")),
              (QStringList{QStringLiteral("0=FL时间：{[thsj]}-520"), QStringLiteral("1=WSL工作单位：{[gzdw]}-300"),
                           QStringLiteral("2=SsL地点：{[thdd]}-520"), QStringLiteral("3=SCL性别-60"),
                           QStringLiteral("4=SR{[thsj_kn]}年-60"), QStringLiteral("5=F{}-80")}));
    // The save also updates the in-memory session layout.
    EXPECT_EQ(Session().PrintLayout.dwmc, QStringLiteral("XX省应急管理厅 执法总队"));

    // The preview reloads, the next form shows the saved layout.
    LoadLocalSettings(QStringLiteral("admin"));
    const auto again = open();
    // The second font list now shows 黑体 after the reload, although the file holds an empty value
    // for it.
    const std::pair<const char *, const char16_t *> shown[] = {
        {"edtPage_leftmargin", u"2.8"}, {"edtdwmc", u"XX省应急管理厅 执法总队"}, {"edtdwmc_left", u"0"},
        {"edtheader", u"续页（二）"},    {"edtblmc", u"询问笔录（副本）"},        {"cmbthnr_gs", u"带实线"},
        {"cmbblmc_font", u"黑体"},       {"cmbthnr_qm_wz", u"末页尾部"},          {"cmbfooter_ym_gs", u"只显示第X页码值"},
        {"cmbdwmc1_font", u"黑体"},
    };
    for (const auto &[name, expected] : shown)
        EXPECT_EQ(text(*again, name), QString::fromUtf16(expected)) << name;
    EXPECT_TRUE(child<QCheckBox>(*again, "chkthnr_bold")->isChecked());
    EXPECT_FALSE(again->itemBoxes()[0]->isChecked());
    EXPECT_TRUE(again->itemBoxes()[2]->isChecked());
}

TEST_F(PrintSettingsFormTest, NumberBoxesTakeNumbersOnly)
{
    const auto form = open();
    QLineEdit *position = child<QLineEdit>(*form, "edtdwmc_left");
    position->clear();
    // The position edit keeps digits only. Letters, "." and "-" are dropped key by key: "1a2.-3"
    // becomes "123".
    QTest::keyClicks(position, QStringLiteral("1a2.-3"));
    EXPECT_EQ(position->text(), QStringLiteral("123"));
    paste(position, QStringLiteral("4x"));
    // A paste with any non-digit is refused whole rather than filtered to its digits, and a
    // full-width digit from an input method is refused too.
    commit(position, QStringLiteral("５"));
    EXPECT_EQ(position->text(), QStringLiteral("123"));
    paste(position, QStringLiteral("45"));
    commit(position, QStringLiteral("6"));
    // All-digit pastes and commits are appended: "123" plus "45" plus "6".
    EXPECT_EQ(position->text(), QStringLiteral("123456"));

    QLineEdit *margin = child<QLineEdit>(*form, "edtPage_leftmargin");
    margin->clear();
    QTest::keyClicks(margin, QStringLiteral("2.8.5x"));
    // The margin edit allows a single decimal point: "2.8.5x" keeps the first "." and drops the
    // second "." and the "x".
    EXPECT_EQ(margin->text(), QStringLiteral("2.85"));
    // A second "." is refused even over a selected one.
    margin->setSelection(1, 1);
    QTest::keyClick(margin, Qt::Key_Period);
    EXPECT_EQ(margin->text(), QStringLiteral("2.85"));
    // A paste holding two points is refused whole, leaving the text as it was.
    paste(margin, QStringLiteral("3.1.4"));
    EXPECT_EQ(margin->text(), QStringLiteral("2.85"));
    // The text edits take anything.
    QLineEdit *unit = child<QLineEdit>(*form, "edtdwmc1");
    unit->clear();
    // typeKeys is used because the text holds a Chinese character, which QTest's keyClicks cannot
    // send.
    typeKeys(unit, QStringLiteral("A-1.队"));
    EXPECT_EQ(unit->text(), QStringLiteral("A-1.队"));
}

TEST_F(PrintSettingsFormTest, ARefusedMarginKeepsTheFormOpenAndWritesNothing)
{
    // Snapshot of every fixture file, to prove a refused save writes nothing.
    const auto before = f.files();
    const auto form = open();
    child<QLineEdit>(*form, "edtPage_topmargin")->clear();
    // Two edits are blank, yet only one message appears, for the top margin, so checking stops at
    // the first refusal.
    child<QLineEdit>(*form, "edtdwmc_jj")->clear();
    click(*form, "btnSave");
    ASSERT_EQ(f.state.messages.shown().size(), 1);
    const MessageRequest &shown = f.state.messages.shown().first();
    EXPECT_EQ(shown.text, QStringLiteral("页边距'上'不能为空，不能为0，请确认！"));
    EXPECT_EQ(shown.caption, QStringLiteral("提示"));
    EXPECT_EQ(shown.icon, MsgIcon::Stop);
    // Focus moves to the refused edit so the user can correct it.
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(*form, "edtPage_topmargin"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(f.files(), before);
    EXPECT_EQ(text(*form, "edtdwmc_jj"), QString());   // nothing filled in either
}

TEST_F(PrintSettingsFormTest, AlignmentAndSignaturePlace)
{
    const auto form = open();
    // Choosing 自定义 makes both position edits editable.
    choose(*form, "cmbdwmc1_align", QStringLiteral("自定义"));
    EXPECT_FALSE(readOnly(*form, "edtdwmc1_left"));
    EXPECT_FALSE(readOnly(*form, "edtdwmc1_top"));
    type(*form, "edtdwmc1_left", QStringLiteral("77"));
    choose(*form, "cmbdwmc1_align", QStringLiteral("居中"));
    EXPECT_TRUE(readOnly(*form, "edtdwmc1_left"));
    // Going back to 居中 makes the edit read-only again but keeps the typed 77.
    EXPECT_EQ(text(*form, "edtdwmc1_left"), QStringLiteral("77"));

    choose(*form, "cmbthnr_qm_wz", QStringLiteral("每页尾部"));
    // Under 每页尾部, the signature top offset keeps its 12.
    EXPECT_EQ(text(*form, "edtfooter_blqm_top"), QStringLiteral("12"));
    choose(*form, "cmbthnr_qm_wz", QStringLiteral("内容尾部"));
    // 内容尾部 sets both the signature and page-number top offsets to 0.
    EXPECT_EQ(text(*form, "edtfooter_blqm_top"), QStringLiteral("0"));
    EXPECT_EQ(text(*form, "edtfooter_ym_top"), QStringLiteral("0"));
}

TEST_F(PrintSettingsFormTest, RestoreFillsTheFormWithTheShippedDefaults)
{
    // A category list whose second entry contains "/", which cannot be part of a file name. It is
    // written in GBK like the other settings files.
    f.state.root.writeGbkText(QStringLiteral("local/提问模板/zdxx.ini"),
                              QStringLiteral("[笔录类别]\n01=询问笔录\n02=勘验笔录/复核\n"));
    const auto before = f.files();
    const auto form = open();
    // The per-category scope is selected before restoring.
    click(*form, "RadioGroup1_1");
    // Restore is clicked twice, to check that repeated restores do not pile up boxes.
    click(*form, "Button1");
    click(*form, "Button1");

    // Twice: the same boxes, no duplicates.
    const QList<QCheckBox *> boxes = form->itemBoxes();
    ASSERT_EQ(boxes.size(), 14);
    // Every child named chkuuu is counted, not only those itemBoxes lists. 14 shows that nothing
    // is left from the six loaded boxes or from the first restore.
    EXPECT_EQ(form->findChildren<QCheckBox *>(QRegularExpression(QStringLiteral("^chkuuu"))).size(), 14);
    EXPECT_EQ(boxes[13]->objectName(), QStringLiteral("chkuuu13"));
    EXPECT_EQ(boxes[7]->text(), QStringLiteral("性别"));
    const std::pair<const char *, const char16_t *> shown[] = {
        {"edtblmc", u"询问笔录"},     {"edtPage_leftmargin", u"2.8"}, {"edtPage_rightmargin", u"2.2"},
        {"cmbdwmc_font", u"宋体"},    {"cmbdwmc_align", u"居中"},      {"cmbthnr_qm_wz", u"末页尾部"},
        {"cmbfooter_ym_gs", u"显示第X页码值、共X页码值"}, {"edtfooter_ym_top", u"0"}, {"cmbbllb", u"询问笔录"},
    };
    for (const auto &[name, expected] : shown)
        EXPECT_EQ(text(*form, name), QString::fromUtf16(expected)) << name;
    EXPECT_TRUE(readOnly(*form, "edtdwmc_left"));
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioGroup1_1")->isChecked());
    // The category that cannot name a file, once per restore.
    ASSERT_EQ(f.state.messages.shown().size(), 2);
    EXPECT_EQ(f.state.messages.lastText(), QStringLiteral("笔录类别“勘验笔录/复核”不能用作文件名"));
    // No file is created for that category.
    EXPECT_FALSE(QFileInfo::exists(f.sysFile(QStringLiteral("dysz_勘验笔录"))));

    // Closed without saving: only the copies are new.
    form->reject();
    const auto after = f.files();
    // Each file that existed before keeps its exact contents after closing without saving.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(after.contains(f.sysFile(QStringLiteral("dysz_询问笔录_thnrqm.ini"))));
    // Three files are new, among them the _thnrqm copy for 询问笔录.
    EXPECT_EQ(after.size(), before.size() + 3);
}

TEST_F(PrintSettingsFormTest, RestoreWithoutTheShippedDefaults)
{
    // The shipped defaults file is removed before the form opens.
    QFile::remove(f.state.root.file(QStringLiteral("sys/dysz_mr.ini")));
    const auto form = open();
    click(*form, "Button1");
    EXPECT_EQ(f.state.messages.lastText(), QStringLiteral("打印参数设置文件不存在，程序退出！"));
    EXPECT_EQ(f.state.messages.shown().first().icon, MsgIcon::Stop);
    // A restore without defaults shows a Stop message and leaves the loaded layout and its six
    // boxes as they were.
    EXPECT_EQ(text(*form, "edtdwmc"), QStringLiteral("XX市应急管理局"));
    EXPECT_EQ(form->itemBoxes().size(), 6);
}

TEST_F(PrintSettingsFormTest, EditorAndFolderButtons)
{
    // Recorder for the file-opening and program-starting requests made by the buttons below.
    RecordedDesktop desktop;
    // The file behind Button6 is removed, so that button must report it missing.
    QFile::remove(f.sysFile(QStringLiteral("dysz_thnrqm.ini")));
    const auto form = open();
    click(*form, "Button7");
    click(*form, "Button6");
    // Button7 starts a program on the items file rather than opening it; Button6 started nothing.
    EXPECT_EQ(desktop.started, QStringList{QStringLiteral("xdg-open ") + f.sysFile(QStringLiteral("dysz_gdnr.ini"))});
    EXPECT_EQ(f.state.messages.lastText(), QStringLiteral("文件不存在，请先点击'保存'按钮保存设置后再尝试！"));

    // The category's own files in the other scope; none exist yet.
    click(*form, "RadioGroup1_1");
    click(*form, "Button2");
    // In the per-category scope, Button2 finds no file either and only adds a second message.
    EXPECT_EQ(f.state.messages.shown().size(), 2);
    EXPECT_EQ(desktop.started.size(), 1);

    click(*form, "Button3");
    click(*form, "Button4");
    // Button3 and Button4 open folders through the desktop opener, in that order.
    EXPECT_EQ(desktop.opened, (QStringList{f.state.root.file(QStringLiteral("local/导出模板")),
                                           f.state.root.file(QStringLiteral("local/sys"))}));
}

// The print settings forms as the main windows register them, for the previews' style button.
struct SettingsScreens
{
    SettingsScreens()
    {
        // RegisterScreenTwins takes one name, yet the destructor removes both TfrmDYSZ and
        // TfrmDYSZ_bd, so no factory outlives the test.
        RegisterScreenTwins(QStringLiteral("TfrmDYSZ"), [](const Edition &edition) { return new PrintSettingsForm(edition); });
    }
    ~SettingsScreens()
    {
        UnregisterScreen(QStringLiteral("TfrmDYSZ"));
        UnregisterScreen(QStringLiteral("TfrmDYSZ_bd"));
    }
};

// Runs `inside` on the form the next modal loop shows.
void inTheForm(std::function<void(PrintSettingsForm &)> inside)
{
    // A zero-time timer fires once an event loop runs, which happens inside the modal loop started
    // by the click that follows. So inTheForm must be called before that click, which blocks until
    // the form closes. `inside` is captured by value and outlives the caller's statement.
    QTimer::singleShot(0, [inside] {
        auto *form = qobject_cast<PrintSettingsForm *>(QApplication::activeModalWidget());
        // A failed ASSERT here returns from the lambda only, without running `inside`.
        ASSERT_TRUE(form);
        inside(*form);
    });
}

// The preview's style button: the layout read again whenever the form closes, the pages
// composed again only after a save.
TEST_F(PrintSettingsFormTest, ThePreviewComposesAgainOnlyAfterASave)
{
    SettingsScreens screens;
    PreviewWindow preview(InquiryPreviewProfile(), EditionKind::Standalone, f.reader());
    preview.show();
    QToolButton *style = child<QToolButton>(preview, "ToolButton20");
    ASSERT_TRUE(style->isEnabled());
    // Dump of the preview's pages before any form is opened, kept as the baseline.
    const QString pages = report::dumpDisplayPages(preview.document().pages());
    ASSERT_TRUE(pages.contains(QStringLiteral("XX市应急管理局")));

    // Schedules a rename of edtdwmc followed by the given button, for the next modal form.
    auto renameAnd = [](const char *button) {
        inTheForm([button](PrintSettingsForm &form) {
            type(form, "edtdwmc", QStringLiteral("XX省应急管理厅"));
            click(form, button);
        });
    };
    // Characters per line is changed in the files before the cancelled form opens.
    f.setUnitInfo(QStringLiteral("print_line_zs"), QStringLiteral("26"));
    renameAnd("btnCancel");
    QTest::mouseClick(style, Qt::LeftButton);
    // After Cancel the pages match the baseline, yet CharsPerLine already shows the 26 read again
    // on close.
    EXPECT_EQ(report::dumpDisplayPages(preview.document().pages()), pages);
    EXPECT_EQ(preview.document().state().CharsPerLine, 26);
    // Cancel writes nothing: the file keeps the old name.
    EXPECT_EQ(value(QStringLiteral("dysz.ini"), UnitSection, QStringLiteral("dwmc")), QStringLiteral("XX市应急管理局"));

    renameAnd("btnSave");
    QTest::mouseClick(style, Qt::LeftButton);
    const QString saved = report::dumpDisplayPages(preview.document().pages());
    // The baseline `pages` never held the new name; only the dump after the save does.
    EXPECT_FALSE(pages.contains(QStringLiteral("XX省应急管理厅")));
    EXPECT_TRUE(saved.contains(QStringLiteral("XX省应急管理厅")));
}

// The statement's preview: characters per line changed while the form is open (its editor
// button opens the user's settings files) and the form saved give body lines of the new
// length; saved twice, the same pages.
TEST_F(PrintSettingsFormTest, TheStatementBodyTakesTheLineLengthSavedWithTheForm)
{
    SettingsScreens screens;
    // The record and category are set before the preview is built, so the statement is composed
    // from them.
    f.record = test::StatementRecord();
    Session().PrintLayout.lb = QStringLiteral("陈述申辩笔录");
    PreviewWindow preview(StatementPreviewProfile(), EditionKind::Standalone, f.reader());
    preview.show();
    // In GBK bytes, two for a Chinese character.
    auto longestLine = [&preview] {
        int longest = 0;
        for (const report::DisplayPage &page : preview.document().pages()) {
            for (const report::DisplayItem &item : page.items) {
                if (item.kind == report::DisplayItem::Kind::BodyText)
                    longest = std::max(longest, Gbk::byteLength(item.text));
            }
        }
        return longest;
    };
    // 56 bytes means 28 Chinese characters per body line before the change.
    EXPECT_EQ(longestLine(), 56);
    // The body width is kept to check that it narrows with the shorter lines.
    const qreal width = preview.document().model().body.width;

    // Two identical rounds: a second save of the same settings must give the same result.
    for (int round = 0; round < 2; ++round) {
        inTheForm([this](PrintSettingsForm &form) {
            // The setting changes while the form is open, before its save.
            f.setUnitInfo(QStringLiteral("print_line_zs"), QStringLiteral("22"));
            click(form, "btnSave");
        });
        QTest::mouseClick(child<QToolButton>(preview, "ToolButton20"), Qt::LeftButton);
        EXPECT_EQ(preview.document().state().CharsPerLine, 22);
        // 22 characters per line, two GBK bytes each, give 44.
        EXPECT_EQ(longestLine(), 44);
        EXPECT_LT(preview.document().model().body.width, width);
    }
}

// A new office keeps one layout per category. The form shows the files a save writes for
// its scope and category (the category's own when it has them, else the uniform ones), so
// switching the scope and saving never puts one layout's items into another's files, and
// a layout saved unchanged keeps its item file byte for byte.
TEST(PrintSettingsFormScopes, TheFormShowsTheFilesASaveWrites)
{
    test::PreviewFixture f;
    // Paths relative to the data root: the inspection's own item file and the uniform one.
    const QString inspectionItems = QStringLiteral("local/sys/dysz_现场检查记录_gdnr.ini");
    const QString uniformItems = QStringLiteral("local/sys/dysz_gdnr.ini");
    const QByteArray shippedInspection = f.state.root.readBytes(inspectionItems);
    const QByteArray shippedUniform = f.state.root.readBytes(uniformItems);
    // The item captions in the form's order.
    auto captions = [](const PrintSettingsForm &form) {
        QStringList texts;
        for (const QCheckBox *box : form.itemBoxes())
            texts << box->text();
        return texts;
    };
    // Sets the session's category and reloads settings before each opening, so the form starts
    // from the files as the last save left them.
    auto openFor = [](const QString &category) {
        Session().PrintLayout.lb = category;
        LoadLocalSettings(QStringLiteral("admin"));
        auto form = std::make_unique<PrintSettingsForm>(Edition::standalone());
        form->show();
        return form;
    };
    const QString inspection = QStringLiteral("现场检查记录");

    {   // The inspection's own layout, saved unchanged.
        const auto form = openFor(inspection);
        // The inspection has its own layout, so the form opens in the per-category scope.
        EXPECT_TRUE(child<QRadioButton>(*form, "RadioGroup1_1")->isChecked());
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被检查单位")));
        EXPECT_EQ(text(*form, "edtfooter_blqmmc"), QStringLiteral("被检查单位负责人签名："));
        click(*form, "btnSave");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    // Saving the unchanged layout leaves its item file byte for byte as shipped.
    EXPECT_EQ(f.state.root.readBytes(inspectionItems), shippedInspection);
    EXPECT_EQ(ReadIniString(f.state.root.file(inspectionItems), QStringLiteral("笔录规定内容文字显示设置"), QStringLiteral("0")),
              QStringLiteral("WSR{[jcwh]}-600"));

    {   // The uniform scope shows the uniform layout; back again, the inspection's.
        const auto form = openFor(inspection);
        // Switching scope swaps the shown items and signature caption without saving anything.
        click(*form, "RadioGroup1_0");
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被询问人")));
        EXPECT_FALSE(captions(*form).contains(QStringLiteral("被检查单位")));
        EXPECT_EQ(text(*form, "edtfooter_blqmmc"), QStringLiteral("被询问人签名："));
        click(*form, "RadioGroup1_1");
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被检查单位")));
        click(*form, "RadioGroup1_0");
        // Only the header is changed, and the save is made under the uniform scope.
        type(*form, "edtheader", QStringLiteral("续页"));
        click(*form, "btnSave");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    // Saved into the uniform files alone: the inspection's stay as shipped.
    EXPECT_EQ(f.state.root.readBytes(inspectionItems), shippedInspection);
    EXPECT_EQ(f.state.root.readBytes(uniformItems), shippedUniform);
    EXPECT_EQ(ReadIniString(f.state.root.file(QStringLiteral("local/sys/dysz.ini")), HeaderSection, QStringLiteral("header")),
              QStringLiteral("续页"));
    // The inspection's layout file gets no header.
    EXPECT_EQ(ReadIniString(f.state.root.file(QStringLiteral("local/sys/dysz_现场检查记录.ini")), HeaderSection, QStringLiteral("header")),
              QString());
    // Snapshot of the uniform layout, to prove the next save leaves it alone.
    const QByteArray uniformLayout = f.state.root.readBytes(QStringLiteral("local/sys/dysz.ini"));

    {   // Under the uniform scope now; the per-category scope shows the category's files,
        // or the uniform ones for a category without its own.
        const auto form = openFor(inspection);
        // The last save was made under the uniform scope, so that scope is checked on opening.
        EXPECT_TRUE(child<QRadioButton>(*form, "RadioGroup1_0")->isChecked());
        EXPECT_EQ(text(*form, "edtheader"), QStringLiteral("续页"));
        click(*form, "RadioGroup1_1");
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被检查单位")));
        // The inspection's own files hold no header, so the per-category scope shows it empty.
        EXPECT_EQ(text(*form, "edtheader"), QString());
        QComboBox *category = child<QComboBox>(*form, "cmbbllb");
        // Changing the current index alone, without activated, is enough for the form to show
        // another category's files. 调查询问笔录 has none of its own, so the uniform ones appear with
        // their header.
        category->setCurrentIndex(category->findText(QStringLiteral("调查询问笔录")));
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被询问人")));
        EXPECT_EQ(text(*form, "edtheader"), QStringLiteral("续页"));
        category->setCurrentIndex(category->findText(inspection));
        EXPECT_TRUE(captions(*form).contains(QStringLiteral("被检查单位")));
        click(*form, "btnSave");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    // The save under the per-category scope touched neither uniform file nor the inspection's item
    // file.
    EXPECT_EQ(f.state.root.readBytes(QStringLiteral("local/sys/dysz.ini")), uniformLayout);
    EXPECT_EQ(f.state.root.readBytes(uniformItems), shippedUniform);
    EXPECT_EQ(f.state.root.readBytes(inspectionItems), shippedInspection);
    // The scope of the last save is recorded in print_ys; per-category gives 1.
    EXPECT_EQ(ReadIniString(f.state.root.file(QStringLiteral("local/sys/dwsz.ini")), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")),
              QStringLiteral("1"));
}

namespace {

// Each kind's preview of a fresh data root: the category's shipped layout under the
// per-category scope, the inquiry's (which ships none of its own) the uniform one under the
// uniform scope.
struct ShippedKind
{
    // Label for SCOPED_TRACE.
    const char *name;
    const PreviewProfile &(*profile)();
    QString category;
    // Bare file names, joined to local/sys/ by the code that reads them.
    QString layoutFile;   // in the administrator's sys folder
    QString itemFile;
    // Builds the record the preview shows.
    PrintRecord (*record)();
};
// Five kinds, each previewed from a fresh fixture.
const ShippedKind ShippedKinds[] = {
    {"inquiry", &InquiryPreviewProfile, QStringLiteral("调查询问笔录"), QStringLiteral("dysz.ini"), QStringLiteral("dysz_gdnr.ini"),
     &test::InterviewRecord},
    {"statement", &StatementPreviewProfile, QStringLiteral("陈述申辩笔录"), QStringLiteral("dysz_陈述申辩笔录.ini"),
     QStringLiteral("dysz_陈述申辩笔录_gdnr.ini"), &test::StatementRecord},
    {"inspection", &InspectionPreviewProfile, QStringLiteral("现场检查记录"), QStringLiteral("dysz_现场检查记录.ini"),
     QStringLiteral("dysz_现场检查记录_gdnr.ini"), [] { return test::KindRecord(QStringLiteral("现场检查记录")); }},
    {"survey", &SurveyPreviewProfile, QStringLiteral("勘验笔录"), QStringLiteral("dysz_勘验笔录.ini"),
     QStringLiteral("dysz_勘验笔录_gdnr.ini"), [] { return test::KindRecord(QStringLiteral("勘验笔录")); }},
    {"hearing", &HearingPreviewProfile, QStringLiteral("听证笔录"), QStringLiteral("dysz_听证笔录.ini"),
     QStringLiteral("dysz_听证笔录_gdnr.ini"), [] { return test::KindRecord(QStringLiteral("听证笔录")); }},
};

// What an unchanged save is compared by: the files it writes, and the pages shown after it,
// dumped and rendered.
struct Saved
{
    QMap<QString, QByteArray> files;
    QString pages;
    QList<QImage> rendered;
};

Saved savedState(test::PreviewFixture &f, const ShippedKind &kind, PreviewWindow &preview)
{
    Saved s;
    // The layout, item and dwsz.ini files are read as raw bytes, so any change in encoding or
    // order shows.
    for (const QString &file : {kind.layoutFile, kind.itemFile, QStringLiteral("dwsz.ini")})
        s.files.insert(file, f.state.root.readBytes(QStringLiteral("local/sys/") + file));
    s.pages = report::dumpDisplayPages(preview.document().pages());
    for (const report::DisplayPage &page : preview.document().pages())
        s.rendered.append(report::renderPageImage(page, 96, report::RenderTarget::Print));
    return s;
}

} // namespace

// Every kind's shipped layout saved without a change through its preview's style button,
// twice. The first save stores the page width it computes from the margins (2.8 and 2.2
// cm give 605) and every other value as the layout shown held it: the positions the
// preview worked out for centred and corner-placed objects are no choice of the officer's.
// The second save writes the files byte for byte as the first did, and the pages after it
// are the pages after the first, to the pixel.
TEST(PrintSettingsFormSaves, AnUnchangedLayoutSavedTwiceStaysAsTheFirstSaveWroteIt)
{
    for (const ShippedKind &kind : ShippedKinds) {
        SCOPED_TRACE(kind.name);
        // A fresh fixture per kind, so one kind's saves cannot reach the next.
        test::PreviewFixture f;
        SettingsScreens screens;
        f.record = kind.record();
        Session().PrintLayout.lb = kind.category;
        // The inquiry ships no layout of its own, so the uniform scope is selected for it with
        // print_ys 0.
        if (kind.layoutFile == u"dysz.ini")
            f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));
        const QString layoutPath = QStringLiteral("local/sys/") + kind.layoutFile;
        const QByteArray shipped = f.state.root.readBytes(layoutPath);
        PreviewWindow preview(kind.profile(), EditionKind::Standalone, f.reader());
        preview.show();
        // Queues a save with no change, then opens the form through the style button; the click
        // returns after the form has closed.
        auto saveUnchanged = [&preview] {
            inTheForm([](PrintSettingsForm &form) { click(form, "btnSave"); });
            QTest::mouseClick(child<QToolButton>(preview, "ToolButton20"), Qt::LeftButton);
        };

        saveUnchanged();
        const Saved first = savedState(f, kind, preview);
        QByteArray expected = shipped;
        // The only expected difference from the shipped file is the recomputed page width.
        expected.replace("pagewidth=604", "pagewidth=605");
        // Compared as decoded text, so a failure prints readable lines rather than raw GBK bytes.
        EXPECT_EQ(Gbk::decode(first.files.value(kind.layoutFile)).toStdString(), Gbk::decode(expected).toStdString());

        saveUnchanged();
        const Saved second = savedState(f, kind, preview);
        // Every file of the first save must be rewritten byte for byte.
        for (auto it = first.files.cbegin(); it != first.files.cend(); ++it)
            EXPECT_EQ(second.files.value(it.key()), it.value()) << qPrintable(it.key());
        EXPECT_EQ(second.pages, first.pages);
        ASSERT_EQ(second.rendered.size(), first.rendered.size());
        for (qsizetype i = 0; i < first.rendered.size(); ++i)
            EXPECT_TRUE(second.rendered[i] == first.rendered[i]) << "page " << i + 1;
    }
}

// A computed position the officer sets himself is stored: placed "自定义", a centred unit
// name keeps the place the preview showed it at; a restored default is stored over the
// place the preview worked out.
TEST(PrintSettingsFormSaves, APlacedPositionIsStored)
{
    test::PreviewFixture f;
    SettingsScreens screens;
    // The inquiry's uniform layout is used.
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));
    PreviewWindow preview(InquiryPreviewProfile(), EditionKind::Standalone, f.reader());
    preview.show();
    // The position the preview computed for the centred unit name; it must not be 0 for the check
    // below to mean anything.
    const QString shown = Session().PrintLayout.dwmc_left;
    ASSERT_NE(shown, QStringLiteral("0"));
    inTheForm([](PrintSettingsForm &form) {
        choose(form, "cmbdwmc_align", QStringLiteral("自定义"));
        click(form, "btnSave");
    });
    QTest::mouseClick(child<QToolButton>(preview, "ToolButton20"), Qt::LeftButton);
    // Switched to 自定义, the computed position is stored instead of being left out.
    EXPECT_EQ(ReadIniString(f.layoutFile(), UnitSection, QStringLiteral("dwmc_left")), shown);
    EXPECT_EQ(ReadIniString(f.layoutFile(), UnitSection, QStringLiteral("dwmc_align")), QStringLiteral("自定义"));

    // A value written straight into the file, which the restore below must replace.
    ASSERT_TRUE(WriteIniString(f.layoutFile(), QStringLiteral("笔录规定内容设置"), QStringLiteral("gdnr_blsy_hs"), QStringLiteral("7")));
    inTheForm([](PrintSettingsForm &form) {
        // Restore, then save, inside the same form.
        click(form, "Button1");
        click(form, "btnSave");
    });
    QTest::mouseClick(child<QToolButton>(preview, "ToolButton20"), Qt::LeftButton);
    EXPECT_EQ(ReadIniString(f.layoutFile(), UnitSection, QStringLiteral("dwmc_left")), QStringLiteral("0"));
    EXPECT_EQ(ReadIniString(f.layoutFile(), UnitSection, QStringLiteral("dwmc_align")), QStringLiteral("居中"));
    // The restored default 20 is stored over the 7 written above, and the unit name goes back to
    // 居中 at position 0.
    EXPECT_EQ(ReadIniString(f.layoutFile(), QStringLiteral("笔录规定内容设置"), QStringLiteral("gdnr_blsy_hs")), QStringLiteral("20"));
}

// The item boxes in the form: the hearing's own, and twice as many as it has, more rows
// than the group shows. The group keeps its full size in the form (no box of the first
// five rows is cut), and Tab brings every further box into sight.
TEST(PrintSettingsFormItems, EveryItemBoxIsReachable)
{
    test::PreviewFixture f;
    // The per-category scope, so the hearing's own item file is used.
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
    Session().PrintLayout.lb = QStringLiteral("听证笔录");
    LoadLocalSettings(QStringLiteral("admin"));
    const QString itemFile = QStringLiteral("dysz_听证笔录_gdnr.ini");
    const QStringList shipped = ReadItemLines(QStringLiteral("_听证笔录"));
    // The hearing ships 37 items.
    ASSERT_EQ(shipped.size(), 37);
    // Run once with the shipped items and once with them doubled, 74.
    for (const QStringList &items : {shipped, shipped + shipped}) {
        SCOPED_TRACE(items.size());
        f.setLines(itemFile, QStringLiteral("笔录规定内容文字显示设置"), items);
        LoadLocalSettings(QStringLiteral("admin"));
        PrintSettingsForm form(Edition::standalone());
        form.show();
        // Waits until the form is on screen, so visible regions are meaningful.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QList<QCheckBox *> boxes = form.itemBoxes();
        ASSERT_EQ(boxes.size(), items.size());
        QGroupBox *group = child<QGroupBox>(form, "GroupBox6");
        // The group's whole rectangle is visible: the form does not cut it.
        EXPECT_EQ(group->visibleRegion().boundingRect(), group->rect());
        // A box counts as in sight only when all of its rectangle is visible.
        auto inSight = [](const QCheckBox *box) { return box->visibleRegion().boundingRect() == box->rect(); };
        // The box's top edge in the group's coordinates.
        auto rowOf = [group](const QCheckBox *box) { return group->mapFromGlobal(box->mapToGlobal(QPoint())).y(); };
        // With rows 25 pixels apart, the fifth row is 100 below the first. Boxes at or above it
        // are in sight and boxes below are not.
        const int fifthRow = rowOf(boxes.first()) + 4 * 25;
        QSet<int> rows;
        for (QCheckBox *box : boxes) {
            rows.insert(rowOf(box));
            EXPECT_EQ(inSight(box), rowOf(box) <= fifthRow) << qPrintable(box->text());
        }
        if (items.size() > shipped.size()) {
            // With 74 items there are more than five rows, so some boxes start out of sight.
            EXPECT_GT(rows.size(), 5);
        }

        boxes.first()->setFocus();
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            // Tab must move to the next box in order and scroll it fully into sight.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), boxes[i]);
            EXPECT_TRUE(inSight(boxes[i])) << qPrintable(boxes[i]->text());
        }
        // Scrolling moves the boxes, not the group, which stays fully visible.
        EXPECT_EQ(group->visibleRegion().boundingRect(), group->rect());
        // The space bar ticks the box in sight.
        const bool ticked = boxes.last()->isChecked();
        // The space bar toggles the last box, now in sight, as a click would.
        QTest::keyClick(boxes.last(), Qt::Key_Space);
        EXPECT_NE(boxes.last()->isChecked(), ticked);
    }
}
