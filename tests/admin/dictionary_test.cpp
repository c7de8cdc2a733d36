// Dictionary management: the server's items per user, and the standalone list file.
#include "admin_fixture.h"

#include "admin/dictionarymanagement.h"
#include "admin/searchbar.h"
#include "admin/useraccounts.h"

#include "core/inifile.h"
#include "core/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace bilu;
using namespace bilu::test;

namespace {

// Every seeded and added row carries this zdbh value, and item() looks rows up under it. The codes
// in these tests therefore only need to be unique within this one list.
const QString Persons = QStringLiteral("FB RYLX-2020");

// Fixture for the network edition. It seeds zdxx with five rows of one list and three owners, and
// adds an xtyhcs row for user 0101 whose zdxx_ver stamp lies in the past. A write that raises the
// stamp then shows as a later value.
class NetworkDictionary : public ::testing::Test
{
protected:
    NetworkDictionary()
    {
        // The table is emptied first so that only the five rows below exist. Grid expectations
        // such as "01 02 03 04 05" rely on that.
        world.exec(QStringLiteral("DELETE FROM zdxx"));
        // Each tuple is code, text, owner and validity. Owner admin has 01 (valid) and 02
        // (invalid). Owner 0101 has 03 (valid) and 04 (invalid). Owner 0102 has 05 (valid).
        const QList<std::tuple<const char *, const char *, const char *, int>> items = {
            {"01", "甲", "admin", 1}, {"02", "乙停", "admin", 0}, {"03", "丙", "0101", 1},
            {"04", "丁停", "0101", 0}, {"05", "戊", "0102", 1}};
        for (const auto &[code, text, owner, valid] : items)
            world.exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES (?, ?, ?, ?, ?)"),
                       {Persons, QString::fromUtf8(code), QString::fromUtf8(text), QString::fromUtf8(owner), valid});
        // The stamp is fixed in the past so EXPECT_GT can show that a write raised it. Tests set
        // it back with an UPDATE before a step that should leave it alone.
        world.exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, zdxx_ver) VALUES ('0101', '2000-01-01 00:00:00')"));
    }
    // Dereferences the row selectRow finds, so it relies on the xtyhcs row the constructor
    // inserted for 0101.
    QString stamp() const
    {
        return fieldText(*selectRow(world.db(), QStringLiteral("SELECT zdxx_ver FROM xtyhcs WHERE yhbh = '0101'")),
                         QStringLiteral("zdxx_ver"));
    }
    // The column name is spliced in with arg() and the code is bound as a parameter. Only names
    // chosen by the tests are passed as the column.
    QString item(const QString &code, const QString &column = QStringLiteral("lbmc")) const
    {
        return world.text(QStringLiteral("SELECT %1 FROM zdxx WHERE zdbh = ? AND lbbh = ?").arg(column), {Persons, code});
    }
    // Changes the session's current user. Each test calls it before OpenForm, because the rows and
    // locks a form shows depend on who is logged in.
    void as(const QString &user) const { Session().CurrentUserNo = user; }

    AdminWorld world{EditionKind::Network};
};

} // namespace

// Admin sees all five codes, including invalid 02 and 04. User 0101 sees his own 03 and 04
// (invalid 04 included) and admin's valid 01, but not admin's invalid 02 nor 0102's 05.
TEST_F(NetworkDictionary, EachUserSeesHisOwnItemsAndTheAdministratorsValidOnes)
{
    // Each pair is a user and the codes his grid should list in order, joined by one space.
    for (const auto &[user, codes] : {std::pair{QStringLiteral("admin"), QStringLiteral("01 02 03 04 05")},
                                      {QStringLiteral("0101"), QStringLiteral("01 03 04")}}) {
        SCOPED_TRACE(user.toStdString());
        as(user);
        // A new form is opened on each pass so that the user just set by as() takes effect.
        OpenForm<DictionaryManagementForm> form;
        // The filter lists the kinds, then "全部", which is chosen.
        EXPECT_EQ(form->searchBar->cmbZDLB1->currentText(), QStringLiteral("全部"));
        // The filter holds one entry more than the editor's list box: the extra "全部" entry.
        EXPECT_EQ(form->searchBar->cmbZDLB1->count(), form->cmbZDLB->count() + 1);
        EXPECT_EQ(gridColumn(form->DBGrid).join(u' '), codes);
        // The row-limit box starts at 10 for both users.
        EXPECT_EQ(form->searchBar->edttk->text(), QStringLiteral("10"));
    }
}

