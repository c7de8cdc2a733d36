// 录像拍照 and the exit of the record editors, first with fake cameras, then end to end
// with the test sources: preview, snapshot, record, stop, and the files read back.
#include "recording_fixture.h"

#include "capture_harness.h"

#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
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

// A kind whose editor is built, with what its recording window shows of it.
struct EditorKind
{
    const char *name;
    const KindDescription &(*kind)();
    const RecordingKind &(*recording)();
    QString window;   // network object name
    QString table;
    QString video;    // after the record name
    QString snapshot;
    // A required field the test empties, its word in message 1, and the text it then takes.
    QString required;
    QString requiredWord;
    QString requiredText;
};

const EditorKind Inquiry{"Inquiry", InquiryKind, InquiryRecording, QStringLiteral("frmLYLX"), QStringLiteral("blxx_lylx"),
                         QStringLiteral("(张三)第次询问录像"), QStringLiteral("(张三)第次询问照片"), QStringLiteral("edtAJMC"),
                         QStringLiteral("案件名称"), QStringLiteral("XXX安全生产违法行为一案")};
const EditorKind Statement{"Statement", StatementKind, StatementRecording, QStringLiteral("frmLYLX_CSBL"),
                           QStringLiteral("blxx_csbl_lylx"), QStringLiteral("录像"), QStringLiteral("照片"),
                           QStringLiteral("edtAJMC"), QStringLiteral("案件名称"), QStringLiteral("XXX安全生产违法行为一案")};
// The inspection, survey and hearing records: their recording windows outlive the editor.
const EditorKind Inspection{"Inspection", InspectionKind, InspectionRecording, QStringLiteral("frmLYLX_JCBL"),
                            QStringLiteral("blxx_jcbl_lylx"), QString(), QString(), QStringLiteral("edtBLMC"),
                            QStringLiteral("记录名称"), QStringLiteral("关于XX案件的笔录")};
const EditorKind Survey{"Survey", SurveyKind, SurveyRecording, QStringLiteral("frmLYLX_KYBL"),
                        QStringLiteral("blxx_kybl_lylx"), QString(), QString(), QStringLiteral("edtBLMC"),
                        QStringLiteral("笔录名称"), QStringLiteral("关于XX案件的笔录")};
const EditorKind Hearing{"Hearing", HearingKind, HearingRecording, QStringLiteral("frmLYLX_TZBL"),
                         QStringLiteral("blxx_tzbl_lylx"), QString(), QString(), QStringLiteral("edtBLMC"),
                         QStringLiteral("笔录名称"), QStringLiteral("关于XX案件的笔录")};

class FromTheEditor : public ::testing::TestWithParam<std::tuple<const EditorKind *, EditionKind>>
{
protected:
    const EditorKind &kind() const { return *std::get<0>(GetParam()); }
    EditionKind edition() const { return std::get<1>(GetParam()); }
};

class LaterKindFromTheEditor : public FromTheEditor
{
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<const EditorKind *, EditionKind>> &info)
{
    return std::string(std::get<0>(info.param)->name) + test::editionName(std::get<1>(info.param)).toStdString();
}

// The kind's editor with a record ready to save, freed at the end of the test.
struct OpenEditor
{
    OpenEditor(const KindDescription &kind, EditionKind edition)
    {
        EditorRegistry::reset();
        window = EditorRegistry::open(kind, edition);
        window->form()->setText(QStringLiteral("edtXM"), QStringLiteral(" 张三 "));
        window->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于XX案件的笔录"));
        window->conversation()->setPlainText(QStringLiteral("问：你叫什么名字？\n答：张三。"));
        QApplication::processEvents();
    }
    ~OpenEditor()
    {
        delete window;
        EditorRegistry::reset();
    }
    QPointer<RecordEditorWindow> window;
};

int recordRows(const QSqlDatabase &db, const KindDescription &kind)
{
    return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind.table)).toInt();
}

