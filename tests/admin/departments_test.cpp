// Department management and the department picker, on the suite's MariaDB.
#include "admin_fixture.h"

#include "admin/departmentmanagement.h"
#include "admin/departmenttree.h"
#include "admin/searchbar.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace bilu;
using namespace bilu::test;

namespace {

// A network-edition world on the suite's MariaDB with scripted pickers. column reads one BMXX
// column of the row with a given number, and messages returns the texts the world's state has
// collected.
class Departments : public ::testing::Test
{
protected:
    QString column(const QString &number, const QString &name) const
    {
        // Only the number is bound; the column name is put into the SQL text, so callers pass
        // fixed column names.
        return world.text(QStringLiteral("SELECT %1 FROM BMXX WHERE BMBH = ?").arg(name), {number});
    }
    QStringList messages() const { return world.state.messages.texts(); }

    AdminWorld world{EditionKind::Network};
    ScriptedPickers pickers;
};

// A readable outline of a tree: "name(users)[children]".
QString outline(const QList<DepartmentNode> &nodes)
{
    QStringList parts;
    for (const DepartmentNode &n : nodes) {
        QString part = n.number;
        if (!n.users.isEmpty()) {
            QStringList users;
            for (const DepartmentUser &u : n.users)
                users << u.number;
            // For example, A1 with users 0101 and 0102 and child A11 gives "A1(0101,0102)[A11]";
            // users keep their order in n.users.
            part += QLatin1Char('(') + users.join(u',') + QLatin1Char(')');
        }
        if (!n.children.isEmpty())
            part += QLatin1Char('[') + outline(n.children) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(u' ');
}

} // namespace

TEST_F(Departments, AddingAndEditingSaveTheTextsAndKeepTheNumber)
{
    const QString top = world.topDepartment();
    // A second name and a division code are written straight into the row so the later edit can
    // show that XZQH survives.
    world.exec(QStringLiteral("UPDATE BMXX SET DWMC1 = '上级二名', XZQH = '320100' WHERE BMBH = ?"), {top});
    OpenForm<DepartmentManagementForm> form;
    ASSERT_TRUE(selectRow(form->DBGrid, top));
    EXPECT_EQ(form->edtSJBMBH->text(), QStringLiteral("000000"));

    // Add empties every field, the superior included, checks the valid box and enables the
    // superior picker.
    form->TbtnAdd->click();
    // Nothing of the department shown before, its superior included, is carried over.
    for (QLineEdit *field : {form->edtBMBH, form->edtDWMC, form->edtDWMC1, form->edtXWDD, form->edtXZQH,
                             form->edtSJBMBH, form->edtSJBMMC, form->edtSJBMMC1})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(form->chkActive->isChecked());
    EXPECT_TRUE(form->btnBM->isEnabled());
    // Each save stops at the first empty required field: with nothing entered only the number is
    // reported, and once it is entered the next save reports only the name.
    form->TbtnEdit->click();
    enterText(form->edtBMBH, QStringLiteral("320101"));
    form->TbtnEdit->click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("单位(部门)编号不允许为空，请输入!"),
                                       QStringLiteral("单位(部门)名称不允许为空，请输入!")}));
    world.state.messages.clear();

    // The picker hands back the top department with quoted names; quotes in every text check that
    // values reach the database unchanged.
    pickers.department = PickedDepartment{top, QStringLiteral("市'局"), QStringLiteral("市'监委")};
    form->btnBM->click();
    enterText(form->edtDWMC, QStringLiteral("执法'一科"));
    enterText(form->edtDWMC1, QStringLiteral("监察'一室"), Arrival::InputMethod);
    // The pasted newline is stored as a space, as the XWDD check below shows.
    enterText(form->edtXWDD, QStringLiteral("一楼'询问室\n东侧"), Arrival::Pasted);
    // The checked first radio button is saved as WSDW "1".
    form->rad1->setChecked(true);
    form->TbtnEdit->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("DWMC")), QStringLiteral("执法'一科"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("DWMC1")), QStringLiteral("监察'一室"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("XWDD")), QStringLiteral("一楼'询问室 东侧"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("SJBMBH")), top);
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("SJBMMC")), QStringLiteral("市'局"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("SJBMMC1")), QStringLiteral("市'监委"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("WSDW")), QStringLiteral("1"));
    EXPECT_EQ(form->edtBMBH->text(), QStringLiteral("320101"));

    // The same number again is refused.
    form->TbtnAdd->click();
    // A number that already exists is refused and the form stays in insert mode until cancelled.
    enterText(form->edtBMBH, QStringLiteral("320101"));
    enterText(form->edtDWMC, QStringLiteral("重复"));
    form->TbtnEdit->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("部门编号重复，请重新输入!")});
    EXPECT_EQ(form->editState(), ListEditForm::EditInsert);
    form->TbtnCancel->click();
    world.state.messages.clear();

    // Editing: the number is the key and stays; the division code is kept.
    ASSERT_TRUE(selectRow(form->DBGrid, top));
    form->TbtnEdit->click();
    EXPECT_TRUE(form->edtBMBH->isReadOnly());
    EXPECT_EQ(form->focusWidget(), form->edtDWMC);
    retype(form->edtDWMC, QStringLiteral("市应急'局"));
    // The update goes by the selected row's key, so writing another number into the read-only box
    // changes top and leaves 320101's name alone.
    form->edtBMBH->setText(QStringLiteral("320101")); // whatever the box holds, another row is never touched
    form->TbtnEdit->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(column(top, QStringLiteral("DWMC")), QStringLiteral("市应急'局"));
    EXPECT_EQ(column(top, QStringLiteral("XZQH")), QStringLiteral("320100"));
    EXPECT_EQ(column(QStringLiteral("320101"), QStringLiteral("DWMC")), QStringLiteral("执法'一科"));
}

