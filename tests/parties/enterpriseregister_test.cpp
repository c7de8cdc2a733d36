// The enterprise register on both databases: adding, editing and deleting enterprises,
// the refusals, the list values kept after a save, and the licence grid's "+", "v", "-".
#include "parties_fixture.h"

#include "parties/enterpriseregisterform.h"

#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include "support/typing.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

using namespace bilu;

namespace {

class EnterpriseRegisterScreen : public ::testing::TestWithParam<EditionKind>
{
protected:
    // Deleting through the QPointer is harmless when the form was never opened or is already gone,
    // because data() is then null and deleting null does nothing.
    void TearDown() override { delete form.data(); }

    // The form is made the active window so that the typing helpers, which work through focus and
    // input events, reach its widgets.
    EnterpriseRegisterForm *open()
    {
        form = new EnterpriseRegisterForm(session.editionObject());
        form->show();
        QApplication::setActiveWindow(form);
        return form;
    }

    // The table name is pasted into the SQL text, so only the literal table names written in the
    // tests are passed here.
    int rows(const char *table) const { return session.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }

    // Clicks the grid row as the officer does, which shows the enterprise's licences.
    void clickRow(int row)
    {
        // selectRow emits no click signal, so the handler is called directly with column 0 of the
        // same row.
        form->DBGrid->selectRow(row);
        form->DBGridCellClick(form->DBGrid->model()->index(row, 0));
    }

    // The column is found by field name in the model's own field list, so the tests do not depend
    // on column order; an unknown name gives indexOf -1 and so an invalid index.
    QModelIndex licenceCell(int row, const char *column) const
    {
        LicenceModel *m = form->DBGridEh1->licences();
        return m->index(row, m->fields().indexOf(QLatin1String(column)));
    }

    test::PartySession session{GetParam()};
    QPointer<EnterpriseRegisterForm> form;
};

TEST_P(EnterpriseRegisterScreen, AddEditAndDeleteAnEnterpriseAndKeepItsListValues)
{
    // The log-in as u1 lets the test check YHBH and the per-user dictionary rows against that
    // user.
    session.logInAs(QStringLiteral("u1"));
    EnterpriseRegisterForm *f = open();
    // TbtnAdd enters insert mode, and TbtnEdit then saves; in browse mode TbtnEdit starts an edit,
    // and a second click saves it.
    f->TbtnAdd->click();
    test::typeText(f->edtQYMC, QStringLiteral("某化工有限公司"));
    test::commitText(f->edtQYFR, QStringLiteral("王五"));
    test::typeText(f->edtJGDM, QStringLiteral("91320100MA1XYZ"));
    // SSHY is chosen from the list while JJLX gets free text, which is not an item; the two are
    // stored differently in the dictionaries checked below.
    SelectComboByText(f->cmbSSHY, QStringLiteral("危险化学品"));
    f->cmbJJLX->setEditText(QStringLiteral("混合所有制"));
    // An emptied date must reach the row as NULL; DJRQ, left alone, is filled with the session's
    // current date on save.
    f->dtCLRQ->setEmpty();
    f->TbtnEdit->click();
    ASSERT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));

    // On the network database the number is "QY", the department and the database date, followed
    // by a six-digit sequence. Standalone, it is AdminNo plus the sequence, so the first
    // enterprise ends in 000001.
    const QString number = session.series(QStringLiteral("QY")) + QStringLiteral("000001");
    const auto added = selectRow(session.db(), QStringLiteral("SELECT * FROM QYXX"));
    ASSERT_TRUE(added);
    EXPECT_EQ(fieldText(*added, QStringLiteral("QYBH")), number);
    EXPECT_EQ(fieldText(*added, QStringLiteral("QYFR")), QStringLiteral("王五"));
    EXPECT_EQ(fieldText(*added, QStringLiteral("JJLX")), QStringLiteral("混合所有制"));
    EXPECT_EQ(fieldText(*added, QStringLiteral("DJRQ")), QStringLiteral("2024-05-06"));
    EXPECT_TRUE(added->value(QStringLiteral("CLRQ")).isNull());
    EXPECT_EQ(fieldText(*added, QStringLiteral("YHBH")), QStringLiteral("u1"));

    if (session.network()) {
        // A typed text becomes the user's dictionary item under a new code; a chosen item,
        // which the list shows already, is not copied to the user (the list would offer it
        // twice).
        EXPECT_EQ(session.value(QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = 'FB JJLX-2020' AND yhbh = 'u1' "
                                               "AND lbmc = ?"),
                                {QStringLiteral("混合所有制")}),
                  QStringLiteral("8"));
        // Exactly one zdxx row for u1 shows that only the typed JJLX text was added, not the
        // chosen SSHY item.
        EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE yhbh = 'u1'")), 1);
        EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = 'FB SSHY-2020' AND lbmc = ?"),
                                {QStringLiteral("危险化学品")}),
                  1);
    } else {
        // Only a text that is not an entry, as the text followed by "01".
        EXPECT_EQ(session.lists().value(u"资金类型", u"混合所有制01"), std::optional<QString>(QStringLiteral("混合所有制")));
        EXPECT_FALSE(session.lists().value(u"所属行业", u"危险化学品01"));
    }

    // The first click opens the saved row for editing and the second writes it; an update also
    // stamps GXSJ with the session's current time.
    f->TbtnEdit->click();
    f->edtQYMC->setText(QStringLiteral("某化工股份有限公司"));
    f->TbtnEdit->click();
    EXPECT_EQ(session.value(QStringLiteral("SELECT QYMC FROM QYXX")), QStringLiteral("某化工股份有限公司"));
    EXPECT_EQ(fieldText(*selectRow(session.db(), QStringLiteral("SELECT GXSJ FROM QYXX")), QStringLiteral("GXSJ")),
              QStringLiteral("2024-05-06 09:30:15"));

    // A licence is inserted straight into the table under the new number, to show that deleting
    // the enterprise does not delete it.
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX_ZZXX (QYBH, ZZMC) VALUES (?, '安全生产许可证')"), {number});
    // The confirmation box is answered in advance with IdOk, so the delete goes ahead.
    session.state.messages.answer(IdOk);
    f->TbtnDelete->click();
    EXPECT_EQ(rows("QYXX"), 0);
    EXPECT_EQ(rows("QYXX_ZZXX"), 1); // the licences stay; the number is never given again
}

