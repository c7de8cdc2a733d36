// The person register on both databases, driven through its panel as an officer does:
// typed, pasted and input-method text, the refusals, the kept list values and dates, and
// failing saves.
#include "parties_fixture.h"

#include "parties/personregisterform.h"

#include "services/showmsg.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include "support/typing.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

using namespace bilu;

namespace {

// Each test runs once per edition, with a fresh PartySession built from the parameter. The form
// comes from open() and is held in a QPointer, which teardown deletes.
class PersonRegisterScreen : public ::testing::TestWithParam<EditionKind>
{
protected:
    void TearDown() override { delete form.data(); }

    PersonRegisterForm *open()
    {
        form = new PersonRegisterForm(session.editionObject());
        form->show();
        QApplication::setActiveWindow(form);
        return form;
    }

    // A missing row yields an empty QSqlRecord instead of dereferencing an empty optional.
    QSqlRecord row(const QString &number) const
    {
        const auto r = selectRow(session.db(), QStringLiteral("SELECT * FROM RYXX WHERE RYBH = ?"), {number});
        return r ? *r : QSqlRecord();
    }

    // This helper runs any statement it is given; the failure tests also pass UPDATE and ALTER
    // through it.
    void insertRow(const QString &sql, const QVariantList &values = {})
    {
        execSql(session.db(), sql, values);
    }

    test::PartySession session{GetParam()};
    QPointer<PersonRegisterForm> form;
};

TEST_P(PersonRegisterScreen, AddEditAndDeleteAPerson)
{
    PersonRegisterForm *f = open();
    // The edit states run EditNone on opening, EditInsert after TbtnAdd, EditBrowse after a save,
    // and EditEdit when TbtnEdit is clicked while browsing.
    EXPECT_EQ(f->editState(), ListEditForm::EditNone);
    f->TbtnAdd->click();
    ASSERT_EQ(f->editState(), ListEditForm::EditInsert);
    EXPECT_TRUE(f->edtXM->text().isEmpty());

    f->edtXM->setFocus();
    // The limit counts bytes, at two per character here. Ten characters are typed, and the limit
    // keeps the first eight, so the stored name ends at 六.
    test::typeText(f->edtXM, QStringLiteral("欧阳一二三四五六七八")); // 16 bytes: eight characters
    test::commitText(f->edtCYM, QStringLiteral("欧阳小明"));
    test::typeText(f->edtSFZH, QStringLiteral("11010119800203123X"));
    // Pasted line breaks are dropped, whether "\n", "\r\n" or a lone trailing "\r", as the stored
    // values below show.
    test::pasteText(f->mZW, QStringLiteral("科长\n副科长"));
    test::pasteText(f->mJTZZ, QStringLiteral("南京市\r\n鼓楼区\r"));
    f->dtCSRQ->setDate(QDate(1980, 2, 3));
    f->TbtnEdit->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    ASSERT_EQ(f->editState(), ListEditForm::EditBrowse);

    // No prefix is used for persons: the network series is the department plus the database date,
    // the standalone one is AdminNo, and the first person gets 000001.
    const QString number = session.series() + QStringLiteral("000001");
    EXPECT_EQ(f->edtRYBH->text(), number);
    QSqlRecord added = row(number);
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_xm")), QStringLiteral("欧阳一二三四五六"));
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_cym")), QStringLiteral("欧阳小明"));
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_zw")), QStringLiteral("科长副科长"));
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_jtzz")), QStringLiteral("南京市鼓楼区"));
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_csrq")), QStringLiteral("1980-02-03"));
    EXPECT_EQ(fieldText(added, QStringLiteral("YHBH")), QStringLiteral("admin"));
    EXPECT_TRUE(added.value(QStringLiteral("GXSJ")).isNull()); // an insert writes no change time
    EXPECT_EQ(f->list()->rowCount(), 1);
    // logicalIndex(0) maps the first visual column to its model column, whose header must be 编号.
    EXPECT_EQ(f->DBGrid->model()->headerData(f->DBGrid->horizontalHeader()->logicalIndex(0), Qt::Horizontal),
              QStringLiteral("编号"));

    f->TbtnEdit->click();
    ASSERT_EQ(f->editState(), ListEditForm::EditEdit);
    // The whole name is selected first so that the typed text replaces it instead of being added
    // to it.
    f->edtXM->selectAll();
    test::typeText(f->edtXM, QStringLiteral("李四"));
    test::pasteText(f->mHJDZ, QStringLiteral("江苏省\n南京市"));
    f->TbtnEdit->click();
    added = row(number);
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_xm")), QStringLiteral("李四"));
    EXPECT_EQ(fieldText(added, QStringLiteral("thdx_HJDZ")), QStringLiteral("江苏省南京市"));
    // An update, unlike an insert, stamps GXSJ with the session's current time.
    EXPECT_EQ(fieldText(added, QStringLiteral("GXSJ")), QStringLiteral("2024-05-06 09:30:15"));

    session.state.messages.answer(IdCancel);
    f->TbtnDelete->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1);
    session.state.messages.answer(IdOk);
    f->TbtnDelete->click();
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 0);
    EXPECT_EQ(f->list()->rowCount(), 0);
}

