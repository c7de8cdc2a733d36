// The template panel of the record editors, over every kind and edition: the default
// template, a question and the whole template written with their placeholders filled, and
// questions saved as a template found again.
#include "editor_fixture.h"

#include "records/editors/conversationedit.h"
#include "records/editors/templatepanel.h"

#include "templates/questiontemplate.h"
#include "templates/templatepicker.h"
#include "templates/templatesave.h"
#include "templates/templatetable.h"

#include "core/gbk.h"
#include "platform/db/sql.h"
#include "services/messages.h"
#include "support/scripted_file_dialogs.h"
#include "widgets/combohelpers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>

using namespace bilu;
using test::EditorSession;
using test::KindEdition;

namespace {

// Empty fixture: each test reads its kind and edition from GetParam and builds its own
// EditorSession.
class TemplatePanelTest : public ::testing::TestWithParam<KindEdition>
{
};

// Every kind with an editor.
class TemplateSaving : public TemplatePanelTest
{
};

// Lines end in \r\n; the panel lists only its 问 and 说明 lines, and the 答 lines become the
// suggestions under the question above them.
const QString Template = QStringLiteral("问：你叫什么名字？\r\n答：我叫#XM。\r\n答：回答完毕\r\n"
                                        "问：你在#DW的询问室吗？\r\n说明：以下为补充\r\n问：是否属实？\r\n");

// The category code of the kind's own item of the category list.
QString categoryOf(const QSqlDatabase &db, const KindDescription &kind)
{
    // The category code comes from the category list row whose name is the kind's name; the test
    // asserts it is not empty before using it as LBBH.
    return selectValue(db, QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = 'FB BLLB-2020' AND lbmc = ?"),
                       {kind.kindName})
        .toString();
}

// The current row is the question that dbgridDblClick writes.
void selectQuestion(TemplatePanel *panel, int row)
{
    panel->dbgrid->setCurrentIndex(panel->dbgrid->model()->index(row, 0));
}

} // namespace

