// The law and case maintenance forms offscreen: the network form over the test server,
// the standalone forms over real index and text files.
#include "library_fixture.h"

#include "laws/lawmaintenance.h"
#include "laws/lawviewer.h"

#include "support/typing.h"
#include "services/network_fixture.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "services/messages.h"
#include "widgets/combohelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>
#include <QToolButton>

using namespace bilu;

namespace {

// Seeds four laws in category 101 with each combination of owner (the user's own 0101 or another
// user's 0202) and public flag (SFGK), plus the admin's public law; user 0101 also gets a flfg_ver
// row.
class NetworkLawFormTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // Saves must advance this flfg_ver stamp, as checked after the new law is saved.
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, flfg_ver) VALUES ('0101', '2020-01-01 00:00:00')"));
        // Each law has the fixed text 第一条, category 101 and SFYX 1; the parameters fill number,
        // name, owner and public flag in that order.
        const QString law = QStringLiteral(
            "INSERT INTO FLFG (FGBH, FGMC, FGNR, LBBH, YHBH, SFYX, SFGK) VALUES (?, ?, '第一条', '101', ?, 1, ?)");
        exec(law, {QStringLiteral("1010001"), QStringLiteral("中华人民共和国安全生产法"), QStringLiteral("admin"), 1});
        exec(law, {QStringLiteral("1010002"), QStringLiteral("本单位执法细则"), QStringLiteral("0101"), 0});
        exec(law, {QStringLiteral("1010003"), QStringLiteral("他人公开细则"), QStringLiteral("0202"), 1});
        exec(law, {QStringLiteral("1010004"), QStringLiteral("他人私有细则"), QStringLiteral("0202"), 0});
    }

    static void selectRow(LawMaintenanceForm &form, int row)
    {
        // The tests read the detail fields right after this, so making a row current is what loads
        // it into them.
        form.DBGrid->setCurrentIndex(form.listModel()->index(row, 0));
    }
};

} // namespace

TEST_F(NetworkLawFormTest, ListsAddsAndRefusesOtherUsersLaws)
{
    LawLibraryMaintenance form(Edition::network());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("法律法规管理"));
    // Three of four: the other user's law with SFGK 0 is not listed for user 0101.
    EXPECT_EQ(form.lblResult->text(), QStringLiteral("3条匹配记录"));
    EXPECT_TRUE(form.Button1->isVisibleTo(&form));
    // Row 0 is 1010001: column 2 shows category 101 by its name, column 4 shows SFGK 1 as 是.
    EXPECT_EQ(form.listModel()->item(0, 2)->text(), QStringLiteral("法律"));
    EXPECT_EQ(form.listModel()->item(0, 4)->text(), QStringLiteral("是"));
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    EXPECT_EQ(form.number->text(), QStringLiteral("1010001"));

    // Another user's law: 修改 leaves the form browsing, 删除 does nothing.
    selectRow(form, 2);
    // Row 2 is 1010003, public but owned by 0202.
    EXPECT_EQ(form.owner->text(), QStringLiteral("0202"));
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    form.TbtnDelete->click();
    EXPECT_TRUE(state.messages.shown().isEmpty());
    // The refused delete shows no message and all four rows stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG")), 4);

    // A new law: the name is required; the number comes with the save.
    form.TbtnAdd->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    EXPECT_EQ(form.owner->text(), QStringLiteral("0101"));
    EXPECT_TRUE(form.chkActive->isChecked());
    EXPECT_TRUE(form.number->isReadOnly());
    // While inserting, TbtnEdit saves, so this click runs the checks on an empty name.
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("名称不允许为空，请输入!"));
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    form.name->setText(QStringLiteral("安全生产执法程序规定"));
    form.text->setPlainText(QStringLiteral("第一条　为规范安全生产执法行为，制定本规定。"));
    form.chkSFGK->setChecked(true);
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    // The number is category 101 followed by the next sequence: the highest existing is 1010004, a
    // law this user cannot see, so the new one is 1010005.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(FGBH, '|', YHBH, '|', SFGK, '|', FGNR) FROM FLFG WHERE FGMC = '安全生产执法程序规定'")),
              QStringLiteral("1010005|0101|1|第一条　为规范安全生产执法行为，制定本规定。"));
    // The stamp moved past the seeded 2020-01-01 00:00:00; comparing as text works because the
    // value is written year first.
    EXPECT_GT(text(QStringLiteral("SELECT flfg_ver FROM xtyhcs WHERE yhbh = '0101'")), QStringLiteral("2020-01-02"));
    EXPECT_EQ(form.lblResult->text(), QStringLiteral("4条匹配记录"));

    // A name that could not name a law file on the clients is refused.
    selectRow(form, 1);
    form.TbtnEdit->click();
    ASSERT_EQ(form.editState(), ListEditForm::EditEdit);
    // A name with ../ would leave the law folder once used as a file name on the clients; the
    // stored name stays 本单位执法细则.
    form.name->setText(QStringLiteral("../细则"));
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("名称不合法，请重新输入"));
    EXPECT_EQ(text(QStringLiteral("SELECT FGMC FROM FLFG WHERE FGBH = '1010002'")), QStringLiteral("本单位执法细则"));
    form.TbtnCancel->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
}

