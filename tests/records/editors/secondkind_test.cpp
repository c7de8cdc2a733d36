// The engine holds a kind it has never seen, made from a description alone.
#include "editor_fixture.h"

#include "records/editors/conversationedit.h"

#include "platform/db/sql.h"

#include <QLabel>

using namespace bilu;
using test::EditorSession;

namespace {

// Counts how often the engine calls editorPrepared, so the test can confirm that a kind's own hook
// runs when its window is built.
class CountingHooks : public KindHooks
{
public:
    // Mutable because the override is const and is reached through a const reference. The count is
    // never reset and lives as long as the shared kind, so the test compares it with a value read
    // before opening, not with zero.
    mutable int prepared = 0;
    void editorPrepared(RecordEditorWindow &) const override { ++prepared; }
};

const KindDescription &MinimalKind()
{
    // The immediately invoked lambda builds the description once, so every call and every
    // parameterised run gets the same object and the same hooks instance.
    static const KindDescription kind = [] {
        KindDescription k;
        // The key and the table share one name, and the test creates that table itself before
        // opening the window.
        k.key = k.table = QStringLiteral("BLXX_TEST");
        k.kindName = QStringLiteral("测试笔录");
        k.caption = QStringLiteral("测试笔录制作");
        // Prefix and serial width come in pairs indexed by edition. The test expects the network
        // edition to use the first pair (TS + department + date + 0001) and the other edition the
        // second (T + department + date + 01).
        k.numberPrefix = {QStringLiteral("TS"), QStringLiteral("T")};
        k.serialWidth = {4, 2};
        // With this false, the test expects label lblXS to be hidden in the window.
        k.showClock = false;
        FieldDescription name;
        name.objectName = QStringLiteral("edtMC");
        name.label = QStringLiteral("名称:");
        name.column = QStringLiteral("MC");
        name.maxBytes = 20;
        name.newRecordText = QStringLiteral("新的测试");
        FieldDescription place;
        place.objectName = QStringLiteral("edtDD");
        place.label = QStringLiteral("地点:");
        place.column = QStringLiteral("DD");
        place.control = FieldDescription::Control::EditableList;
        place.list = {ListSource::dictionary(QStringLiteral("FB THDD-2020")), ListSource::userLists(QStringLiteral("谈话地点"))};
        FieldDescription when;
        when.objectName = QStringLiteral("dtSJ");
        when.timeObjectName = QStringLiteral("dtSJFZ");
        when.label = QStringLiteral("时间:");
        when.column = QStringLiteral("SJ");
        when.control = FieldDescription::Control::DateTime;
        k.groups = {{QStringLiteral("----测试----"), {name, place, when}}};
        // The only required field. Saving with edtMC emptied must be refused and must show this
        // field's message.
        k.required = {{QStringLiteral("edtMC"), QStringLiteral("名称"), true}};
        k.hooks = std::make_shared<CountingHooks>();
        return k;
    }();
    return kind;
}

class SecondKind : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST_P(SecondKind, EngineRunsAKindFromItsDescriptionAlone)
{
    EditorSession session(GetParam());
    const QSqlDatabase db = session.db();
    // The network edition's database gets AUTO_INCREMENT on id, and the other edition gets nothing
    // added there.
    execSql(db, QStringLiteral("CREATE TABLE BLXX_TEST (id INTEGER PRIMARY KEY %1, BLBH VARCHAR(40) UNIQUE, MC VARCHAR(50), "
                               "DD VARCHAR(50), SJ DATETIME, YHBH VARCHAR(20), BMBH VARCHAR(20), CJSJ DATETIME, THNR TEXT, "
                               "SFJM INTEGER)")
                    .arg(GetParam() == EditionKind::Network ? QStringLiteral("AUTO_INCREMENT") : QString()));
    // The static_cast holds only because MinimalKind installs a CountingHooks instance.
    const auto &hooks = static_cast<const CountingHooks &>(MinimalKind().kindHooks());
    const int preparedBefore = hooks.prepared;

    RecordEditorWindow *w = session.open(MinimalKind());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("测试笔录制作"));
    EXPECT_EQ(hooks.prepared, preparedBefore + 1);
    EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("lblXS"))->isVisibleTo(w));
    EXPECT_EQ(w->controlText(QStringLiteral("edtMC")), QStringLiteral("新的测试"));
    // The dictionary source and the user-list source together are expected to give four entries in
    // either edition.
    EXPECT_EQ(w->form()->combo(QStringLiteral("edtDD"))->count(), 4); // the place list of either edition
    EXPECT_FALSE(w->widget(QStringLiteral("edtXM")));

    w->form()->setText(QStringLiteral("edtMC"), QString());
    // An empty result marks a refused save, while a successful save returns the mode passed in,
    // here "1".
    EXPECT_EQ(w->SaveRecord(QStringLiteral("1")), QString());
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("名称不允许为空，请输入!"));

    w->form()->setText(QStringLiteral("edtMC"), QStringLiteral("第一份"));
    w->conversation()->setPlainText(QStringLiteral("问：一？"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1")) << session.state.messages.lastText().toStdString();
    // The expected number is the edition's prefix, the current department number, today's date,
    // and then serial 1 padded to the edition's width.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString series = (GetParam() == EditionKind::Network ? QStringLiteral("TS") : QStringLiteral("T"))
                           + Session().CurrentDeptNo + today;
    EXPECT_EQ(w->shared().EditingBLBH, series + (GetParam() == EditionKind::Network ? QStringLiteral("0001") : QStringLiteral("01")));
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT MC FROM BLXX_TEST")).toString(), QStringLiteral("第一份"));
    // The inquiry editor's shared values are untouched.
    EXPECT_TRUE(EditorRegistry::shared(InquiryKind(), GetParam()).EditingBLBH.isEmpty());

    const QString id = selectValue(db, QStringLiteral("SELECT id FROM BLXX_TEST")).toString();
    // Queues IdOk as the answer to the message shown while closing, so the close goes ahead
    // without a prompt.
    session.state.messages.answer(IdOk);
    w->close();
    // Flushes deferred deletes so the closed window is destroyed before the same kind is opened
    // again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opening the stored id in mode "1" must read back both the name field and the conversation
    // text.
    w = session.open(MinimalKind(), id, QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtMC")), QStringLiteral("第一份"));
    EXPECT_EQ(w->conversation()->toPlainText(), QStringLiteral("问：一？"));
}

// Runs each test of the suite once per edition.
BILU_BOTH_EDITIONS(SecondKind);