TEST_F(NetworkDictionary, AUserChangesOnlyHisOwnItems)
{
    as(QStringLiteral("0101"));
    OpenForm<DictionaryManagementForm> form;
    // Adding fills the owner box with the current user and locks it, while the list box stays
    // choosable.
    form->TbtnAdd->click();
    EXPECT_EQ(form->edtYHBH->text(), QStringLiteral("0101"));
    EXPECT_TRUE(form->edtYHBH->isReadOnly());
    EXPECT_TRUE(form->cmbZDLB->isEnabled());
    form->cmbZDLB->setCurrentIndex(form->cmbZDLB->findText(QStringLiteral("人员类型")));
    // The letter is dropped on input, so the stored code becomes 06, which item("06") reads back
    // below.
    enterText(form->edtLBBH, QStringLiteral("0a6")); // digits only
    enterText(form->edtLBMC, QStringLiteral("己'类"), Arrival::InputMethod);
    // While a row is being added or edited, TbtnEdit saves it; the tests click it both to start
    // editing and to save.
    form->TbtnEdit->click();
    EXPECT_TRUE(world.state.messages.shown().isEmpty()) << world.state.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(item(QStringLiteral("06")), QStringLiteral("己'类"));
    EXPECT_EQ(item(QStringLiteral("06"), QStringLiteral("yhbh")), QStringLiteral("0101"));
    // An insert raises zdxx_ver past the seeded value.
    EXPECT_GT(stamp(), QStringLiteral("2000-01-01 00:00:00"));

    // Codes are unique in a list across owners.
    form->TbtnAdd->click();
    // Code 05 already exists under owner 0102, so it is refused here even though this user is
    // someone else.
    form->cmbZDLB->setCurrentIndex(form->cmbZDLB->findText(QStringLiteral("人员类型")));
    enterText(form->edtLBBH, QStringLiteral("05"));
    enterText(form->edtLBMC, QStringLiteral("重复"));
    form->TbtnEdit->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("编号重复，请重新输入!")});
    EXPECT_EQ(item(QStringLiteral("05")), QStringLiteral("戊"));
    // Cancelling leaves insert mode, and clearing the messages lets later checks see only new
    // ones.
    form->TbtnCancel->click();
    world.state.messages.clear();

    // His own item: the code and the owner stay.
    world.exec(QStringLiteral("UPDATE xtyhcs SET zdxx_ver = '2000-01-01 00:00:00' WHERE yhbh = '0101'"));
    // The stamp was reset just before this, so any raise below comes from this edit alone.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("03")));
    form->TbtnEdit->click();
    // When editing his own row, the code, the owner and the list are all locked; only the text and
    // the active box change.
    EXPECT_TRUE(form->edtLBBH->isReadOnly());
    EXPECT_TRUE(form->edtYHBH->isReadOnly());
    EXPECT_FALSE(form->cmbZDLB->isEnabled());
    retype(form->edtLBMC, QStringLiteral("丙'改"));
    form->chkActive->setChecked(false);
    form->edtLBBH->setText(QStringLiteral("05")); // whatever the box holds, another item is never touched
    form->TbtnEdit->click();
    EXPECT_EQ(item(QStringLiteral("03")), QStringLiteral("丙'改"));
    // Unticking the active box stores sfyx as 0.
    EXPECT_EQ(item(QStringLiteral("03"), QStringLiteral("sfyx")), QStringLiteral("0"));
    EXPECT_EQ(item(QStringLiteral("05")), QStringLiteral("戊"));
    EXPECT_GT(stamp(), QStringLiteral("2000-01-01 00:00:00"));

    // The administrator's item: no editing, and a delete does nothing.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("01")));
    // Trying to edit another owner's row shows a message and keeps the form in browse state.
    form->TbtnEdit->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("不能修改其他用户的字典项!")});
    EXPECT_EQ(form->editState(), ListEditForm::EditBrowse);
    world.state.messages.clear();
    // Deleting admin's row asks nothing and shows nothing, and the row stays.
    form->TbtnDelete->click();
    EXPECT_TRUE(world.state.messages.shown().isEmpty());
    EXPECT_EQ(item(QStringLiteral("01")), QStringLiteral("甲"));

    // His own item goes after the question; the stamp stays.
    world.exec(QStringLiteral("UPDATE xtyhcs SET zdxx_ver = '2000-01-01 00:00:00' WHERE yhbh = '0101'"));
    // No answer is scripted, yet the row goes once the question has been shown, as the zero count
    // proves.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("04")));
    form->TbtnDelete->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("真的要删除吗？")});
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE lbbh = '04'")), 0);
    // Unlike an insert or an edit, a delete leaves zdxx_ver at its reset value.
    EXPECT_EQ(stamp(), QStringLiteral("2000-01-01 00:00:00"));
}