// The law folder's index as "key=value" lines, in file order.
QStringList lawIndex()
{
    QStringList lines;
    // Reads the 法规类别 section; the tests compare whole lists, so each heading's place before its
    // laws matters.
    for (const auto &[key, value] : IniFile(LawLibrary::laws().indexPath()).entries(QStringLiteral("法规类别")))
        lines << key + u'=' + value;
    return lines;
}

// A law saved here stays read-only numbered, is kept in this station's law folder under
// its category's heading (moving when its category changes), and the open law search
// finds it without a new login.
TEST_F(NetworkLawFormTest, ASavedLawReachesTheOpenSearchUnderItsCategory)
{
    // Adds category 199 to the dictionary so the form's category combo can offer it.
    exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES ('FB FLFG-2020', '199', '地方性法规', 'admin', 1)"));
    // Made before the save, to show that an already open search picks up the new law.
    DockedLawSearch search(Edition::network());
    LawLibraryMaintenance form(Edition::network());
    form.TbtnAdd->click();
    SelectComboByCode(form.cmbfgLB, QStringLiteral("101"));
    form.name->setText(QStringLiteral("危险化学品执法规定"));
    form.text->setPlainText(QStringLiteral("第一条　危险化学品的执法检查。"));
    form.TbtnEdit->click();
    ASSERT_EQ(form.editState(), ListEditForm::EditBrowse);
    // Saving the law also writes its category heading, 101=【法律】, ahead of its own entry.
    EXPECT_EQ(lawIndex(), (QStringList{QStringLiteral("101=【法律】"), QStringLiteral("1010005=危险化学品执法规定")}));

    search.edtWhere->setText(QStringLiteral("危险化学品的执法"));
    search.btnOKClick();
    ASSERT_NE(search.resultTabs(), nullptr);
    ASSERT_EQ(search.resultTabs()->count(), 1);
    EXPECT_EQ(search.resultTabs()->tabText(0).trimmed(), QStringLiteral("危险化学品执法规定"));
    QTreeWidgetItem *top = search.TreeView1->topLevelItem(0);
    // The saved law is the second child under the first top-level item.
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(1)->text(0), QStringLiteral("危险化学品执法规定"));

    // Another category: the number stays, the entry moves under the other heading.
    for (int row = 0; row < form.listModel()->rowCount(); ++row) {
        if (form.listModel()->item(row, 0)->text() == u"1010005")
            form.DBGrid->setCurrentIndex(form.listModel()->index(row, 0));
    }
    form.TbtnEdit->click();
    ASSERT_EQ(form.editState(), ListEditForm::EditEdit);
    EXPECT_TRUE(form.number->isReadOnly());
    SelectComboByCode(form.cmbfgLB, QStringLiteral("199"));
    form.TbtnEdit->click();
    // The number stays 1010005 although the category is now 199.
    EXPECT_EQ(text(QStringLiteral("SELECT LBBH FROM FLFG WHERE FGBH = '1010005'")), QStringLiteral("199"));
    // The 199 heading is added before the entry, and the 101 heading stays.
    EXPECT_EQ(lawIndex(), (QStringList{QStringLiteral("101=【法律】"), QStringLiteral("199=【地方性法规】"),
                                       QStringLiteral("1010005=危险化学品执法规定")}));
    // The open search's tree now lists the law third under the first top-level item.
    EXPECT_EQ(search.TreeView1->topLevelItem(0)->child(2)->text(0), QStringLiteral("危险化学品执法规定"));
    EXPECT_TRUE(state.messages.shown().isEmpty()) << qPrintable(state.messages.texts().join(u'\n'));
}

