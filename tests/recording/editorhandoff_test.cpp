// 录像拍照 and the exit of the record editors, first with fake cameras, then end to end
// with the test sources: preview, snapshot, record, stop, and the files read back.
#include "recording_fixture.h"

#include "capture_harness.h"

#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kindspec.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordform.h"

#include "services/messages.h"

#include <QComboBox>
#include <QImage>
#include <QTest>

using namespace bilu;
using test::button;
using test::RecordingSession;

namespace {

class FromTheEditor : public ::testing::TestWithParam<EditionKind>
{
};

// The kind's editor with a record ready to save, freed at the end of the test.
struct OpenEditor
{
    QPointer<RecordEditorWindow> window;
    ~OpenEditor()
    {
        delete window;
        EditorRegistry::reset();
    }
};

RecordEditorWindow *openEditor(OpenEditor &open, const KindSpec &kind, EditionKind edition)
{
    EditorRegistry::reset();
    RecordEditorWindow *editor = EditorRegistry::open(kind, edition);
    open.window = editor;
    editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral(" 张三 "));
    editor->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于XX案件的调查询问笔录"));
    editor->conversation()->setPlainText(QStringLiteral("问：你叫什么名字？\n答：张三。"));
    QApplication::processEvents();
    return editor;
}

int recordRows(const QSqlDatabase &db)
{
    return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BLXX")).toInt();
}

} // namespace

// The button saves first and opens nothing when the save refuses; a second press shows
// the same window; the window reads the open editor; the editor's exit finishes the
// recordings and forgets the window.
TEST_P(FromTheEditor, RecordingButtonSavesShowsOneWindowAndTheExitClosesIt)
{
    const EditionKind edition = GetParam();
    RecordingSession s(edition);
    OpenEditor open;
    RecordEditorWindow *editor = openEditor(open, InquiryKind(), edition);
    auto *camera = button(editor, "btncamcer");
    ASSERT_TRUE(camera->isEnabled());

    editor->form()->setText(QStringLiteral("edtAJMC"), QString());
    camera->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("案件名称不允许为空，请输入!")});
    EXPECT_FALSE(RecordingWindowOf(InquiryRecording(), edition));
    EXPECT_EQ(recordRows(s.db()), 0);
    s.state.messages.clear();

    editor->form()->setText(QStringLiteral("edtAJMC"), QStringLiteral("XXX安全生产违法行为一案"));
    camera->click();
    RecordingWindow *w = RecordingWindowOf(InquiryRecording(), edition);
    ASSERT_TRUE(w);
    EXPECT_TRUE(s.state.messages.shown().isEmpty());
    EXPECT_EQ(recordRows(s.db()), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), edition == EditionKind::Network ? QStringLiteral("frmLYLX") : QStringLiteral("frmLYLX_bd"));
    EXPECT_FALSE(w->recordNumber().isEmpty());
    EXPECT_EQ(w->recordNumber(), editor->shared().EditingBLBH);
    EXPECT_EQ(w->recordName(), QStringLiteral("关于XX案件的调查询问笔录"));
    EXPECT_EQ(s.cameras.made[0]->overlay, QStringLiteral(" 张三   %sys_time[yyyy/mm/dd hh:nn:ss]%"));

    // The file names read the editor as it stands.
    editor->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于王五的笔录"));
    button(w, "btnStartn")->click();
    EXPECT_EQ(s.files(), QStringList{QStringLiteral("视频1_关于王五的笔录(张三)第次询问录像20240506093015.asf")});

    w->close();
    camera->click();
    EXPECT_EQ(RecordingWindowOf(InquiryRecording(), edition), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(recordRows(s.db()), 1); // saved again, as an update

    button(w, "btnStartn")->click();
    s.state.messages.answer(IdOk);
    editor->close();
    QApplication::processEvents();
    EXPECT_FALSE(RecordingWindowOf(InquiryRecording(), edition));
    const QList<QSqlRecord> rows = selectRows(s.db(), QStringLiteral("SELECT blbh, blmc FROM blxx_lylx ORDER BY id"));
    ASSERT_EQ(rows.size(), 2); // the frame's close and the editor's exit each finished one
    for (const QSqlRecord &row : rows) {
        EXPECT_EQ(fieldText(row, QStringLiteral("blmc")), QStringLiteral("关于XX案件的调查询问笔录"));
        EXPECT_FALSE(fieldText(row, QStringLiteral("blbh")).isEmpty());
    }
}