// as() is not called here, so the form runs as the world's starting user, for whom the owner box
// is editable.
TEST_F(NetworkDictionary, OnlyTheAdministratorGivesAnItemAnotherOwner)
{
    OpenForm<DictionaryManagementForm> form;
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("03")));
    form->TbtnEdit->click();
    EXPECT_FALSE(form->edtYHBH->isReadOnly());
    retype(form->edtYHBH, QStringLiteral("0102"));
    form->TbtnEdit->click();
    EXPECT_EQ(item(QStringLiteral("03"), QStringLiteral("yhbh")), QStringLiteral("0102"));

    // The store refuses the same change from anyone else.
    DictionaryTable table(world.db(), QStringLiteral("0102"));
    // shown mirrors the stored row, and changed differs from it only in the owner.
    DictionaryEntry shown{Persons, QStringLiteral("03"), QStringLiteral("丙"), QStringLiteral("0102"), true};
    DictionaryEntry changed = shown;
    changed.owner = QStringLiteral("0101");
    EXPECT_EQ(table.update(shown, changed), DictionaryWrite::NotOwner);
    EXPECT_EQ(item(QStringLiteral("03"), QStringLiteral("yhbh")), QStringLiteral("0102"));
}

TEST_F(NetworkDictionary, TheSearchTakesItsTextLiterally)
{
    // Row 11 holds a literal %, row 12 a literal _, and row 13 the text "axb", which a
    // single-character wildcard would also match.
    world.exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES (?, '11', '百分之50%', 'admin', 1), "
                              "(?, '12', 'a_b', 'admin', 1), (?, '13', 'axb', 'admin', 1)"),
               {Persons, Persons, Persons});
    OpenForm<DictionaryManagementForm> form;
    // "%" must find only 11 rather than every row, and "_" only 12 rather than 12 and 13. This
    // shows both characters are matched as plain text.
    for (const auto &[text, found] : {std::pair{QStringLiteral("%"), QStringLiteral("11")}, {QStringLiteral("_"), QStringLiteral("12")}}) {
        form->searchBar->edtMC->setText(text);
        // btnLogin is the search bar's search button.
        form->searchBar->btnLogin->click();
        EXPECT_EQ(gridColumn(form->DBGrid), QStringList{found}) << text.toStdString();
    }
    // Choosing a list runs the search in it.
    form->searchBar->edtMC->clear();
    // Choosing a list searches at once, without a click. All seeded rows belong to the Persons
    // list, so this other list shows nothing.
    form->searchBar->cmbZDLB1->setCurrentIndex(form->searchBar->cmbZDLB1->findText(QStringLiteral("性别代码")));
    EXPECT_TRUE(gridColumn(form->DBGrid).isEmpty());
}

