// The officers' ">" buttons of the network editors: the user picker fills one officer.
#include "editor_fixture.h"

#include "admin/userpicker.h"
#include "platform/db/sql.h"

#include <QPushButton>

using namespace bilu;
using test::EditorSession;

// The network edition is used because the ">" button under test is named btnCXYH2 there; the one
// inserted user row is what the picker's answer "[0101]" resolves to.
TEST(OfficerPicker, ChoosingAnOfficerFillsThatOfficerOnly)
{
    EditorSession session(EditionKind::Network);
    execSql(session.db(), QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, BMMC, ZJHM, ZW, SFYX, BMBH) "
                                         "VALUES ('0101', '李明', '执法一科', 'Z-0101', '科员', 1, '3201')"));
    QString answer = QStringLiteral("[0101]");
    QStringList asked;
    // The runner stands in for the picker dialog; it captures answer and asked by reference, so
    // changing answer later changes what the next click gets, and asked.size() counts the
    // openings.
    setUserPickerRunner([&](QWidget *, const QString &preselected) {
        asked << preselected;
        return answer;
    });
    RecordEditorWindow *w = session.open();
    RecordForm *form = w->form();
    // A hand-typed value in another officer's group, checked after every pick to show that only
    // the edtJLR fields change.
    form->setText(QStringLiteral("edtTHR_ZJHM"), QStringLiteral("手填"));

    auto *recorder = w->findChild<QPushButton *>(QStringLiteral("btnCXYH2"));
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->isEnabled());
    recorder->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_BH")), QStringLiteral("0101"));
    EXPECT_EQ(form->text(QStringLiteral("edtJLR")), QStringLiteral("李明"));
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_ZJHM")), QStringLiteral("Z-0101"));
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_DW")), QStringLiteral("执法一科"));
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_ZW")), QStringLiteral("科员"));
    EXPECT_EQ(form->text(QStringLiteral("edtTHR_ZJHM")), QStringLiteral("手填"));

    // The same officer chosen again is looked up again: his details come back.
    form->setText(QStringLiteral("edtJLR_ZW"), QStringLiteral("手改"));
    // The deliberate edit to edtJLR_ZW must be overwritten by this second lookup.
    recorder->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_ZW")), QStringLiteral("科员"));
    EXPECT_EQ(form->text(QStringLiteral("edtTHR_ZJHM")), QStringLiteral("手填"));

    // Closing the picker without a choice empties the number and leaves what is shown.
    answer.clear();
    recorder->click();
    EXPECT_TRUE(form->text(QStringLiteral("edtJLR_BH")).isEmpty());
    EXPECT_EQ(form->text(QStringLiteral("edtJLR")), QStringLiteral("李明"));
    EXPECT_EQ(form->text(QStringLiteral("edtJLR_ZW")), QStringLiteral("科员"));
    // Cleared because the lambda refers to locals that die when this test ends.
    setUserPickerRunner({});
}