TEST_P(EnterpriseRegisterScreen, RefusalsWriteNothing)
{
    // The seeded enterprise has an empty JGDM, so a new one with no code collides with it.
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, JGDM, YHBH) VALUES ('Q1', '甲', '', 'admin')"));
    EnterpriseRegisterForm *f = open();
    f->TbtnAdd->click();
    struct Case { const char *what; QString name; QString code; QString message; };
    // "no name" uses a single space, so the name must be trimmed before the emptiness check. Both
    // cases run in the same insert, because a refusal leaves the form in EditInsert.
    const Case cases[] = {
        {"no name", QStringLiteral(" "), QStringLiteral("X"), QStringLiteral("企业名称不允许为空，请输入!")},
        {"no credit code, as another has", QStringLiteral("乙"), QString(), QStringLiteral("该信用代码企业已存在，请确认！")},
    };
    for (const Case &c : cases) {
        f->edtQYMC->setText(c.name);
        f->edtJGDM->setText(c.code);
        f->TbtnEdit->click();
        EXPECT_EQ(session.state.messages.lastText(), c.message) << c.what;
        EXPECT_EQ(f->editState(), ListEditForm::EditInsert) << c.what;
        // Only the seeded row remains after each refusal.
        EXPECT_EQ(rows("QYXX"), 1) << c.what;
    }
}

TEST_P(EnterpriseRegisterScreen, StoredValuesOutsideTheListsAndEmptyDatesAreKept)
{
    // 航天 and 外包 are stored values that the combo lists do not offer, and both dates are left NULL.
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, JGDM, SSHY, AQGLJG, YHBH) "
                                         "VALUES ('Q1', '甲', 'C1', '航天', '外包', 'admin')"));
    EnterpriseRegisterForm *f = open();
    EXPECT_EQ(f->cmbSSHY->currentText(), QStringLiteral("航天"));
    EXPECT_TRUE(f->dtDJRQ->isEmpty() && f->dtCLRQ->isEmpty());
    // A save with no changes must give back every column unchanged, including whether it is NULL,
    // so empty dates are not written as empty strings.
    const QSqlRecord before = *selectRow(session.db(), QStringLiteral("SELECT * FROM QYXX"));
    f->TbtnEdit->click();
    f->TbtnEdit->click();
    const QSqlRecord after = *selectRow(session.db(), QStringLiteral("SELECT * FROM QYXX"));
    for (int c = 0; c < before.count(); ++c) {
        const QString column = before.fieldName(c);
        // GXSJ is skipped because each update stamps it.
        if (column.compare(QLatin1String("GXSJ"), Qt::CaseInsensitive) == 0)
            continue;
        EXPECT_EQ(fieldText(after, column), fieldText(before, column)) << column.toStdString();
        EXPECT_EQ(after.isNull(c), before.isNull(c)) << column.toStdString();
    }
}