// 录像拍照 with the kind's required field empty refuses with message 1, saves nothing and
// opens no window; with it filled, it saves silently and opens the window of the kind and
// edition on the editor's record. Returns that window.
RecordingWindow *refusedThenOpened(RecordingSession &s, RecordEditorWindow *editor, const EditorKind &kind,
                                   EditionKind edition)
{
    const RecordingKind &recording = kind.recording();
    auto *camera = button(editor, "btncamcer");
    EXPECT_TRUE(camera->isEnabled());
    editor->form()->setText(kind.required, QString());
    camera->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{kind.requiredWord + QStringLiteral("不允许为空，请输入!")});
    EXPECT_FALSE(RecordingWindowOf(recording, edition));
    EXPECT_EQ(recordRows(s.db(), kind.kind()), 0);
    s.state.messages.clear();

    editor->form()->setText(kind.required, kind.requiredText);
    camera->click();
    RecordingWindow *w = RecordingWindowOf(recording, edition);
    if (!w)
        return nullptr;
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    EXPECT_EQ(recordRows(s.db(), kind.kind()), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), kind.window + (edition == EditionKind::Network ? QString() : QStringLiteral("_bd")));
    EXPECT_FALSE(w->recordNumber().isEmpty());
    EXPECT_EQ(w->recordNumber(), editor->shared().EditingBLBH);
    EXPECT_EQ(w->recordName(), QStringLiteral("关于XX案件的笔录"));
    return w;
}

} // namespace

// Each record kind points to the recording column of its own table.
TEST(RecordingColumns, EachKindPointsToItsOwn)
{
    const QList<const KindDescription *> kinds = RecordKinds();
    ASSERT_EQ(kinds.size(), 5);
    for (const KindDescription *kind : kinds) {
        ASSERT_TRUE(kind->recording) << kind->table.toStdString();
        EXPECT_EQ(kind->recording->key, kind->table);
    }
}

