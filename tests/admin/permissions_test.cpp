// Permissions on the suite's MariaDB: shown, ticked, saved, and in force at the next login.
#include "admin_fixture.h"

#include "admin/orgtree.h"
#include "admin/permissions.h"

#include "app/screens.h"
#include "services/systeminfo.h"
#include "shell/login.h"
#include "shell/mainwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace bilu;
using namespace bilu::test;

namespace {

// Fixture: departments A1 and the empty A2 sit under the top department, and users 0101 and 0102
// are in A1. 0101 holds 0701 and 0703, and 0102 holds 0705. The form is opened last so its trees
// load these rows.
class Permissions : public ::testing::Test
{
protected:
    Permissions()
    {
        top = world.topDepartment();
        world.addDepartment(QStringLiteral("A1"), QStringLiteral("一科"), top);
        world.addDepartment(QStringLiteral("A2"), QStringLiteral("空科"), top);
        world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("A1"));
        world.addUser(QStringLiteral("0102"), QStringLiteral("王芳"), QStringLiteral("A1"));
        world.exec(QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES ('0101', '0701'), ('0101', '0703'), ('0102', '0705')"));
        // open owns the form and form is a shortcut into it. Because open is declared after world,
        // it is destroyed before world.
        form = open.emplace().get();
    }

    // Finds a node anywhere in the user tree by its exact text. value(0) gives nullptr when
    // nothing matches.
    QTreeWidgetItem *node(const QString &text) const
    {
        return form->tvUser->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
    // Walks the rights tree in order and keeps the text before the first backslash of each ticked
    // item. For example, "0701\字典管理" gives 0701, while the top item, which has no backslash, keeps
    // its whole text.
    QStringList tickedItems() const
    {
        QStringList codes;
        for (QTreeWidgetItemIterator it(form->tvUserPri); *it; ++it) {
            if ((*it)->checkState(0) == Qt::Checked)
                codes << (*it)->text(0).section(u'\\', 0, 0);
        }
        return codes;
    }
    // Reads the stored grants of one user from YHQX, sorted by CDBH so lists compare in a fixed
    // order.
    QStringList grants(const QString &user) const
    {
        QStringList codes;
        for (const QSqlRecord &r : selectRows(world.db(), QStringLiteral("SELECT CDBH FROM YHQX WHERE YHBH = ? ORDER BY CDBH"), {user}))
            codes << fieldText(r, QStringLiteral("CDBH"));
        return codes;
    }
    // Items read "code\name", so a prefix match on the code finds the item for that code.
    QTreeWidgetItem *rightsItem(const QString &code) const
    {
        return form->tvUserPri->findItems(code, Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
    }

    AdminWorld world{EditionKind::Network};
    QString top;
    std::optional<OpenForm<PermissionsForm>> open;
    PermissionsForm *form = nullptr;
};

} // namespace

TEST_F(Permissions, ChoosingShowsAUsersGrantsAndDepartmentsTakeNone)
{
    // Before any user is chosen, the rights tree already lists one top item with 0701 as its first
    // child.
    ASSERT_EQ(form->tvUserPri->topLevelItemCount(), 1);
    EXPECT_EQ(form->tvUserPri->topLevelItem(0)->text(0), QStringLiteral("用户权限信息"));
    EXPECT_EQ(form->tvUserPri->topLevelItem(0)->child(0)->text(0), QStringLiteral("0701\\字典管理"));

    // Choosing a user enables the rights tree, names the user in L_oper and ticks his stored
    // grants.
    form->tvUser->setCurrentItem(node(QStringLiteral("0101\\李明")));
    EXPECT_TRUE(form->tvUserPri->isEnabled());
    EXPECT_EQ(form->L_oper->text(), QStringLiteral("0101\\李明"));
    // The top item shows that something is granted.
    EXPECT_EQ(tickedItems(), (QStringList{QStringLiteral("用户权限信息"), QStringLiteral("0701"), QStringLiteral("0703")}));

    // A department that has users can be given no rights: the tree is disabled and the label adds
    // a note.
    form->tvUser->setCurrentItem(node(QStringLiteral("一科")));
    EXPECT_FALSE(form->tvUserPri->isEnabled());
    EXPECT_EQ(form->L_oper->text(), QStringLiteral("一科[不可设置]"));

    form->tvUser->setCurrentItem(node(QStringLiteral("0102\\王芳")));
    EXPECT_EQ(tickedItems(), (QStringList{QStringLiteral("用户权限信息"), QStringLiteral("0705")}));

    // A department without anyone enables the items but cannot be given them.
    form->tvUser->setCurrentItem(node(QStringLiteral("空科")));
    // An empty department leaves the tree enabled, but saving asks for a user instead.
    EXPECT_TRUE(form->tvUserPri->isEnabled());
    form->btnLogin->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("请选择对应的用户")});
}