TEST_P(EnterpriseRegisterScreen, LicencesAreAddedEditedAndDeletedRowByRow)
{
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, JGDM, YHBH) VALUES ('Q1', '甲', 'C1', 'admin')"));
    EnterpriseRegisterForm *f = open();
    // The licence grid is driven through btn_CFZXBG_QD1ZJ, which shows "+" to add and "v" to
    // write, and through btn_CFZXBG_QD1SC, which deletes.
    LicenceModel *licences = f->DBGridEh1->licences();

    // Nothing to attach a licence to before an enterprise is clicked, and after 增加.
    f->btn_CFZXBG_QD1ZJ->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("请选择企业记录"));
    f->btn_CFZXBG_QD1SC->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("请选择企业证照记录"));
    f->DBGridEh1DblClick();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("请选择记录"));
    EXPECT_EQ(rows("QYXX_ZZXX"), 0);

    clickRow(0);
    EXPECT_EQ(f->LicenceOwnerQYBH(), QStringLiteral("Q1"));
    // "+" stores an empty licence row at once. It then turns into "v" and hides the delete button
    // while that row is being edited.
    f->btn_CFZXBG_QD1ZJ->click();
    EXPECT_EQ(rows("QYXX_ZZXX"), 1); // stored at once, empty
    EXPECT_EQ(f->btn_CFZXBG_QD1ZJ->text(), QStringLiteral("v"));
    EXPECT_TRUE(f->btn_CFZXBG_QD1SC->isHidden());
    // The first cell's editor is open: type into it; the other cells through the model.
    auto *editor = f->DBGridEh1->viewport()->findChild<GbkLineEdit *>();
    ASSERT_TRUE(editor);
    test::typeText(editor, QStringLiteral("AQ-01"));
    licences->setData(licenceCell(0, "ZZMC"), QStringLiteral("安全生产许可证"));
    licences->setData(licenceCell(0, "DQRQ"), QDate(2027, 12, 31));
    licences->setData(licenceCell(0, "SFYX"), QStringLiteral("有效"));
    // "v" writes the row to QYXX_ZZXX, turns back into "+" and shows the delete button again.
    f->btn_CFZXBG_QD1ZJ->click();
    EXPECT_EQ(f->btn_CFZXBG_QD1ZJ->text(), QStringLiteral("+"));
    EXPECT_FALSE(f->btn_CFZXBG_QD1SC->isHidden());
    auto stored = selectRow(session.db(), QStringLiteral("SELECT * FROM QYXX_ZZXX"));
    EXPECT_EQ(fieldText(*stored, QStringLiteral("QYBH")), QStringLiteral("Q1"));
    EXPECT_EQ(fieldText(*stored, QStringLiteral("ZZBH")), QStringLiteral("AQ-01"));
    EXPECT_EQ(fieldText(*stored, QStringLiteral("ZZMC")), QStringLiteral("安全生产许可证"));
    EXPECT_EQ(fieldText(*stored, QStringLiteral("DQRQ")), QStringLiteral("2027-12-31"));
    // QFRQ was never touched, so it stays NULL rather than becoming an empty date.
    EXPECT_TRUE(stored->value(QStringLiteral("QFRQ")).isNull());
    EXPECT_EQ(fieldText(*stored, QStringLiteral("SFYX")), QStringLiteral("有效"));
    EXPECT_EQ(licences->text(0, QStringLiteral("DQRQ")), QStringLiteral("2027-12-31"));

    // A double click edits the current row, the next one writes it.
    f->DBGridEh1->setCurrentIndex(licenceCell(0, "ZZMC"));
    f->DBGridEh1DblClick();
    EXPECT_EQ(f->btn_CFZXBG_QD1ZJ->text(), QStringLiteral("v"));
    // The open editor is committed before the model changes SFYX. The second double click then
    // writes the row, and ZZBH still holds AQ-01.
    f->DBGridEh1->commitOpenEditor();
    licences->setData(licenceCell(0, "SFYX"), QStringLiteral("无效"));
    f->DBGridEh1DblClick();
    EXPECT_EQ(session.value(QStringLiteral("SELECT SFYX FROM QYXX_ZZXX")), QStringLiteral("无效"));
    EXPECT_EQ(session.value(QStringLiteral("SELECT ZZBH FROM QYXX_ZZXX")), QStringLiteral("AQ-01"));

    // The first delete is answered with IdCancel, which keeps the row; only the IdOk answer
    // removes it from both the table and the model.
    session.state.messages.answer(IdCancel);
    f->btn_CFZXBG_QD1SC->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("确定要删除吗?"));
    EXPECT_EQ(rows("QYXX_ZZXX"), 1);
    session.state.messages.answer(IdOk);
    f->btn_CFZXBG_QD1SC->click();
    EXPECT_EQ(rows("QYXX_ZZXX"), 0);
    EXPECT_EQ(licences->rowCount(), 0);
}

BILU_PARTIES_BOTH_EDITIONS(EnterpriseRegisterScreen);

} // namespace
