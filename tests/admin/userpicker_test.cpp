// The user picker: its tree, its ticking rules and its result.
#include "admin_fixture.h"

#include "admin/orgtree.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace bilu;
using namespace bilu::test;

namespace {

// T1 holds two users, D1 (a user and D11 with one) and the empty D2; T2 holds one user;
// a department whose name holds a "\" stands last.
QList<DepartmentNode> sampleTree()
{
    // The fields run number, name, an empty third field, users as {number, name}, then
    // sub-departments, so the numbers u1 to u5 and T1, D1, D11, D2, T2 are what the steps and
    // expectations below refer to.
    DepartmentNode d11{QStringLiteral("D11"), QStringLiteral("一组"), {}, {{QStringLiteral("u4"), QStringLiteral("赵")}}, {}};
    DepartmentNode d1{QStringLiteral("D1"), QStringLiteral("一科"), {}, {{QStringLiteral("u3"), QStringLiteral("张")}}, {d11}};
    DepartmentNode d2{QStringLiteral("D2"), QStringLiteral("二科"), {}, {}, {}};
    DepartmentNode t1{QStringLiteral("T1"), QStringLiteral("市局"), {},
                      {{QStringLiteral("u1"), QStringLiteral("李")}, {QStringLiteral("u2"), QStringLiteral("王")}}, {d1, d2}};
    DepartmentNode t2{QStringLiteral("T2"), QStringLiteral("区局"), {}, {{QStringLiteral("u5"), QStringLiteral("钱")}}, {}};
    // The name starts like a user number and holds a backslash, as user rows display as
    // "number\name"; a case below checks that ticking this department adds no user to the result.
    DepartmentNode odd{QStringLiteral("T3"), QStringLiteral("u9\\怪名"), {}, {}, {}};
    return {t1, t2, odd};
}

// Returns the first item in the iterator's depth-first order whose number matches, or nullptr if
// none does; the steps below dereference it unchecked, so every step number must exist in
// sampleTree.
QTreeWidgetItem *item(QTreeWidget &tree, const QString &number)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (orgItemNumber(*it) == number)
            return *it;
    }
    return nullptr;
}

// Only fully Checked items count, collected in depth-first tree order, so the expected strings
// list each parent before its users and then its sub-departments.
QStringList ticked(QTreeWidget &tree)
{
    QStringList numbers;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            numbers << orgItemNumber(*it);
    }
    return numbers;
}

} // namespace

