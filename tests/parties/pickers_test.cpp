// The person and enterprise pickers as their callers use them, the inquiry editor's
// person ">", the standalone enterprise list and the main windows' items.
#include "parties_fixture.h"

#include "parties/enterpriselist.h"
#include "parties/enterprisepicker.h"
#include "parties/enterpriseregisterform.h"
#include "parties/enterprisesearch.h"
#include "parties/personpicker.h"
#include "parties/personregisterform.h"

#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "widgets/screenregistry.h"

#include "support/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace bilu;

namespace {

class Pickers : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override
    {
        // The persons' numbers and the enterprises' QYBH, such as " P1 " and " Q1 ", are stored
        // with spaces so that trimming can be checked. SFZM is "ID" plus the trimmed number, so "
        // P1 " gives "IDP1".
        for (const auto &[number, name, type] : {std::tuple{" P1 ", "张三", "当事人"}, {"P2", "李四", "证人"},
                                                 {"P3", "王五", "当事人"}})
            execSql(session.db(), QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_sfzm, RYLX, thdx_lxfs) VALUES (?, ?, ?, ?, '138')"),
                    {QString::fromUtf8(number), QString::fromUtf8(name), QStringLiteral("ID") + QString::fromUtf8(number).trimmed(),
                     QString::fromUtf8(type)});
        for (const auto &[number, name, industry] : {std::tuple{" Q1 ", "甲化工", "危险化学品"}, {"Q2", "乙矿业", "非煤矿山"}})
            execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC, SSHY, JGDM) VALUES (?, ?, ?, ?)"),
                    {QString::fromUtf8(number), QString::fromUtf8(name), QString::fromUtf8(industry), QString::fromUtf8(number)});
        // The licence uses the untrimmed ' Q1 ', exactly as the enterprise is stored.
        execSql(session.db(), QStringLiteral("INSERT INTO QYXX_ZZXX (QYBH, ZZMC, SFYX) VALUES (' Q1 ', '安全生产许可证', '有效')"));
    }

    QString picker(const char *name) const
    {
        // The standalone screens are registered under the same name with "_bd" added, for example
        // TfrmRYCXS_bd.
        return QLatin1String(name) + (session.network() ? QString() : QStringLiteral("_bd"));
    }

    test::PartySession session{GetParam()};
};