// Real cameras on the test sources: the preview shows frames, the snapshot is a JPEG of
// the frame, both cameras record at once, and each row points to a file that plays.
TEST_P(FromTheEditor, InquiryRecordsEndToEndWithTheTestSources)
{
    test::UseCaptureHarness();
    const EditionKind edition = GetParam();
    RecordingSession s(edition);
    s.cameras.useGStreamer();
    OpenEditor open;
    RecordEditorWindow *editor = openEditor(open, InquiryKind(), edition);
    button(editor, "btncamcer")->click();
    RecordingWindow *w = RecordingWindowOf(InquiryRecording(), edition);
    ASSERT_TRUE(w);
    ASSERT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    auto *video2 = w->findChild<QComboBox *>(QStringLiteral("cboVideoDevices1"));
    EXPECT_EQ(video2->currentText(), QStringLiteral("测试摄像头1"));
    video2->setCurrentIndex(test::Black2);
    w->findChild<QComboBox *>(QStringLiteral("cboAudioDevices1"))->setCurrentIndex(test::Microphone2);

    button(w, "btnViewn")->click();
    ASSERT_EQ(w->camera(0)->state(), ICaptureCamera::State::Previewing) << s.state.messages.lastText().toStdString();
    ASSERT_FALSE(test::NextFrame(*w->camera(0), 2).isNull());
    button(w, "btnJTn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("截图成功")});
    const QString snapshot = QDir(s.folder()).filePath(QStringLiteral("视频1_关于XX案件的调查询问笔录(张三)第次询问照片20240506093015.jpg"));
    EXPECT_EQ(QImage(snapshot).size(), QSize(768, 576));

    button(w, "btnStartn")->click();
    button(w, "btnStartn1")->click();
    ASSERT_EQ(w->camera(1)->state(), ICaptureCamera::State::Recording) << s.state.messages.lastText().toStdString();
    ASSERT_FALSE(test::NextFrame(*w->camera(1), 12).isNull());
    s.now = s.now.addSecs(1);
    button(w, "btnStartn1")->click();
    button(w, "btnStartn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("截图成功")});

    const QList<QSqlRecord> rows = selectRows(s.db(), QStringLiteral("SELECT blbh, KSSJ, jssj, lxwj, yhbh FROM blxx_lylx ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    const QString stem = QDir(s.folder()).filePath(QStringLiteral("视频%1_关于XX案件的调查询问笔录(张三)第次询问录像20240506093015.asf"));
    EXPECT_EQ(fieldText(rows[0], QStringLiteral("lxwj")), stem.arg(2));
    EXPECT_EQ(fieldText(rows[1], QStringLiteral("lxwj")), stem.arg(1));
    for (const QSqlRecord &row : rows) {
        EXPECT_EQ(fieldText(row, QStringLiteral("blbh")), editor->shared().EditingBLBH);
        EXPECT_EQ(fieldText(row, QStringLiteral("KSSJ")), QStringLiteral("2024-05-06 09:30:15"));
        EXPECT_EQ(fieldText(row, QStringLiteral("jssj")), QStringLiteral("2024-05-06 09:30:16"));
        EXPECT_EQ(fieldText(row, QStringLiteral("yhbh")), QStringLiteral("0107"));
        const test::MediaInfo media = test::ReadMedia(fieldText(row, QStringLiteral("lxwj")));
        EXPECT_EQ(media.error.toStdString(), "");
        EXPECT_EQ(media.container, QStringLiteral("video/x-ms-asf"));
        EXPECT_EQ(media.wmvVersion, 2);
        EXPECT_EQ(media.videoSize, QSize(768, 576));
        EXPECT_EQ(media.wmaVersion, 2);
        EXPECT_GT(media.seconds, 0.3);
    }
    s.state.messages.answer(IdOk);
    editor->close();
}

INSTANTIATE_TEST_SUITE_P(Editions, FromTheEditor,
                         ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         [](const auto &info) { return test::editionName(info.param).toStdString(); });