// Run for each kind and edition, with the template stored where that edition looks for it: a thmb
// row for the network, a GBK file for the standalone.
TEST_P(TemplatePanelTest, DefaultTemplateQuestionsAndTheWholeTemplateAreFilled)
{
    const KindEdition &p = GetParam();
    EditorSession session(p.edition);
    if (p.network()) {
        const QString category = categoryOf(session.db(), p.kind());
        ASSERT_FALSE(category.isEmpty());
        // The user's default template wins over his other one and the administrator's.
        const QString row = QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK) "
                                           "VALUES (?, ?, ?, ?, ?, 1, ?, 0)");
        // MBBH is the category code plus a four-digit serial; this row has MRBJ 0 and must not be
        // the one the panel loads.
        execSql(session.db(), row, {category, category + QStringLiteral("0001"), QStringLiteral("其他"),
                                    QStringLiteral("问：其他？"), QStringLiteral("admin"), 0});
        // MRBJ 1 marks this row as the default, so its text is the one listed.
        execSql(session.db(), row, {category, category + QStringLiteral("0002"), QStringLiteral("默认"), Template,
                                    QStringLiteral("admin"), 1});
    } else {
        // The standalone default is the kind's name plus 模板.txt under local/提问模板, encoded as GBK.
        session.state.root.writeBytes(QStringLiteral("local/提问模板/") + p.kind().kindName + QStringLiteral("模板.txt"),
                                      Gbk::encode(Template));
    }
    RecordEditorWindow *w = session.open(p.kind());
    TemplatePanel *panel = w->templates();
    ASSERT_TRUE(panel);
    // The button that opens another template is enabled once the editor opens.
    EXPECT_TRUE(panel->FlatButton1->isEnabled());
    EXPECT_EQ(panel->questions(), (QStringList{QStringLiteral("问：你叫什么名字？"), QStringLiteral("问：你在#DW的询问室吗？"),
                                               QStringLiteral("说明：以下为补充"), QStringLiteral("问：是否属实？")}));

    // Set after the editor opened, yet the later fills use both, so the unit name and edtXM are
    // read when a question or the whole template is written.
    Session().UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张三"));
    // Every written line starts with this prefix from the user's settings.
    const QString prefix = Session().UserParams.g_thqzkg;

    // One question: written at the caret, its answers offered with only the leading "答：" taken off.
    selectQuestion(panel, 0);
    // The conversation is empty, so the question and an empty answer line are written with no line
    // before them.
    panel->dbgridDblClick();
    EXPECT_EQ(w->conversation()->toPlainText(), prefix + QStringLiteral("问：你叫什么名字？\n") + prefix + QStringLiteral("答："));
    // Both answer lines under the first question are offered, the first filled from edtXM.
    EXPECT_EQ(panel->suggestions(), (QStringList{QStringLiteral("我叫张三。"), QStringLiteral("回答完毕")}));
    // A question on a line that holds text starts a new line; without suggestions the keyword answer.
    selectQuestion(panel, 3);
    // Row 3 is 问：是否属实？, since the 说明 line counts as a row.
    panel->dbgridDblClick();
    EXPECT_TRUE(w->conversation()->toPlainText().endsWith(prefix + QStringLiteral("答：\n") + prefix +
                                                          QStringLiteral("问：是否属实？\n") + prefix + QStringLiteral("答：")));
    // No answer line follows that question in the template, so the keyword answer is offered
    // instead.
    EXPECT_EQ(panel->suggestedAnswer(), QStringLiteral("属实。"));

    // The whole template replaces a conversation that holds text only when the officer agrees.
    session.state.messages.answer(IdCancel);
    // Cancelled at the warning, so the conversation keeps the two questions already written.
    panel->FlatButton2->click();
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("真的要套用模板吗？套用后，当前输入的询问内容将会被清除！"));
    EXPECT_TRUE(w->conversation()->toPlainText().contains(QStringLiteral("是否属实")));
    EXPECT_TRUE(w->conversation()->toPlainText().startsWith(prefix + QStringLiteral("问：你叫什么名字？")));
    // Confirmed this time, so the whole template replaces the text.
    session.state.messages.answer(IdOk);
    panel->FlatButton2->click();
    // Under the first question only its first answer line is written, filled; a question with no
    // answer line gets an empty 答：, the 说明 line gets none, and #DW takes the unit name.
    EXPECT_EQ(w->conversation()->toPlainText(),
              (QStringList{prefix + QStringLiteral("问：你叫什么名字？"), prefix + QStringLiteral("答：我叫张三。"),
                           prefix + QStringLiteral("问：你在XX市应急管理局的询问室吗？"), prefix + QStringLiteral("答："),
                           prefix + QStringLiteral("说明：以下为补充"), prefix + QStringLiteral("问：是否属实？"),
                           prefix + QStringLiteral("答：")})
                  .join(QLatin1Char('\n')));
}