TEST_F(Permissions, TheTopItemAndItsItemsTickTogether)
{
    form->tvUser->setCurrentItem(node(QStringLiteral("0102\\王芳")));
    QTreeWidgetItem *topItem = form->tvUserPri->topLevelItem(0);
    // Unticking the top item unticks every item, and ticking it ticks all its children; the count
    // assumes one level below it.
    topItem->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(tickedItems().isEmpty());
    topItem->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tickedItems().size(), 1 + topItem->childCount());
    // One unticked child unticks the top item outright, and ticking that child again, with all
    // others ticked, ticks the top item again.
    rightsItem(QStringLiteral("0704"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(topItem->checkState(0), Qt::Unchecked);
    rightsItem(QStringLiteral("0704"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(topItem->checkState(0), Qt::Checked);

    // 取消 shows what is stored again.
    form->FlatButton1->click();
    // FlatButton1 drops the unsaved ticks and reloads the stored grants.
    EXPECT_EQ(tickedItems(), (QStringList{QStringLiteral("用户权限信息"), QStringLiteral("0705")}));
}

TEST_F(Permissions, SavingReplacesTheGrantsAfterAsking)
{
    form->tvUser->setCurrentItem(node(QStringLiteral("0101\\李明")));
    rightsItem(QStringLiteral("0701"))->setCheckState(0, Qt::Unchecked);
    rightsItem(QStringLiteral("0704"))->setCheckState(0, Qt::Checked);

    // Answering No to the question leaves the stored grants as they were.
    world.state.messages.answer(IdNo);
    form->btnLogin->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("是否保存用户[李明]对应的权限?")});
    EXPECT_EQ(grants(QStringLiteral("0101")), (QStringList{QStringLiteral("0701"), QStringLiteral("0703")}));

    world.state.messages.clear();
    // Answering Yes replaces 0101's grants with the ticked set: 0701 is dropped and 0704 added,
    // giving 0703 and 0704. 0102's grants are untouched.
    world.state.messages.answer(IdYes);
    form->btnLogin->click();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("用户权限保存成功"));
    EXPECT_EQ(grants(QStringLiteral("0101")), (QStringList{QStringLiteral("0703"), QStringLiteral("0704")}));
    EXPECT_EQ(grants(QStringLiteral("0102")), QStringList{QStringLiteral("0705")});

    // Nothing ticked takes every grant away.
    form->tvUserPri->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Ticking and then unticking the top item clears every child whatever it held, and saving that
    // empties the user's grants.
    form->tvUserPri->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    world.state.messages.answer(IdYes);
    form->btnLogin->click();
    EXPECT_TRUE(grants(QStringLiteral("0101")).isEmpty());
}

// The trigger refuses every insert into YHQX, so a save fails. The old grants must still be there
// afterwards, so the old rows may not be lost when the new ones cannot be written.
TEST_F(Permissions, AFailedSaveKeepsTheOldGrants)
{
    world.exec(QStringLiteral("CREATE TRIGGER refuse_grant BEFORE INSERT ON YHQX FOR EACH ROW "
                              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
    form->tvUser->setCurrentItem(node(QStringLiteral("0101\\李明")));
    world.state.messages.answer(IdYes);
    form->btnLogin->click();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("用户权限保存失败"));
    EXPECT_EQ(grants(QStringLiteral("0101")), (QStringList{QStringLiteral("0701"), QStringLiteral("0703")}));
}

TEST_F(Permissions, SavedRightsHoldAtTheUsersNextLogin)
{
    form->tvUser->setCurrentItem(node(QStringLiteral("0102\\王芳")));
    rightsItem(QStringLiteral("0705"))->setCheckState(0, Qt::Unchecked);
    rightsItem(QStringLiteral("0704"))->setCheckState(0, Qt::Checked);
    world.state.messages.answer(IdYes);
    form->btnLogin->click();
    ASSERT_EQ(world.state.messages.lastText(), QStringLiteral("用户权限保存成功"));

    // The main window's screen buttons exist only after the screens are registered.
    RegisterProgramScreens();
    Session().LoginType = QStringLiteral("1");
    // A known password hash lets LoginUser log 0102 in as a user.
    world.exec(QStringLiteral("UPDATE YHXX SET YHMM = ? WHERE YHBH = '0102'"), {HashPassword(QStringLiteral("pw"))});
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0102"), QStringLiteral("pw")), LoginResult::LoggedIn);
    MainWindow main(EditionKind::Network);
    // After the save 0102 holds only 0704. The buttons enabled at this login follow that saved
    // set.
    EXPECT_TRUE(main.screenButton(QStringLiteral("TfrmBMGL"))->isEnabled());
    EXPECT_FALSE(main.screenButton(QStringLiteral("TfrmQXGL"))->isEnabled());
    EXPECT_FALSE(main.screenButton(QStringLiteral("TfrmYHGL"))->isEnabled());
}