TEST_F(Departments, ADepartmentNeverSitsBelowItself)
{
    const QString top = world.topDepartment();
    world.addDepartment(QStringLiteral("A1"), QStringLiteral("一科"), top);
    world.addDepartment(QStringLiteral("A11"), QStringLiteral("一组"), QStringLiteral("A1"));
    OpenForm<DepartmentManagementForm> form;
    // Both A1 itself and its child A11 are refused as A1's superior, and the form stays in edit
    // mode. After each cancel, A1's superior in the database is still top.
    for (const QString &superior : {QStringLiteral("A1"), QStringLiteral("A11")}) {
        SCOPED_TRACE(superior.toStdString());
        world.state.messages.clear();
        ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("A1")));
        form->TbtnEdit->click();
        pickers.department = PickedDepartment{superior, QStringLiteral("x"), QString()};
        form->btnBM->click();
        form->TbtnEdit->click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("上级部门不能是本部门或其下级部门，请重新选择!")});
        EXPECT_EQ(form->editState(), ListEditForm::EditEdit);
        form->TbtnCancel->click();
    }
    EXPECT_EQ(column(QStringLiteral("A1"), QStringLiteral("SJBMBH")), top);
}

TEST_F(Departments, ADepartmentWithUsersOrSubDepartmentsStays)
{
    const QString top = world.topDepartment();
    world.addDepartment(QStringLiteral("A1"), QStringLiteral("一科"), top);
    world.addDepartment(QStringLiteral("A11"), QStringLiteral("一组"), QStringLiteral("A1"));
    world.addDepartment(QStringLiteral("A2"), QStringLiteral("二科"), top);
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("A2"));
    world.addDepartment(QStringLiteral("A3"), QStringLiteral("三科"), top);
    OpenForm<DepartmentManagementForm> form;
    struct Case
    {
        QString number;
        QString refusal;
    };
    // A1 has a sub-department, A2 has user 0101, A3 has neither. Each delete first asks for
    // confirmation. An empty refusal means the row must be gone; otherwise the refusal follows and
    // the row stays.
    for (const Case &c : QList<Case>{{QStringLiteral("A1"), QStringLiteral("该部门有下级部门,不能删除!")},
                                     {QStringLiteral("A2"), QStringLiteral("该部门已被使用,不能删除!")},
                                     {QStringLiteral("A3"), QString()}}) {
        SCOPED_TRACE(c.number.toStdString());
        world.state.messages.clear();
        ASSERT_TRUE(selectRow(form->DBGrid, c.number));
        form->TbtnDelete->click();
        QStringList expected{QStringLiteral("真的要删除吗？")};
        if (!c.refusal.isEmpty())
            expected << c.refusal;
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM BMXX WHERE BMBH = ?"), {c.number}), c.refusal.isEmpty() ? 0 : 1);
    }
}