TEST_F(NetworkLawFormTest, DeletingAsksFirst)
{
    LawLibraryMaintenance form(Edition::network());
    selectRow(form, 1);
    ASSERT_EQ(form.number->text(), QStringLiteral("1010002"));
    // Preset reply to the confirmation question: cancel keeps the row.
    state.messages.answer(IdCancel);
    form.TbtnDelete->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG WHERE FGBH = '1010002'")), 1);
    state.messages.answer(IdOk);
    form.TbtnDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG WHERE FGBH = '1010002'")), 0);
    // The list drops from three matching laws to two.
    EXPECT_EQ(form.lblResult->text(), QStringLiteral("2条匹配记录"));
}

TEST_F(NetworkLawFormTest, TheAdministratorSeesAllWithoutImportAndABadRowLimitClosesTheList)
{
    Session().CurrentUserNo = QStringLiteral("admin");
    // Made on the heap because the form is expected to close and delete itself; the QPointer shows
    // whether it did.
    auto *form = new LawLibraryMaintenance(Edition::network());
    QPointer<LawLibraryMaintenance> alive(form);
    EXPECT_FALSE(form->Button1->isVisibleTo(form));
    // The administrator is shown all four laws, the other user's private one included.
    EXPECT_EQ(form->lblResult->text(), QStringLiteral("4条匹配记录"));
    form->edtMC->setText(QStringLiteral("细则"));
    form->edttk->setText(QStringLiteral(" "));
    form->btnSearch->click();
    EXPECT_EQ(form->lblResult->text(), QStringLiteral("3条匹配记录"));
    // A blank row limit is replaced by 30, and the three laws named 细则 are found.
    EXPECT_EQ(form->edttk->text(), QStringLiteral("30"));
    form->show();
    // A limit that is not a number makes the server query fail: the error is shown and the form
    // closes.
    form->edttk->setText(QStringLiteral("30 or 1=1"));
    form->btnSearch->click();
    EXPECT_TRUE(state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << state.messages.lastText().toStdString();
    QApplication::processEvents();
    // Delivers the deferred delete scheduled by the closing form, so alive must now be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Frees the form only if it survived, so a failed check does not leak it into later tests.
    delete alive.data();
}

namespace {

// Works on real index and text files under the clean root; the helpers read an index value, a
// law's text file bytes, and whether that file exists.
class FolderFormTest : public ::testing::Test
{
protected:
    QString index(const LawLibrary &library, const QString &key)
    {
        return ReadIniString(library.indexPath(), library.section, key);
    }
    QByteArray file(const LawLibrary &library, const QString &name)
    {
        return state.root.readBytes(library.folderName + QLatin1Char('/') + name + QStringLiteral(".txt"));
    }
    bool exists(const LawLibrary &library, const QString &name)
    {
        return QFile::exists(library.folder() + QLatin1Char('/') + name + QStringLiteral(".txt"));
    }

    test::CleanState state;
};

} // namespace

TEST_F(FolderFormTest, StandaloneLawsAreIndexEntriesWithTextFiles)
{
    const LawLibrary &laws = LawLibrary::laws();
    // The index starts with a single heading, 101 【法律】.
    test::writeIndex(state.root, laws, {{QStringLiteral("101"), QStringLiteral("【法律】")}});
    LawLibraryMaintenance form(Edition::standalone());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("法规管理"));
    // The standalone form hides Panel3 and lists the one index entry.
    EXPECT_FALSE(form.Panel3->isVisibleTo(&form));
    EXPECT_EQ(form.listModel()->rowCount(), 1);

    form.TbtnAdd->click();
    form.TbtnEdit->click();
    // In the standalone form the number is typed, so an empty one is refused first.
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("编号不允许为空，请输入!"));
    // Typed keys: only digits reach the number.
    form.number->setFocus();
    // Letters and the dot are dropped as typed: 10a1.0001 becomes 1010001.
    QTest::keyClicks(form.number, QStringLiteral("10a1.0001"));
    EXPECT_EQ(form.number->text(), QStringLiteral("1010001"));
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("名称不允许为空，请输入!"));
    form.name->setText(QStringLiteral("中华人民共和国安全生产法"));
    form.text->setPlainText(QStringLiteral("第一条　为了加强安全生产工作，制定本法。\n第二条　适用本法。"));
    form.TbtnEdit->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
    EXPECT_EQ(index(laws, QStringLiteral("1010001")), QStringLiteral("中华人民共和国安全生产法"));
    // The text is saved GBK-encoded with CRLF line ends, a final CRLF included.
    EXPECT_EQ(file(laws, QStringLiteral("中华人民共和国安全生产法")),
              Gbk::encode(QStringLiteral("第一条　为了加强安全生产工作，制定本法。\r\n第二条　适用本法。\r\n")));
    EXPECT_EQ(form.listModel()->rowCount(), 2);

    // A number or name taken already: nothing is written.
    const QByteArray before = state.root.readBytes(laws.folderName + QStringLiteral("/zdxx.ini"));
    form.TbtnAdd->click();
    // The number 1010002 is new, but the name repeats an existing law, which is enough to refuse.
    form.number->setText(QStringLiteral("1010002"));
    form.name->setText(QStringLiteral("中华人民共和国安全生产法"));
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("编号或名称重复，请确认！"));
    EXPECT_EQ(state.messages.shown().back().icon, MsgIcon::Stop);
    // A name that would leave the folder: refused too.
    form.name->setText(QStringLiteral("../安全生产法"));
    form.TbtnEdit->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("名称不合法，请重新输入"));
    EXPECT_EQ(state.root.readBytes(laws.folderName + QStringLiteral("/zdxx.ini")), before);
    form.TbtnCancel->click();

    // A heading saved like a law gets a text file of its name.
    form.DBGrid->setCurrentIndex(form.listModel()->index(0, 0));
    // The first click starts editing the heading, the second saves it like a law.
    form.TbtnEdit->click();
    form.TbtnEdit->click();
    EXPECT_TRUE(exists(laws, QStringLiteral("【法律】")));
}