TEST_P(Pickers, ThePersonPickerHandsBackTheDoubleClickedPerson)
{
    // WhenModal is set up before PickWithScreen: its zero-delay timer fires inside the picker's
    // modal loop, which is what lets it act there.
    test::WhenModal<PersonPicker>([&](PersonPicker *p) {
        // The standalone picker opens on the newest persons, the network one empty.
        EXPECT_EQ(p->result()->rowCount(), session.network() ? 0 : 3);
        EXPECT_EQ(p->edttk->text(), QStringLiteral("10"));
        p->edttk->clear();
        p->FlatButton3->click();
        // A search with an empty row count puts 20 back into the box.
        EXPECT_EQ(p->edttk->text(), QStringLiteral("20"));
        ASSERT_EQ(p->result()->rowCount(), 3);
        // The results come newest first, so P3 is row 0 and P1 is row 2.
        EXPECT_EQ(p->result()->text(0, QStringLiteral("RYBH")), QStringLiteral("P3"));
        p->edtXM->setText(QStringLiteral("赵"));
        p->FlatButton3->click();
        EXPECT_EQ(p->lblResult->text(), QStringLiteral(" 0 条匹配记录"));
        p->edtXM->clear();
        p->FlatButton3->click();
        test::doubleClickRow(p->DBGrid, 2);
    });
    // The double click on row 2 hands back P1, trimmed of the stored spaces.
    EXPECT_EQ(PickWithScreen(picker("TfrmRYCXS"), "SelectedRYBH"), QStringLiteral("P1"));

    struct Case { const char *what; std::function<void(PersonPicker *)> leave; };
    // Each of these ways of leaving must hand back an empty number.
    const Case leaving[] = {
        {"退出", [](PersonPicker *p) { p->FlatButton3->click(); p->FlatButton1->click(); }},
        {"the close box", [](PersonPicker *p) { p->FlatButton3->click(); p->close(); }},
        {"a row count that is no number", [](PersonPicker *p) { p->edttk->setText(QStringLiteral("99999999999")); p->FlatButton3->click(); }},
    };
    for (const Case &c : leaving) {
        test::WhenModal<PersonPicker>(c.leave);
        EXPECT_EQ(PickWithScreen(picker("TfrmRYCXS"), "SelectedRYBH"), QString()) << c.what;
    }
    // Only the too-large row count leaves the connection failure message behind.
    EXPECT_TRUE(session.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败"))) << "the bad row count";
}

TEST_P(Pickers, TheRowCountTakesDigitsOnlyHoweverTheyArrive)
{
    PersonPicker p(session.editionObject());
    p.edttk->clear();
    p.edttk->setFocus();
    test::typeText(p.edttk, QStringLiteral("1a"));
    test::pasteText(p.edttk, QStringLiteral("2x"));
    test::commitText(p.edttk, QStringLiteral("五"));
    test::pasteText(p.edttk, QStringLiteral("3"));
    test::commitText(p.edttk, QStringLiteral("4"));
    // Typed keys are filtered one by one, but a paste or a committed text containing any non-digit
    // is refused whole. So "1a" gives 1, "2x" and "五" add nothing, and "3" then "4" make 134.
    EXPECT_EQ(p.edttk->text(), QStringLiteral("134"));
}

TEST_P(Pickers, ThePersonPickerOpensTheRegisterAndKeepsItsResult)
{
    // The register opens as a second modal window from inside the picker, so its WhenModal is set
    // up within the picker's action.
    test::WhenModal<PersonPicker>([&](PersonPicker *p) {
        p->FlatButton3->click();
        const int before = p->result()->rowCount();
        test::WhenModal<PersonRegisterForm>([](PersonRegisterForm *r) {
            EXPECT_EQ(r->windowTitle(), QStringLiteral("人员管理"));
            // The row is inserted through the register's own connection, so the same database is
            // used whatever the edition.
            execSql(r->edition().connection(), QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm) VALUES ('P4', '新人')"));
            r->TbtnExit->click();
        });
        p->FlatButton4->click();
        EXPECT_EQ(p->result()->rowCount(), before); // listed only after the next search
        // cmbRYLX is null when the picker has no type list, so this part runs only when the list
        // exists.
        if (p->cmbRYLX) {
            EXPECT_EQ(p->cmbRYLX->itemText(0), QStringLiteral("全部"));
            p->cmbRYLX->setCurrentText(QStringLiteral("证人"));
            p->FlatButton3->click();
            // Among the seeded persons only P2 is a 证人; P4 has no RYLX.
            EXPECT_EQ(p->result()->rowCount(), 1);
        }
        p->FlatButton1->click();
    });
    PickWithScreen(picker("TfrmRYCXS"), "SelectedRYBH");
}

TEST_P(Pickers, TheEnterprisePickerListsTheNewestAndHandsBackTheTrimmedNumber)
{
    test::WhenModal<EnterprisePicker>([](EnterprisePicker *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("企业选择"));
        ASSERT_EQ(p->result()->rowCount(), 2);
        EXPECT_EQ(p->result()->text(0, QStringLiteral("QYBH")), QStringLiteral("Q2"));
        // The industry combo offers 全部 first but starts with no selection.
        EXPECT_EQ(p->searchBox->cmbSSHY->itemText(0), QStringLiteral("全部"));
        EXPECT_EQ(p->searchBox->cmbSSHY->currentIndex(), -1);
        p->searchBox->cmbSSHY->setCurrentIndex(0);
        p->FlatButton3->click();
        EXPECT_EQ(p->result()->rowCount(), 2) << "全部 adds no condition";
        p->searchBox->cmbSSHY->setCurrentText(QStringLiteral("危险化学品"));
        p->FlatButton3->click();
        ASSERT_EQ(p->result()->rowCount(), 1);
        test::doubleClickRow(p->DBGrid, 0);
    });
    // Q1 is handed back without its stored spaces.
    EXPECT_EQ(PickWithScreen(picker("TfrmQYXZ"), "SelectedQYBH"), QStringLiteral("Q1"));
}