TEST(UserPickerTicks, FollowTheBranchAndItsParents)
{
    struct Step
    {
        QString number;
        bool tick;
    };
    struct Case
    {
        const char *what;
        QList<Step> steps;
        QString ticked; // in tree order
        QString result;
    };
    // Worked example for the second case: ticking T1 ticks all eight items; unticking u4 then
    // unticks D11, D1 and T1 above it, leaving u1 u2 u3 D2 and the result [u1],[u2],[u3].
    const QList<Case> cases = {
        {"a top department ticks its whole branch and no other",
         {{QStringLiteral("T1"), true}},
         QStringLiteral("T1 u1 u2 D1 u3 D11 u4 D2"),
         QStringLiteral("[u1],[u2],[u3],[u4]")},
        {"unticking a user unticks every department above it",
         {{QStringLiteral("T1"), true}, {QStringLiteral("u4"), false}},
         QStringLiteral("u1 u2 u3 D2"),
         QStringLiteral("[u1],[u2],[u3]")},
        {"ticking the last unticked user completes every department above it",
         {{QStringLiteral("T1"), true}, {QStringLiteral("u4"), false}, {QStringLiteral("u4"), true}},
         QStringLiteral("T1 u1 u2 D1 u3 D11 u4 D2"),
         QStringLiteral("[u1],[u2],[u3],[u4]")},
        {"a sub-department ticks its branch; its parent waits for the rest",
         {{QStringLiteral("D1"), true}},
         QStringLiteral("D1 u3 D11 u4"),
         QStringLiteral("[u3],[u4]")},
        {"unticking a sub-department unticks its branch and its parents",
         {{QStringLiteral("T1"), true}, {QStringLiteral("D1"), false}},
         QStringLiteral("u1 u2 D2"),
         QStringLiteral("[u1],[u2]")},
        {"one child at a time completes the parent",
         {{QStringLiteral("u1"), true}, {QStringLiteral("u2"), true}, {QStringLiteral("D1"), true}, {QStringLiteral("D2"), true}},
         QStringLiteral("T1 u1 u2 D1 u3 D11 u4 D2"),
         QStringLiteral("[u1],[u2],[u3],[u4]")},
        {"departments alone name no one, also one whose name holds a backslash",
         {{QStringLiteral("D2"), true}, {QStringLiteral("T3"), true}},
         QStringLiteral("D2 T3"),
         QString()},
        {"top departments are independent",
         {{QStringLiteral("T2"), true}, {QStringLiteral("u1"), true}},
         QStringLiteral("u1 T2 u5"),
         QStringLiteral("[u1],[u5]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh tree so ticks from an earlier case never carry over.
        QTreeWidget tree;
        FillOrganisationTree(&tree, sampleTree(), true);
        InstallTickRules(&tree);
        for (const Step &s : c.steps)
            item(tree, s.number)->setCheckState(0, s.tick ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(ticked(tree).join(u' '), c.ticked);
        // Departments add nothing to the result themselves; only ticked users appear, as [number]
        // joined by commas.
        EXPECT_EQ(UserListText(TickedUsers(&tree)), c.result);
    }
}

TEST(UserPickerTicks, APreselectionTicksItsUsersAndTheDepartmentsTheyComplete)
{
    QTreeWidget tree;
    FillOrganisationTree(&tree, sampleTree(), true);
    InstallTickRules(&tree);
    // Spaces are trimmed, a bare number is accepted, and empty entries and "[]" are dropped.
    EXPECT_EQ(ParseUserList(QStringLiteral("[u3], [u4],u5,,[]")), (QStringList{QStringLiteral("u3"), QStringLiteral("u4"), QStringLiteral("u5")}));
    // u4 completes D11, u3 with D11 completes D1, and u5 completes T2; T1 stays unticked because
    // u1, u2 and D2 are not.
    TickUsers(&tree, ParseUserList(QStringLiteral("[u3],[u4],[u5]")));
    EXPECT_EQ(ticked(tree).join(u' '), QStringLiteral("D1 u3 D11 u4 T2 u5"));
}

TEST(UserPicker, ShowsTheValidUsersByDepartmentAndReturnsTheTickedOnes)
{
    AdminWorld world(EditionKind::Network);
    const QString top = world.topDepartment();
    // The user table is emptied so only the users added below appear in the picker.
    world.exec(QStringLiteral("DELETE FROM YHXX"));
    world.addDepartment(QStringLiteral("A1"), QStringLiteral("一科"), top, 0);
    // 0102 is added before 0101 so the expected order shows that users are sorted by number.
    world.addUser(QStringLiteral("0102"), QStringLiteral("王芳"), top);
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), top);
    world.addUser(QStringLiteral("0103"), QStringLiteral("张三"), QStringLiteral("A1"));
    // The trailing 0 makes this user invalid, so A1 shows only 0103, as the ASSERT_EQ on its child
    // count checks.
    world.addUser(QStringLiteral("0104"), QStringLiteral("停用"), QStringLiteral("A1"), 0);

    {
        UserPicker picker;
        ASSERT_TRUE(picker.loaded());
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("用户选择"));
        QTreeWidgetItem *unit = picker.tvUser->topLevelItem(0);
        ASSERT_TRUE(unit);
        // Users first, by number, then the sub-departments; invalid users are left out.
        QStringList shown;
        for (int i = 0; i < unit->childCount(); ++i)
            shown << unit->child(i)->text(0);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("0101\\李明"), QStringLiteral("0102\\王芳"), QStringLiteral("一科")}));
        ASSERT_EQ(unit->child(2)->childCount(), 1);
        // Ticking the department A1 ticks 0103 and ticking 0102 adds the second user; the top
        // department stays unticked because 0101 is not.
        unit->child(2)->setCheckState(0, Qt::Checked);
        unit->child(1)->setCheckState(0, Qt::Checked);
        picker.FlatButton1->click();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.SelectedUsers(), QStringLiteral("[0102],[0103]"));
    }
    {
        UserPicker picker;
        // Both top-level users are ticked but the top department is not, since A1's user 0103 is
        // still unticked.
        picker.preselect(QStringLiteral("[0101],[0102]"));
        EXPECT_EQ(picker.tvUser->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(picker.tvUser->topLevelItem(0)->checkState(0), Qt::Unchecked);
        // A rejected picker yields an empty selection even though users were ticked.
        picker.FlatButton2->click();
        EXPECT_EQ(picker.result(), QDialog::Rejected);
        EXPECT_TRUE(picker.SelectedUsers().isEmpty());
    }
    {
        UserPicker picker;
        // Accepting with no ticks still returns Accepted, with an empty user text.
        picker.FlatButton1->click(); // nothing ticked
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_TRUE(picker.SelectedUsers().isEmpty());
    }
}
