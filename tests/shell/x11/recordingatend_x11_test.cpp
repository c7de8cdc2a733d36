// A recording that runs when the main window closes is finished into a complete file with
// its row before the program ends. The inquiry's recording window goes with its editor,
// whose question comes first (取消 keeps it recording); the inspection's outlives its
// editor and is finished by the program's end itself.
#include "recording/recording_fixture.h"
#include "support/recorded_exit.h"

#include "capture_harness.h"

#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordform.h"
#include "shell/mainwindow.h"

#include "platform/db/sql.h"

#include <QComboBox>

using namespace bilu;

namespace {

const QString MainQuestion = QStringLiteral("您确定要退出本系统吗？");
const QString EditorQuestion = QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！");

// One parameter set: a name for the instantiated test, the function giving the record kind, and
// the edition.
struct RecordingCase
{
    const char *name;
    const KindDescription &(*kind)();
    EditionKind edition;
};

class RecordingAtProgramEnd : public ::testing::TestWithParam<RecordingCase>
{
};

} // namespace

TEST_P(RecordingAtProgramEnd, IsFinishedIntoAFileThatPlays)
{
    const RecordingCase &c = GetParam();
    const KindDescription &kind = c.kind();
    // Dereferenced without a check, so each kind used here must describe a recording.
    const RecordingKind &recording = *kind.recording;
    test::UseCaptureHarness();
    test::RecordingSession s(c.edition);
    s.cameras.useGStreamer();
    test::RecordedExit exit;
    MainWindow main(c.edition);
    main.show();

    EditorRegistry::reset();
    const QPointer<RecordEditorWindow> editor = EditorRegistry::open(kind, c.edition);
    editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张三"));
    editor->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于XX案件的笔录"));
    editor->conversation()->setPlainText(QStringLiteral("问：你叫什么名字？\n答：张三。"));
    // btncamcer opens the recording window. If w is null, the assertion prints the last message
    // shown.
    test::button(editor, "btncamcer")->click();
    const QPointer<RecordingWindow> w = RecordingWindowOf(recording, c.edition);
    ASSERT_TRUE(w) << s.state.messages.lastText().toStdString();
    w->findChild<QComboBox *>(QStringLiteral("cboVideoDevices1"))->setCurrentIndex(test::Black2);
    w->findChild<QComboBox *>(QStringLiteral("cboAudioDevices1"))->setCurrentIndex(test::Microphone2);
    test::button(w, "btnStartn1")->click();
    ASSERT_EQ(w->camera(1)->state(), ICaptureCamera::State::Recording) << s.state.messages.lastText().toStdString();
    // Waiting for a frame makes sure data is flowing, so the finished file has content to measure.
    ASSERT_FALSE(test::NextFrame(*w->camera(1), 12).isNull());
    ASSERT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    // Reads the file paths (lxwj) of the recording table's rows. The table has no row until the
    // recording is finished.
    const auto rows = [&] { return selectRows(s.db(), QStringLiteral("SELECT lxwj FROM %1").arg(recording.table)); };

    QStringList questions{MainQuestion};
    // The inspection's editor is closed first with 确定. Its recording window keeps recording, so
    // only the program's end can finish it.
    if (kind.recordingOutlivesEditor) {
        // The officer closes the editor; its recording window goes on recording.
        s.state.messages.answer(IdOk);
        editor->close();
        // Flushes deferred deletes so the QPointer turns null once the editor is freed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(editor);
        s.state.messages.clear();
    } else {
        // 取消 on the editor's question keeps the editor and its recording.
        s.state.messages.answer(IdOk);
        s.state.messages.answer(IdCancel);
        // The cancelled close leaves everything as it was: still recording, no row written, no
        // exit requested.
        EXPECT_FALSE(main.close());
        EXPECT_EQ(s.state.messages.texts(), (QStringList{MainQuestion, EditorQuestion}));
        EXPECT_TRUE(editor);
        EXPECT_EQ(w->camera(1)->state(), ICaptureCamera::State::Recording);
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_FALSE(exit.requested());
        s.state.messages.clear();
        questions << EditorQuestion;
    }
    ASSERT_EQ(w->camera(1)->state(), ICaptureCamera::State::Recording);

    s.state.messages.answer(IdOk);
    s.state.messages.answer(IdOk);
    // Both questions answered 确定 close the window with exit code 0, and the recording becomes
    // exactly one row.
    EXPECT_TRUE(main.close());
    EXPECT_EQ(s.state.messages.texts(), questions);
    EXPECT_EQ(exit.codes, QList<int>{0});
    const QList<QSqlRecord> recorded = rows();
    ASSERT_EQ(recorded.size(), 1);
    // The file must play: an ASF container holding WMV version 2 and lasting more than 0.3 s.
    const test::MediaInfo media = test::ReadMedia(fieldText(recorded[0], QStringLiteral("lxwj")));
    EXPECT_EQ(media.error.toStdString(), "");
    EXPECT_EQ(media.container, QStringLiteral("video/x-ms-asf"));
    EXPECT_EQ(media.wmvVersion, 2);
    EXPECT_GT(media.seconds, 0.3);

    // Pending deletes run before the explicit delete, which does nothing once the editor is
    // already freed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete editor.data();
    EditorRegistry::reset();
}

// Each kind runs in both editions, and the case name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, RecordingAtProgramEnd,
                         ::testing::Values(RecordingCase{"InquiryNetwork", InquiryKind, EditionKind::Network},
                                           RecordingCase{"InquiryStandalone", InquiryKind, EditionKind::Standalone},
                                           RecordingCase{"InspectionNetwork", InspectionKind, EditionKind::Network},
                                           RecordingCase{"InspectionStandalone", InspectionKind, EditionKind::Standalone}),
                         [](const auto &info) { return std::string(info.param.name); });
