#include "editor_fixture.h"

#include "records/editors/conversationedit.h"

#include "platform/db/sql.h"
#include "platform/report/measurer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"

#include <QPushButton>

using namespace bilu;
using test::EditorSession;

namespace {

class PrintHandOff : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    int records(const QSqlDatabase &db) const
    {
        return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind().table)).toInt();
    }
};

// Records what the print button would show instead of showing it.
struct RecordedPreviews
{
    struct Shown
    {
        const PreviewProfile *profile;
        EditionKind edition;
        PrintRecordReader record;
        QWidget *owner;
        QString category;   // PrintLayout.lb when it was shown
    };
    RecordedPreviews()
    {
        setRecordPreviewOpener([this](const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner) {
            shown.append({&profile, edition, std::move(record), owner, Session().PrintLayout.lb});
        });
    }
    ~RecordedPreviews() { setRecordPreviewOpener({}); }
    QList<Shown> shown;
};

} // namespace

TEST_P(PrintHandOff, ARefusedSaveOpensNoPreview)
{
    EditorSession session(GetParam().edition);
    RecordedPreviews previews;
    RecordEditorWindow *w = session.open(kind());
    w->conversation()->setPlainText(QStringLiteral("问：你好？\n答：好。"));
    w->form()->setText(QStringLiteral("edtXM"), QString());

    w->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("姓名不允许为空，请输入!")});
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_EQ(records(session.db()), 0);
}

// The button saves first (a new record gets its number), sets the layout's category
// and empties its title, and the preview reads the editor as it stands.
TEST_P(PrintHandOff, SavesThenShowsThePreviewOfTheRecordAsItStands)
{
    EditorSession session(GetParam().edition);
    RecordedPreviews previews;
    RecordEditorWindow *w = session.open(kind());
    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张伟"));
    w->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("张伟笔录"));
    w->conversation()->setPlainText(QStringLiteral("问：你叫什么名字？\n答：张伟。"));
    Session().PrintLayout.blmc = QStringLiteral("上次的标题");

    auto *print = w->findChild<QPushButton *>(QStringLiteral("btnPrint"));
    ASSERT_TRUE(print->isEnabled());
    print->click();
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(session.state.messages.shown().isEmpty());   // the save is silent
    EXPECT_EQ(records(session.db()), 1);
    EXPECT_FALSE(w->shared().EditingBLBH.isEmpty());
    const auto &shown = previews.shown.first();
    EXPECT_EQ(shown.profile, kind().preview);
    EXPECT_EQ(shown.edition, GetParam().edition);
    EXPECT_EQ(shown.owner, w);
    EXPECT_EQ(shown.category, kind().kindName);
    EXPECT_TRUE(Session().PrintLayout.blmc.isEmpty());

    // The reader gives what the editor shows when the preview asks.
    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张大伟"));
    const PrintRecord record = shown.record();
    EXPECT_EQ(record.text(QStringLiteral("edtXM")), QStringLiteral("张大伟"));
    EXPECT_EQ(record.bodyLines, QStringList({QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。")}));
    EXPECT_EQ(record.moment(QStringLiteral("dtKSSJ")).date(), EditorSession::now().date());

    // The default layout composes the record: its title and the person on the first page.
    const report::FixedWidthMeasurer measurer;
    PreviewDocument document(*kind().preview, shown.record, measurer);
    document.open();
    ASSERT_EQ(document.pages().size(), 1);
    const QString dump = report::dumpDisplayPages(document.pages());
    EXPECT_TRUE(dump.contains(u'"' + kind().kindName + u'"'));
    EXPECT_TRUE(dump.contains(QStringLiteral("\"张大伟\"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("问：你叫什么名字？")));

    // Printing again saves again (an update) and shows a new preview.
    print->click();
    EXPECT_EQ(previews.shown.size(), 2);
    EXPECT_EQ(records(session.db()), 1);
    EXPECT_EQ(selectValue(session.db(), QStringLiteral("SELECT THDX_XM FROM %1").arg(kind().table)).toString(),
              QStringLiteral("张大伟"));
}

BILU_EDITOR_KINDS(PrintHandOff);