TEST_P(PersonRegisterScreen, RefusalsWriteNothingAndKeepAdding)
{
    // The seeded ID number is lower case, so the later duplicate case can only match if the
    // comparison trims spaces and ignores case.
    insertRow(QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, YHBH) VALUES ('P1', '张三', 'ab12', 'admin')"));
    PersonRegisterForm *f = open();
    struct Case { const char *what; QString name; QString id; QString message; };
    const Case cases[] = {
        {"no name", QStringLiteral("  "), QStringLiteral("X1"), QStringLiteral("姓名不允许为空，请输入!")},
        {"no ID number", QStringLiteral("王五"), QStringLiteral(" "), QStringLiteral("身份证号不允许为空，请输入!")},
        {"an ID number in use, other letter case", QStringLiteral("王五"), QStringLiteral(" AB12 "),
         QStringLiteral("该身份证号人员已存在，请确认！")},
    };
    f->TbtnAdd->click();
    // All three cases run inside one insert, because a refusal leaves the form in EditInsert with
    // the typed name still shown.
    for (const Case &c : cases) {
        f->edtXM->setText(c.name);
        f->edtSFZH->setText(c.id);
        f->TbtnEdit->click();
        EXPECT_EQ(session.state.messages.lastText(), c.message) << c.what;
        EXPECT_EQ(f->editState(), ListEditForm::EditInsert) << c.what;
        EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 1) << c.what;
        EXPECT_EQ(f->edtXM->text(), c.name) << c.what;
    }
}

TEST_P(PersonRegisterScreen, StoredValuesOutsideTheListsAndEmptyDatesAreShownAndKept)
{
    // 旁听人员, 不详 and 外星族 are stored values outside the lists; P2 has no RYLX and no birth date.
    insertRow(QStringLiteral("INSERT INTO RYXX (RYBH, RYLX, thdx_xm, thdx_xb, thdx_mz, thdx_sfzm, thdx_csrq, YHBH) "
                             "VALUES ('P1', '旁听人员', '张三', '不详', '汉族', '1', '1970-01-02', 'admin')"));
    insertRow(QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_xb, thdx_mz, thdx_sfzm, YHBH) "
                             "VALUES ('P2', '李四', '女', '外星族', '2', 'admin')"));
    PersonRegisterForm *f = open();
    // The form opens on the first row, P1.
    EXPECT_EQ(f->cmbXB->currentText(), QStringLiteral("不详"));
    EXPECT_EQ(f->cmbRYLX->currentText(), QStringLiteral("旁听人员"));
    EXPECT_EQ(f->dtCSRQ->value().toDate(), QDate(1970, 1, 2));

    f->DBGrid->selectRow(1);
    EXPECT_EQ(f->edtRYBH->text(), QStringLiteral("P2"));
    EXPECT_EQ(f->cmbMZ->currentText(), QStringLiteral("外星族"));
    // P2's NULL RYLX empties the combo instead of leaving P1's value there.
    EXPECT_EQ(f->cmbRYLX->currentText(), QString());
    EXPECT_TRUE(f->dtCSRQ->isEmpty());
    const QSqlRecord before = row(QStringLiteral("P2"));
    f->TbtnEdit->click();
    f->TbtnEdit->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    const QSqlRecord after = row(QStringLiteral("P2"));
    for (int c = 0; c < before.count(); ++c) {
        const QString column = before.fieldName(c);
        if (column.compare(QLatin1String("GXSJ"), Qt::CaseInsensitive) != 0) {
            EXPECT_EQ(fieldText(after, column), fieldText(before, column)) << column.toStdString();
            EXPECT_EQ(after.isNull(c), before.isNull(c)) << column.toStdString();
        }
    }
    // The empty birth date must come back as NULL after a save with no changes.
    EXPECT_TRUE(after.value(QStringLiteral("thdx_csrq")).isNull());

    // 增加 keeps the lists and the birth date the shown row put there.
    f->DBGrid->selectRow(0);
    f->TbtnAdd->click();
    EXPECT_EQ(f->cmbXB->currentText(), QStringLiteral("不详"));
    // TbtnAdd clears the text inputs but leaves the combos and the date that the shown row put
    // there.
    EXPECT_EQ(f->dtCSRQ->value().toDate(), QDate(1970, 1, 2));
    EXPECT_TRUE(f->edtXM->text().isEmpty() && f->edtRYBH->text().isEmpty());
}