TEST_F(Departments, TheSearchTakesItsTextLiterally)
{
    const QString top = world.topDepartment();
    world.addDepartment(QStringLiteral("A1"), QStringLiteral("100%科"), top);
    world.addDepartment(QStringLiteral("A2"), QStringLiteral("一_科"), top);
    world.addDepartment(QStringLiteral("A3"), QStringLiteral("一x科"), top);
    OpenForm<DepartmentManagementForm> form;
    AdminSearchBar *bar = form->searchBar;
    EXPECT_EQ(bar->edttk->text(), QStringLiteral("30"));
    // '%' and '_' are LIKE wildcards, but the search takes them literally: '%' finds only A1 and
    // '_' only A2, not A3's 一x科.
    for (const auto &[text, found] : {std::pair{QStringLiteral("%"), QStringList{QStringLiteral("A1")}},
                                      {QStringLiteral("_"), QStringList{QStringLiteral("A2")}}}) {
        bar->edtMC->setText(text);
        bar->btnLogin->click();
        EXPECT_EQ(gridColumn(form->DBGrid), found) << text.toStdString();
    }
    // The label reports the last search, which found one row.
    EXPECT_EQ(bar->lblResult->text(), QStringLiteral("1条匹配记录"));
}

TEST_F(Departments, TheTreeStartsAtTheTopAndStopsAtACircle)
{
    const QString top = world.topDepartment();
    // With every user removed, only the users added below show in the outline.
    world.exec(QStringLiteral("DELETE FROM YHXX"));
    world.addDepartment(QStringLiteral("A2"), QStringLiteral("二科"), top, 0); // invalid departments are listed
    world.addDepartment(QStringLiteral("A1"), QStringLiteral("一科"), top);
    world.addDepartment(QStringLiteral("A11"), QStringLiteral("一组"), QStringLiteral("A1"));
    // X1's superior ZZZ does not exist, and P and Q name each other as superior, so none of the
    // three is reachable from a root and none appears in the outline.
    world.addDepartment(QStringLiteral("X1"), QStringLiteral("无上级"), QStringLiteral("ZZZ"));
    world.addDepartment(QStringLiteral("P"), QStringLiteral("甲"), QStringLiteral("Q"));
    world.addDepartment(QStringLiteral("Q"), QStringLiteral("乙"), QStringLiteral("P"));
    // A department numbered as the top level itself would make the tree endless.
    world.addDepartment(QStringLiteral("000000"), QStringLiteral("顶"), QStringLiteral("000000"));
    world.addUser(QStringLiteral("0102"), QStringLiteral("王芳"), QStringLiteral("A1"));
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("A1"));
    // The disabled user 0103 is left out. 0101 is listed before 0102 though added after it.
    world.addUser(QStringLiteral("0103"), QStringLiteral("停用"), QStringLiteral("A1"), 0);
    world.addUser(QStringLiteral("0104"), QStringLiteral("顶上"), QStringLiteral("000000"));

    const QList<DepartmentNode> tree = LoadDepartmentTree(world.db(), true);
    // With true the users are listed; with false they are left out. The root 000000 comes before
    // top, and A1 comes before A2 though A2 was added first.
    EXPECT_EQ(outline(tree), QStringLiteral("000000(0104) %1[A1(0101,0102)[A11] A2]").arg(top));
    EXPECT_EQ(outline(LoadDepartmentTree(world.db(), false)), QStringLiteral("000000 %1[A1[A11] A2]").arg(top));

    // The picker shows that tree and hands back the chosen department.
    DepartmentPicker picker;
    ASSERT_TRUE(picker.loaded());
    // The two top-level items match the two roots in the outline above.
    EXPECT_EQ(picker.TreeView1->topLevelItemCount(), 2);
    // With no item chosen, saving neither picks a department nor closes the dialog.
    picker.btnSave->click(); // nothing chosen: nothing happens
    EXPECT_FALSE(picker.picked());
    QTreeWidgetItem *a1 = picker.TreeView1->findItems(QStringLiteral("一科"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(a1);
    picker.TreeView1->setCurrentItem(a1);
    picker.btnSave->click();
    ASSERT_TRUE(picker.picked());
    EXPECT_EQ(picker.picked()->number, QStringLiteral("A1"));
    // name1 is DWMC1, which addDepartment fills with the name plus "1".
    EXPECT_EQ(picker.picked()->name1, QStringLiteral("一科1"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}