TEST_F(FolderFormTest, DeletingAsksAndKeepsAFileAnotherEntryNames)
{
    const LawLibrary &laws = LawLibrary::laws();
    const QString name = QStringLiteral("危险化学品安全管理条例");
    // Two entries name the same text file.
    test::writeIndex(state.root, laws, {{QStringLiteral("1020001"), name}, {QStringLiteral("1030001"), name}});
    test::writeText(state.root, laws, name, QStringLiteral("第一条"));
    LawLibraryMaintenance form(Edition::standalone());
    state.messages.answer(IdCancel);
    form.TbtnDelete->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(form.listModel()->rowCount(), 2);

    // With no cancelling reply preset, this delete goes ahead and removes 1020001 from the index.
    form.TbtnDelete->click();
    EXPECT_EQ(form.listModel()->rowCount(), 1);
    EXPECT_TRUE(index(laws, QStringLiteral("1020001")).isEmpty());
    // The file stays because 1030001 still names it; deleting that last entry removes the file.
    EXPECT_TRUE(exists(laws, name));
    form.TbtnDelete->click();
    EXPECT_EQ(form.listModel()->rowCount(), 0);
    EXPECT_FALSE(exists(laws, name));
}

TEST_F(FolderFormTest, RenamingWritesTheTextUnderTheNewNameOnly)
{
    const LawLibrary &laws = LawLibrary::laws();
    test::writeIndex(state.root, laws, {{QStringLiteral("1020001"), QStringLiteral("旧名称")}});
    test::writeText(state.root, laws, QStringLiteral("旧名称"), QStringLiteral("条文"));
    LawLibraryMaintenance form(Edition::standalone());
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("条文"));
    form.TbtnEdit->click();
    EXPECT_TRUE(form.name->hasFocus() || !QApplication::focusWidget()); // offscreen windows may hold no focus
    form.name->setText(QStringLiteral("新名称"));
    form.TbtnEdit->click();
    EXPECT_EQ(index(laws, QStringLiteral("1020001")), QStringLiteral("新名称"));
    // The text is written under the new name with a CRLF ending.
    EXPECT_EQ(file(laws, QStringLiteral("新名称")), QByteArray(Gbk::encode(QStringLiteral("条文")) + "\r\n"));
    // The old file is left in place.
    EXPECT_TRUE(exists(laws, QStringLiteral("旧名称")));
}