TEST_P(PersonRegisterScreen, AFailedSaveKeepsTheInputs)
{
    insertRow(QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, YHBH) VALUES ('P1', '张三', '1', 'u1')"));
    PersonRegisterForm *f = open();
    struct Case { const char *what; std::function<void()> breakIt; std::function<void()> mend; QString message; };
    // Each case breaks the database between starting an edit and saving it. It then restores it
    // and cancels, so the next case starts from the stored row.
    const Case cases[] = {
        {"the row deleted meanwhile", [&] { insertRow(QStringLiteral("UPDATE RYXX SET RYBH = 'P9'")); },
         [&] { insertRow(QStringLiteral("UPDATE RYXX SET RYBH = 'P1'")); }, QStringLiteral("人员P1不存在，未能保存")},
        {"the table gone", [&] { insertRow(QStringLiteral("ALTER TABLE RYXX RENAME TO RYXX_GONE")); },
         [&] { insertRow(QStringLiteral("ALTER TABLE RYXX_GONE RENAME TO RYXX")); }, QStringLiteral("连接服务器失败")},
    };
    for (const Case &c : cases) {
        f->TbtnEdit->click();
        f->edtXM->setText(QStringLiteral("王五"));
        c.breakIt();
        f->TbtnEdit->click();
        // The check only needs the message to contain the expected text, so extra text around it
        // still passes.
        EXPECT_TRUE(session.state.messages.lastText().contains(c.message)) << c.what << ": "
                                                                           << session.state.messages.lastText().toStdString();
        EXPECT_EQ(f->editState(), ListEditForm::EditEdit) << c.what;
        EXPECT_EQ(f->edtXM->text(), QStringLiteral("王五")) << c.what;
        c.mend();
        f->TbtnCancel->click();
        // Cancel after a failed save leaves the stored name as it was.
        EXPECT_EQ(session.value(QStringLiteral("SELECT thdx_xm FROM RYXX")), QStringLiteral("张三")) << c.what;
    }
}

// Another officer's person is changed and deleted like one's own; the row keeps who added it.
TEST_P(PersonRegisterScreen, AnOfficerChangesAndDeletesAnotherOfficersPerson)
{
    // The person is added by u1 while u2 is logged in.
    insertRow(QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, YHBH) VALUES ('P1', '张三', '1', 'u1')"));
    session.logInAs(QStringLiteral("u2"));
    PersonRegisterForm *f = open();
    f->TbtnEdit->click();
    f->edtXM->setText(QStringLiteral("王五"));
    f->TbtnEdit->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
    EXPECT_EQ(session.value(QStringLiteral("SELECT thdx_xm FROM RYXX")), QStringLiteral("王五"));
    // The save keeps YHBH as the officer who added the row; it does not become the one who changed
    // it.
    EXPECT_EQ(session.value(QStringLiteral("SELECT YHBH FROM RYXX")), QStringLiteral("u1"));
    session.state.messages.answer(IdOk);
    f->TbtnDelete->click();
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM RYXX")), 0);
}

TEST_P(PersonRegisterScreen, ListsFollowTheEdition)
{
    PersonRegisterForm *f = open();
    const QStringList genders = [&] {
        QStringList items;
        for (int i = 0; i < f->cmbXB->count(); ++i)
            items << f->cmbXB->itemText(i);
        return items;
    }();
    EXPECT_TRUE(genders.contains(QStringLiteral("男")) && genders.contains(QStringLiteral("女")));
    EXPECT_EQ(f->cmbGJ->currentText(), QStringLiteral("中国"));
    EXPECT_EQ(f->cmbRYLX->currentText(), QStringLiteral("当事人"));
    // The network lists choose their first item, the standalone ones their default or none.
    EXPECT_EQ(f->cmbXL->currentText().isEmpty(), false);
    // Network combos start on item 0, while a standalone combo without a default starts on -1.
    EXPECT_EQ(f->cmbHYZK->currentIndex(), session.network() ? 0 : -1);
    // The ID number field is limited to 26 bytes.
    EXPECT_EQ(f->edtSFZH->maxBytes(), 26);

    // Enter moves on to the next input.
    f->TbtnAdd->click();
    f->edtXM->setFocus();
    // Return moves the focus from edtXM to edtCYM.
    QTest::keyClick(f->edtXM, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->edtCYM);
}

BILU_PARTIES_BOTH_EDITIONS(PersonRegisterScreen);

} // namespace