// Run for all five kinds in both editions, saving the current conversation's questions and loading
// them back.
TEST_P(TemplateSaving, SavedQuestionsAreFoundAgain)
{
    const KindEdition &p = GetParam();
    EditorSession session(p.edition);
    RecordEditorWindow *w = session.open(p.kind());
    TemplatePanel *panel = w->templates();
    ASSERT_TRUE(panel);
    // Two questions with their answers; only the 问 lines are saved.
    w->conversation()->setPlainText(QStringLiteral("问：你是谁？\n答：张三。\n问：在哪里工作？\n答：工厂。"));
    test::ScriptedFileDialogs dialogs;
    if (p.network()) {
        // The kept dialog names the template; a failing name stores nothing and says no success.
        QTimer::singleShot(0, [] {
            SaveAsTemplateDialog *dialog = TemplateSaveDialog();
            ASSERT_TRUE(dialog);
            dialog->edtMC->setText(QStringLiteral("我的询问"));
            dialog->btnLogin->click();
        });
        panel->FlatButton3->click();
        EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
        // Read back through the same table the picker uses, filtered by the name just saved.
        const TemplateTable table(session.db(), Session().CurrentUserNo);
        const QList<QuestionTemplate> found =
            table.pick({QString(), QStringLiteral("我的询问"), 10}, TemplateTable::PickerScope::OwnAndPublic);
        ASSERT_EQ(found.size(), 1);
        // Only the 问 lines, each ending in \r\n.
        EXPECT_EQ(found[0].text, QStringLiteral("问：你是谁？\r\n问：在哪里工作？\r\n"));
        // The saved template is the user's default and not public.
        EXPECT_TRUE(found[0].isDefault);
        EXPECT_FALSE(found[0].isPublic);
        // Under the kind's own category, never an empty one.
        EXPECT_FALSE(found[0].category.isEmpty());
        // Its category is the code of the item selected in the editor's cmbBLLB.
        EXPECT_EQ(found[0].category, ComboCodeAt(w->form()->combo(QStringLiteral("cmbBLLB")),
                                                 w->form()->combo(QStringLiteral("cmbBLLB"))->currentIndex()));
        // Found again through the picker the editor opens.
        setTemplatePickerRunner([&](QWidget *, bool) {
            return std::optional<PickedTemplate>(PickedTemplate{found[0].number, found[0].name, TemplateTextLines(found[0].text)});
        });
        panel->FlatButton1->click();
        setTemplatePickerRunner({});
    } else {
        // The standalone saves to a file chosen through the scripted file dialog.
        const QString path = QuestionTemplateFolder().folder() + QStringLiteral("/我的询问.txt");
        dialogs.choose(path);
        panel->FlatButton3->click();
        EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("保存成功"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file holds the same lines as the network row, encoded as GBK.
        EXPECT_EQ(file.readAll(), Gbk::encode(QStringLiteral("问：你是谁？\r\n问：在哪里工作？\r\n")));
        // The same path is chosen again, for the open dialog this time.
        dialogs.choose(path);
        panel->FlatButton1->click();
    }
    // In either edition, the loaded template lists both saved questions.
    EXPECT_EQ(panel->questions(), (QStringList{QStringLiteral("问：你是谁？"), QStringLiteral("问：在哪里工作？")}));
}

BILU_EDITOR_KINDS(TemplatePanelTest);

// Both editions of every kind with an editor.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TemplateSaving,
    ::testing::Values(KindEdition{&InquiryKind, EditionKind::Network}, KindEdition{&InquiryKind, EditionKind::Standalone},
                      KindEdition{&StatementKind, EditionKind::Network}, KindEdition{&StatementKind, EditionKind::Standalone},
                      KindEdition{&InspectionKind, EditionKind::Network}, KindEdition{&InspectionKind, EditionKind::Standalone},
                      KindEdition{&SurveyKind, EditionKind::Network}, KindEdition{&SurveyKind, EditionKind::Standalone},
                      KindEdition{&HearingKind, EditionKind::Network}, KindEdition{&HearingKind, EditionKind::Standalone}),
    test::kindEditionName);

// A template file in use (on Linux: one that is read-only) is left alone, without a word:
// the default template at the editor's start and a file chosen through 选择模版.
TEST(TemplatePanelFiles, AFileInUseChangesNothing)
{
    // Standalone only, since both files are read from the disk.
    EditorSession session(EditionKind::Standalone);
    const QString defaultFile = QStringLiteral("local/提问模板/") + InquiryKind().kindName + QStringLiteral("模板.txt");
    session.state.root.writeBytes(defaultFile, Gbk::encode(Template));
    // Owner read only, so the default file cannot be opened for writing when the editor starts.
    ASSERT_TRUE(QFile::setPermissions(session.state.root.file(defaultFile), QFile::ReadOwner));
    RecordEditorWindow *w = session.open(InquiryKind());
    TemplatePanel *panel = w->templates();
    // The read-only default is not loaded, so the panel lists nothing.
    EXPECT_TRUE(panel->questions().isEmpty());

    const QString chosen = QuestionTemplateFolder().folder() + QStringLiteral("/只读.txt");
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(QStringLiteral("问：只读的？\r\n")));
    }
    ASSERT_TRUE(QFile::setPermissions(chosen, QFile::ReadOwner));
    test::ScriptedFileDialogs dialogs;
    dialogs.choose(chosen);
    // The chosen read-only file is not loaded either.
    panel->FlatButton1->click();
    EXPECT_TRUE(panel->questions().isEmpty());
    // Neither failure shows any message.
    EXPECT_TRUE(session.state.messages.shown().isEmpty());

    // Write permission restored: the same file is now loaded.
    ASSERT_TRUE(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner));
    dialogs.choose(chosen);
    panel->FlatButton1->click();
    EXPECT_EQ(panel->questions(), QStringList{QStringLiteral("问：只读的？")});
}