TEST_F(FolderFormTest, CaseFormKeepsEditedTextsAndAcceptsDottedNumbers)
{
    const LawLibrary &cases = LawLibrary::cases();
    const QString name = QStringLiteral("某烟花爆竹厂超量储存案");
    // Case keys may be dotted: 1 is a heading, 1.1 a case under it.
    test::writeIndex(state.root, cases, {{QStringLiteral("1"), QStringLiteral("【烟花爆竹】")}, {QStringLiteral("1.1"), name}});
    test::writeText(state.root, cases, name, QStringLiteral("基本案情"));
    CaseLibraryMaintenance form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("类案管理"));
    form.DBGrid->setCurrentIndex(form.listModel()->index(1, 0));
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("基本案情"));
    // The text is editable while browsing, and an edited text is saved.
    form.TbtnEdit->click();
    form.text->setFocus();
    // Moves to the end so the typed letters are appended to the existing text.
    form.text->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.text, QStringLiteral("abc"));
    form.TbtnEdit->click();
    EXPECT_EQ(file(cases, name), QByteArray(Gbk::encode(QStringLiteral("基本案情")) + "abc\r\n"));

    form.TbtnAdd->click();
    form.number->setFocus();
    // Unlike law numbers, case numbers keep the dot; only the letter is dropped.
    QTest::keyClicks(form.number, QStringLiteral("1.2x"));
    EXPECT_EQ(form.number->text(), QStringLiteral("1.2"));
}

TEST_F(FolderFormTest, EnterMovesOnFromTheFieldsAndStartsALineInTheText)
{
    LawLibraryMaintenance form(Edition::standalone());
    form.show();
    QApplication::setActiveWindow(&form);
    form.TbtnAdd->click();
    form.number->setFocus();
    // Return in a field moves focus to the next field instead of saving.
    QTest::keyClick(form.number, Qt::Key_Return);
    EXPECT_TRUE(form.name->hasFocus());
    form.text->setFocus();
    test::typeText(form.text, QStringLiteral("第一条"));
    // In the text, Return starts a new line and focus stays there.
    QTest::keyClick(form.text, Qt::Key_Return);
    test::typeText(form.text, QStringLiteral("第二条"));
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("第一条\n第二条"));
    EXPECT_TRUE(form.text->hasFocus());
}