// In the standalone edition the form edits the administrator's list file under local/sys, not the
// program's own sys/zdxx.ini.
TEST(StandaloneDictionary, EditsTheAdministratorsListFile)
{
    AdminWorld world(EditionKind::Standalone);
    // The path is read back at the end through IniFile, to check what the form wrote.
    const QString file = AdministratorListFile();
    // Four sections are written in GBK, but only 人员类型 and 证件种类 are offered for editing. The
    // sections 谈话人 and 单位 must survive the edits untouched.
    world.state.root.writeGbkText(QStringLiteral("local/sys/zdxx.ini"),
                                  QStringLiteral("[人员类型]\n01=甲\n02=乙\n[谈话人]\n张三=张三\n[单位]\n张三=一科\n[证件种类]\n1=身份证\n"));
    // The program's own list file is captured as bytes, so that it can be shown to be left byte
    // for byte as it was.
    const QByteArray programLists = world.state.root.readBytes(QStringLiteral("sys/zdxx.ini"));
    OpenForm<DictionaryManagementForm> form(Edition::standalone());
    QStringList offered;
    for (int i = 0; i < form->cmbZDLB->count(); ++i)
        offered << form->cmbZDLB->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("人员类型"), QStringLiteral("证件种类")}));
    // Unlike the network edition, the filter does not start on 全部. It starts on 证件种类 and shows
    // that section's single key.
    EXPECT_EQ(form->searchBar->cmbZDLB1->currentText(), QStringLiteral("证件种类"));
    EXPECT_EQ(gridColumn(form->DBGrid), QStringList{QStringLiteral("1")});

    // Index 0 of the filter is 人员类型, whose keys 01 and 02 then fill the grid.
    form->searchBar->cmbZDLB1->setCurrentIndex(0);
    EXPECT_EQ(gridColumn(form->DBGrid), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));

    // Adds one entry under the editor's first list (人员类型) and saves it with TbtnEdit. how lets the
    // caller choose the way the text arrives.
    const auto add = [&](const QString &code, const QString &text, Arrival how = Arrival::Typed) {
        form->TbtnAdd->click();
        form->cmbZDLB->setCurrentIndex(0);
        enterText(form->edtLBBH, code);
        enterText(form->edtLBMC, text, how);
        form->TbtnEdit->click();
    };
    // The apostrophe is kept, and the pasted line break is stored as a blank, giving "戊 己" in the
    // file.
    add(QStringLiteral("03"), QStringLiteral("丙'类"));
    add(QStringLiteral("05"), QStringLiteral("戊\n己"), Arrival::Pasted);
    EXPECT_TRUE(world.state.messages.shown().isEmpty()) << world.state.messages.texts().join(u'|').toStdString();
    // The same code, or the same text under a new code, is refused.
    add(QStringLiteral("01"), QStringLiteral("新"));
    form->TbtnCancel->click();
    add(QStringLiteral("04"), QStringLiteral("甲"));
    form->TbtnCancel->click();
    // Two refusals give two identical messages.
    EXPECT_EQ(world.state.messages.texts(), QStringList(2, QStringLiteral("编号或内容重复，请确认！")));
    world.state.messages.clear();

    // Editing changes the text under the same code.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("02")));
    form->TbtnEdit->click();
    EXPECT_TRUE(form->edtLBBH->isReadOnly());
    retype(form->edtLBMC, QStringLiteral("乙改"));
    // The code box is changed after editing starts, but the key stays 02; no key 09 appears in the
    // file.
    form->edtLBBH->setText(QStringLiteral("09"));
    form->TbtnEdit->click();
    // Deleting removes the key.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("01")));
    // With no answer scripted, the question is shown and key 01 is removed.
    form->TbtnDelete->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("真的要删除吗？")});

    const IniFile lists(file);
    // The section keeps file order. 01 is deleted, 02 carries its new text, and 04 was never
    // added.
    EXPECT_EQ(lists.entries(QStringLiteral("人员类型")),
              (QList<std::pair<QString, QString>>{{QStringLiteral("02"), QStringLiteral("乙改")},
                                                  {QStringLiteral("03"), QStringLiteral("丙'类")},
                                                  {QStringLiteral("05"), QStringLiteral("戊 己")}}));
    // A section the form does not offer keeps its key.
    EXPECT_EQ(lists.value(QStringLiteral("谈话人"), QStringLiteral("张三"), QString()), QStringLiteral("张三"));
    EXPECT_EQ(world.state.root.readBytes(QStringLiteral("sys/zdxx.ini")), programLists);

    // A new standalone user starts with these lists.
    QString error;
    // Seeding a new user folder copies the administrator's lists as they now stand, edits
    // included.
    ASSERT_TRUE(SeedUserFolder(QStringLiteral("u01"), &error)) << error.toStdString();
    EXPECT_EQ(IniFile(ProgramFolder() + QStringLiteral("u01/sys/zdxx.ini")).entries(QStringLiteral("人员类型")),
              lists.entries(QStringLiteral("人员类型")));
}