TEST_P(Pickers, TheEditorsPersonButtonFillsThePersonFields)
{
    for (const KindDescription *kind : {&InquiryKind(), &StatementKind()}) {
        RecordEditorWindow *editor = EditorRegistry::open(*kind, GetParam());
        ASSERT_TRUE(editor);
        // The name of the person button depends on the edition, so it is read from the field
        // description for this edition.
        const QString name = kind->field(QStringLiteral("edtXM"))->button[GetParam()];
        auto *button = qobject_cast<QPushButton *>(editor->widget(name));
        ASSERT_TRUE(button) << kind->kindName.toStdString();
        EXPECT_TRUE(button->isEnabled()) << kind->kindName.toStdString();
        test::WhenModal<PersonPicker>([](PersonPicker *p) {
            p->edtXM->setText(QStringLiteral("李"));
            p->FlatButton3->click();
            test::doubleClickRow(p->DBGrid, 0);
        });
        button->click();
        EXPECT_EQ(editor->controlText(QStringLiteral("edtXM")), QStringLiteral("李四")) << kind->kindName.toStdString();
        EXPECT_EQ(editor->controlText(QStringLiteral("edtSFZH")), QStringLiteral("IDP2"));
        // Besides the visible fields, the picked number is also kept in the editor's shared state.
        EXPECT_EQ(editor->shared().PersonRYBH, QStringLiteral("P2"));
        // Leaving the picker without a choice changes nothing.
        test::WhenModal<PersonPicker>([](PersonPicker *p) { p->FlatButton1->click(); });
        button->click();
        EXPECT_EQ(editor->controlText(QStringLiteral("edtXM")), QStringLiteral("李四"));
        delete editor;
    }
    // The registry is reset only after both editors have been deleted.
    EditorRegistry::reset();
}

BILU_PARTIES_BOTH_EDITIONS(Pickers);

TEST(EnterpriseList, ShowsTheClickedEnterprisesLicences)
{
    // The enterprise list exists only in the standalone edition.
    test::PartySession session(EditionKind::Standalone);
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX (QYBH, QYMC) VALUES ('Q1', '甲化工'), ('Q2', '乙矿业')"));
    execSql(session.db(), QStringLiteral("INSERT INTO QYXX_ZZXX (QYBH, ZZMC) VALUES ('Q1', '许可证一'), ('Q1', '许可证二')"));
    EnterpriseList list;
    list.show();
    ASSERT_EQ(list.result()->rowCount(), 2);
    // The row is selected first, then clicked with the mouse at its centre, so the list's own
    // click handling runs.
    const auto click = [&](int row) {
        list.DBGrid->selectRow(row);
        QTest::mouseClick(list.DBGrid->viewport(), Qt::LeftButton, {},
                          list.DBGrid->visualRect(list.DBGrid->currentIndex()).center());
    };
    // Newest first puts Q2 at row 0, so row 1 is Q1, with two licences, the newest of them first.
    click(1);
    EXPECT_EQ(list.ChosenQYBH(), QStringLiteral("Q1"));
    ASSERT_EQ(list.licences()->rowCount(), 2);
    EXPECT_EQ(list.licences()->text(0, QStringLiteral("ZZMC")), QStringLiteral("许可证二")); // newest first
    // Q2 has no licences, so the licence grid empties.
    click(0);
    EXPECT_EQ(list.licences()->rowCount(), 0);

    // A search that matches nothing clears both the chosen enterprise and its licences.
    list.searchBox->edtQYMC->setText(QStringLiteral("丙"));
    list.btnSearch->click();
    EXPECT_TRUE(list.ChosenQYBH().isEmpty());
    EXPECT_EQ(list.lblResult->text(), QStringLiteral(" 0 条匹配记录"));
    EXPECT_EQ(list.licences()->rowCount(), 0);
}

TEST(PartyMenus, TheMainWindowsOpenTheEnterpriseScreens)
{
    // Each edition lists the enterprise screens whose main-window buttons must exist and be
    // enabled.
    struct Case { EditionKind edition; QStringList enabled; };
    const Case cases[] = {
        {EditionKind::Network, {QStringLiteral("TfrmQYGL")}},
        {EditionKind::Standalone, {QStringLiteral("TfrmQYGL_bd"), QStringLiteral("TfrmQYCX_bd")}},
    };
    for (const Case &c : cases) {
        test::PartySession session(c.edition);
        std::unique_ptr<MainWindow> main;
        if (c.edition == EditionKind::Network)
            main = std::make_unique<MainWindow>(EditionKind::Network);
        else
            main = std::make_unique<MainWindow>(EditionKind::Standalone);
        for (const QString &screen : c.enabled) {
            QPushButton *item = main->screenButton(screen);
            ASSERT_TRUE(item) << screen.toStdString();
            EXPECT_TRUE(item->isEnabled()) << screen.toStdString();
        }
    }
    // The standalone list follows 企业管理 in 文书管理 and docks as "企业管理".
    for (const MainMenuGroup &group : MainMenu(EditionKind::Standalone)) {
        if (group.title != QLatin1String("文书管理"))
            continue;
        // The size is asserted first so that items[1] can be read safely.
        ASSERT_GE(group.items.size(), 2);
        EXPECT_EQ(group.items[1].name, QStringLiteral("企业列表"));
        EXPECT_EQ(group.items[1].openAs, OpenAs::Docked);
        EXPECT_EQ(group.items[1].pageTitle, QStringLiteral("企业管理"));
    }
}

} // namespace