// The button saves first and opens nothing when the save refuses; a second press shows
// the same window; the window reads the open editor; the editor's exit finishes the
// recordings and forgets the window.
TEST_P(FromTheEditor, RecordingButtonSavesShowsOneWindowAndTheExitClosesIt)
{
    RecordingSession s(edition());
    OpenEditor open(kind().kind(), edition());
    RecordEditorWindow *editor = open.window;
    const RecordingKind &recording = kind().recording();
    auto *camera = button(editor, "btncamcer");
    RecordingWindow *w = refusedThenOpened(s, editor, kind(), edition());
    ASSERT_TRUE(w);
    EXPECT_EQ(s.cameras.made[0]->overlay, QStringLiteral(" 张三   %sys_time[yyyy/mm/dd hh:nn:ss]%"));

    // The file names read the editor as it stands.
    editor->form()->setText(QStringLiteral("edtBLMC"), QStringLiteral("关于王五的笔录"));
    button(w, "btnStartn")->click();
    EXPECT_EQ(s.files(), QStringList{QStringLiteral("视频1_关于王五的笔录") + kind().video + QStringLiteral("20240506093015.asf")});

    w->close();
    camera->click();
    EXPECT_EQ(RecordingWindowOf(recording, edition()), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(recordRows(s.db(), kind().kind()), 1); // saved again, as an update

    button(w, "btnStartn")->click();
    s.state.messages.answer(IdOk);
    editor->close();
    QApplication::processEvents();
    EXPECT_FALSE(RecordingWindowOf(recording, edition()));
    const QList<QSqlRecord> rows = selectRows(s.db(), QStringLiteral("SELECT blbh, blmc FROM %1 ORDER BY id").arg(kind().table));
    ASSERT_EQ(rows.size(), 2); // the frame's close and the editor's exit each finished one
    for (const QSqlRecord &row : rows) {
        EXPECT_EQ(fieldText(row, QStringLiteral("blmc")), QStringLiteral("关于XX案件的笔录"));
        EXPECT_FALSE(fieldText(row, QStringLiteral("blbh")).isEmpty());
    }
}

// Real cameras on the test sources: the preview shows frames, the snapshot is a JPEG of
// the frame, the cameras record (the inquiry both at once), and each row points to a file
// that plays.
TEST_P(FromTheEditor, RecordsEndToEndWithTheTestSources)
{
    test::UseCaptureHarness();
    RecordingSession s(edition());
    s.cameras.useGStreamer();
    OpenEditor open(kind().kind(), edition());
    RecordEditorWindow *editor = open.window;
    button(editor, "btncamcer")->click();
    RecordingWindow *w = RecordingWindowOf(kind().recording(), edition());
    ASSERT_TRUE(w);
    ASSERT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    auto *video2 = w->findChild<QComboBox *>(QStringLiteral("cboVideoDevices1"));
    EXPECT_EQ(video2->currentText(), QStringLiteral("测试摄像头1"));
    video2->setCurrentIndex(test::Black2);
    w->findChild<QComboBox *>(QStringLiteral("cboAudioDevices1"))->setCurrentIndex(test::Microphone2);

    // The inquiry records on both cameras, the statement on camera 2 alone.
    const bool inquiry = &kind() == &Inquiry;
    const int shot = inquiry ? 0 : 1;
    const char *view = inquiry ? "btnViewn" : "btnViewn1";
    button(w, view)->click();
    ASSERT_EQ(w->camera(shot)->state(), ICaptureCamera::State::Previewing) << s.state.messages.lastText().toStdString();
    ASSERT_FALSE(test::NextFrame(*w->camera(shot), 2).isNull());
    button(w, inquiry ? "btnJTn" : "btnJTn1")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("截图成功")});
    const QString snapshot = QDir(s.folder()).filePath(QStringLiteral("视频%1_关于XX案件的笔录").arg(shot + 1) + kind().snapshot +
                                                       QStringLiteral("20240506093015.jpg"));
    EXPECT_EQ(QImage(snapshot).size(), QSize(768, 576));

    if (inquiry)
        button(w, "btnStartn")->click();
    button(w, "btnStartn1")->click();
    ASSERT_EQ(w->camera(1)->state(), ICaptureCamera::State::Recording) << s.state.messages.lastText().toStdString();
    ASSERT_FALSE(test::NextFrame(*w->camera(1), 12).isNull());
    s.now = s.now.addSecs(1);
    button(w, "btnStartn1")->click();
    if (inquiry)
        button(w, "btnStartn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("截图成功")});

    const QList<QSqlRecord> rows =
        selectRows(s.db(), QStringLiteral("SELECT blbh, KSSJ, jssj, lxwj, yhbh FROM %1 ORDER BY id").arg(kind().table));
    ASSERT_EQ(rows.size(), inquiry ? 2 : 1);
    const QString stem = QDir(s.folder()).filePath(QStringLiteral("视频%1_关于XX案件的笔录") + kind().video +
                                                   QStringLiteral("20240506093015.asf"));
    EXPECT_EQ(fieldText(rows[0], QStringLiteral("lxwj")), stem.arg(2));
    if (inquiry) {
        EXPECT_EQ(fieldText(rows[1], QStringLiteral("lxwj")), stem.arg(1));
    }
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

// The inspection, survey and hearing editors: 录像拍照 saves silently first and opens
// nothing when the save refuses; a second press brings the same window forward; closing
// the editor leaves the window open, which then starts nothing.
TEST_P(LaterKindFromTheEditor, RecordingButtonSavesShowsOneWindowThatOutlivesTheEditor)
{
    RecordingSession s(edition());
    OpenEditor open(kind().kind(), edition());
    RecordEditorWindow *editor = open.window;
    const RecordingKind &recording = kind().recording();
    auto *camera = button(editor, "btncamcer");
    QPointer<RecordingWindow> w = refusedThenOpened(s, editor, kind(), edition());
    ASSERT_TRUE(w);

    w->showMinimized();
    camera->click();
    EXPECT_EQ(RecordingWindowOf(recording, edition()), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(recordRows(s.db(), kind().kind()), 1); // saved again, as an update

    s.state.messages.answer(IdOk);
    editor->close();
    QApplication::processEvents();
    ASSERT_TRUE(w);
    EXPECT_EQ(RecordingWindowOf(recording, edition()), w);
    EXPECT_TRUE(w->isVisible());
    s.state.messages.clear();
    button(w, "btnStartn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("笔录已关闭，不能开始录像")});
    EXPECT_TRUE(s.files().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LaterKindFromTheEditor,
                         ::testing::Combine(::testing::Values(&Inspection, &Survey, &Hearing),
                                            ::testing::Values(EditionKind::Network, EditionKind::Standalone)),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Kinds, FromTheEditor,
                         ::testing::Combine(::testing::Values(&Inquiry, &Statement),
                                            ::testing::Values(EditionKind::Network, EditionKind::Standalone)),
                         caseName);
