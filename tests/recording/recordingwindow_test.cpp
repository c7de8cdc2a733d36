// The recording window with fake cameras and a fake editor: every kind's column in both
// editions, the captions, the device checks, the rows, the close paths and the faults.
#include "recording_fixture.h"

#include "capture_harness.h"

#include "services/showmsg.h"
#include "support/recorded_desktop.h"
#include "widgets/devicesettingsdialog.h"

#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace bilu;
using test::button;
using test::FakeCamera;
using test::FakeEditor;
using test::RecordingSession;
using State = ICaptureCamera::State;

namespace {

const QString Clock = QStringLiteral(" %sys_time[yyyy/mm/dd hh:nn:ss]%");

// Wraps a text in message 26's template, the form that error reports take in the session's
// recorded messages.
QString failure(const QString &text)
{
    return MessageText(26, text);
}

QComboBox *combo(QWidget *w, const char *name)
{
    return w->findChild<QComboBox *>(QLatin1String(name));
}

// Camera 0's buttons have bare names and camera 1's end in "1". A disabled snapshot button reads
// as "(截图)", so one list holds both captions and whether a snapshot is possible.
QStringList captions(RecordingWindow *w, int camera)
{
    const QString suffix = camera == 0 ? QString() : QStringLiteral("1");
    const auto find = [&](const char *name) { return w->findChild<QPushButton *>(QLatin1String(name) + suffix); };
    return {find("btnViewn")->text(), find("btnStartn")->text(),
            find("btnJTn")->isEnabled() ? QStringLiteral("截图") : QStringLiteral("(截图)")};
}

// The captions of an idle camera that has not been stopped out of a preview.
const QStringList Fresh = {QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("截图")};

// The six columns the window writes per stop; the defaulted == lets lists of rows be compared
// directly.
struct Row
{
    QString blbh, blmc, kssj, jssj, lxwj, yhbh;
    bool operator==(const Row &) const = default;
};

// Lets gtest print a Row in failure messages as its fields joined by '|'.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << QStringList({r.blbh, r.blmc, r.kssj, r.jssj, r.lxwj, r.yhbh}).join(QLatin1Char('|')).toStdString();
}

// Rows come back in id order, the order the stops inserted them, which is why camera 2's earlier
// stop is listed first below.
QList<Row> rows(const QSqlDatabase &db, const QString &table)
{
    QList<Row> result;
    for (const QSqlRecord &r :
         selectRows(db, QStringLiteral("SELECT blbh, blmc, KSSJ, jssj, lxwj, yhbh FROM %1 ORDER BY id").arg(table))) {
        result.append({fieldText(r, QStringLiteral("blbh")), fieldText(r, QStringLiteral("blmc")),
                       fieldText(r, QStringLiteral("KSSJ")), fieldText(r, QStringLiteral("jssj")),
                       fieldText(r, QStringLiteral("lxwj")), fieldText(r, QStringLiteral("yhbh"))});
    }
    return result;
}

int rowCount(const QSqlDatabase &db, const QString &table)
{
    return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Fills the record name and person fields and returns the editor, so the call can sit inline in
// s.show.
FakeEditor *inquiryEditor(FakeEditor &editor)
{
    editor.texts = {{QStringLiteral("edtBLMC"), QStringLiteral("关于XX案件的调查询问笔录")},
                    {QStringLiteral("edtXM"), QStringLiteral("张三")}};
    return &editor;
}

// ----- Every kind and edition ------------------------------------------------------------

struct Column
{
    // A captureless lambda converts to this function pointer, so each kind is fetched only when a
    // test runs.
    const RecordingKind *(*kind)();
    QString windowScreen;
    QString table;
    bool overlayIsPerson; // edtXM, else the record name
    int fontSize;
    QString video;        // after the record name
    QString snapshot;
    // Only the network edition varies in size; standalone windows are 855 x 520 for every kind.
    QSize networkSize;
};

const QList<Column> &columns()
{
    // The order here must match Range(0, 5) and the kinds array in columnName, which both index it
    // by position.
    static const QList<Column> all = {
        {[] { return &InquiryRecording(); }, QStringLiteral("TfrmLYLX"), QStringLiteral("blxx_lylx"), true, 30,
         QStringLiteral("(李四)第次询问录像"), QStringLiteral("(李四)第次询问照片"), QSize(855, 517)},
        {[] { return &StatementRecording(); }, QStringLiteral("TfrmLYLX_CSBL"), QStringLiteral("blxx_csbl_lylx"), true,
         30, QStringLiteral("录像"), QStringLiteral("照片"), QSize(855, 520)},
        {[] { return &InspectionRecording(); }, QStringLiteral("TfrmLYLX_JCBL"), QStringLiteral("blxx_jcbl_lylx"), false,
         10, QStringLiteral("检查录像"), QStringLiteral("检查照片"), QSize(855, 520)},
        {[] { return &SurveyRecording(); }, QStringLiteral("TfrmLYLX_KYBL"), QStringLiteral("blxx_kybl_lylx"), false, 10,
         QStringLiteral("勘验录像"), QStringLiteral("勘验照片"), QSize(855, 520)},
        {[] { return &HearingRecording(); }, QStringLiteral("TfrmLYLX_TZBL"), QStringLiteral("blxx_tzbl_lylx"), false,
         10, QStringLiteral("听证录像"), QStringLiteral("听证照片"), QSize(855, 520)},
    };
    return all;
}

class EveryKind : public ::testing::TestWithParam<std::tuple<int, EditionKind>>
{
};

} // namespace

// The window of each kind and edition: its names and size, the overlay of both cameras,
// the editor read at creation, start and snapshot (and not at stop), the file names of
// both cameras, and one row per stop in the edition's database only.
TEST_P(EveryKind, RecordsAsItsColumnSays)
{
    const auto [index, edition] = GetParam();
    const Column &c = columns()[index];
    const RecordingKind &kind = *c.kind();
    RecordingSession s(edition, RecordingSession::Server::Always);
    FakeEditor editor;
    // The spaces are deliberate: the overlay keeps them, while recordName is trimmed.
    editor.texts = {{QStringLiteral("edtBLMC"), QStringLiteral(" 关于甲的笔录 ")}, {QStringLiteral("edtXM"), QStringLiteral(" 张三 ")}};
    RecordingWindow *w = s.show(kind, editor);
    ASSERT_TRUE(w);

    const bool network = edition == EditionKind::Network;
    const QString suffix = network ? QString() : QStringLiteral("_bd");
    EXPECT_EQ(w->screenName(), c.windowScreen + suffix);
    EXPECT_EQ(w->objectName(), c.windowScreen.mid(1) + suffix);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("同步录音录像"));
    EXPECT_EQ(w->size(), network ? c.networkSize : QSize(855, 520));
    // The network inquiry window is the one case with a 491-pixel panel; every other kind and
    // edition gives 493.
    EXPECT_EQ(w->findChild<QFrame *>(QStringLiteral("RzPanel1"))->height(), network && index == 0 ? 491 : 493);

    // Inquiry and statement overlay the person, the other kinds the record name, as read untrimmed
    // at creation.
    const QString overlay = (c.overlayIsPerson ? QStringLiteral(" 张三 ") : QStringLiteral(" 关于甲的笔录 ")) + QLatin1Char(' ') + Clock;
    // Both cameras get the same overlay settings, with the overlay switched off until a preview
    // starts.
    for (FakeCamera *camera : s.cameras.made) {
        EXPECT_EQ(camera->overlay, overlay);
        EXPECT_EQ(camera->fontSize, c.fontSize);
        EXPECT_EQ(camera->position, QPoint(15, 15));
        EXPECT_EQ(camera->nearest, QSize(768, 576));
        EXPECT_FALSE(camera->overlayOn);
    }
    EXPECT_EQ(w->recordNumber(), editor.number);
    EXPECT_EQ(w->recordName(), QStringLiteral("关于甲的笔录"));
    // At creation the overlay's field is read first, then edtBLMC for the record name.
    EXPECT_EQ(editor.reads, QStringList({c.overlayIsPerson ? QStringLiteral("edtXM") : QStringLiteral("edtBLMC"),
                                         QStringLiteral("edtBLMC")}));

    // Names typed later reach the files, not the overlay or the rows.
    editor.texts = {{QStringLiteral("edtBLMC"), QStringLiteral("关于乙的笔录 ")}, {QStringLiteral("edtXM"), QStringLiteral(" 李四")}};
    // Only inquiry puts the person in its file names, so only it reads edtXM again at each start
    // or snapshot. The trimmed " 李四" becomes the (李四) in column 0's video text.
    const QStringList readsAtUse = index == 0 ? QStringList{QStringLiteral("edtBLMC"), QStringLiteral("edtXM")}
                                              : QStringList{QStringLiteral("edtBLMC")};
    // Both previews run first, so the snapshots have a picture to take.
    for (const char *name : {"btnViewn", "btnViewn1"})
        button(w, name)->click();
    editor.reads.clear();
    button(w, "btnJTn")->click();
    button(w, "btnJTn1")->click();
    // Each of the two snapshots reads the fields once.
    EXPECT_EQ(editor.reads, readsAtUse + readsAtUse);
    EXPECT_EQ(s.state.messages.texts(), QStringList({QStringLiteral("截图成功"), QStringLiteral("截图成功")}));

    editor.reads.clear();
    // Clock trace: camera 1 starts at the session's first moment, 09:30:15, and camera 2 starts 2
    // s later at 09:30:17. Camera 2 stops after another 63 s at 09:31:20, and camera 1 stops 5 s
    // later at 09:31:25.
    button(w, "btnStartn")->click();
    s.now = s.now.addSecs(2);
    button(w, "btnStartn1")->click();
    EXPECT_EQ(editor.reads, readsAtUse + readsAtUse);
    s.now = s.now.addSecs(63);
    editor.reads.clear();
    button(w, "btnStartn1")->click();
    s.now = s.now.addSecs(5);
    button(w, "btnStartn")->click();
    // Stops read nothing from the editor; they use what the starts took.
    EXPECT_TRUE(editor.reads.isEmpty());

    const QString record = QStringLiteral("关于乙的笔录");
    // File names use the name typed later (关于乙的笔录), while the rows below keep the name read at
    // creation (关于甲的笔录).
    const QString first = QStringLiteral("视频1_") + record + c.video + QStringLiteral("20240506093015.asf");
    const QString second = QStringLiteral("视频2_") + record + c.video + QStringLiteral("20240506093017.asf");
    QStringList expected = {QStringLiteral("视频1_") + record + c.snapshot + QStringLiteral("20240506093015.jpg"), first,
                            QStringLiteral("视频2_") + record + c.snapshot + QStringLiteral("20240506093015.jpg"), second};
    // Sorted so the comparison does not rest on the order the files are listed in.
    expected.sort();
    EXPECT_EQ(s.files(), expected);
    const QString number = editor.number;
    const QString name = QStringLiteral("关于甲的笔录");
    // lxwj holds the full path in the session folder, and the row of the earlier stop, camera 2's,
    // comes first.
    EXPECT_EQ(rows(s.db(), c.table),
              QList<Row>({{number, name, QStringLiteral("2024-05-06 09:30:17"), QStringLiteral("2024-05-06 09:31:20"),
                           QDir(s.folder()).filePath(second), QStringLiteral("0107")},
                          {number, name, QStringLiteral("2024-05-06 09:30:15"), QStringLiteral("2024-05-06 09:31:25"),
                           QDir(s.folder()).filePath(first), QStringLiteral("0107")}}));
    // Nothing reaches the other edition's database.
    EXPECT_EQ(rowCount(s.otherDb(), c.table), 0);
    // The two shown messages are the snapshot confirmations; recording produced none.
    EXPECT_EQ(s.state.messages.shown().size(), 2);
}

namespace {
std::string columnName(const ::testing::TestParamInfo<std::tuple<int, EditionKind>> &info)
{
    const char *kinds[] = {"Inquiry", "Statement", "Inspection", "Survey", "Hearing"};
    return std::string(kinds[std::get<0>(info.param)]) + test::editionName(std::get<1>(info.param)).toStdString();
}
} // namespace

// Five kinds times two editions give ten instances, named by columnName.
INSTANTIATE_TEST_SUITE_P(Columns, EveryKind,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Values(EditionKind::Network, EditionKind::Standalone)),
                         columnName);

// ----- Buttons and captions --------------------------------------------------------------

TEST(RecordingWindow, TheCaptionsAreTheStateOfEachCamera)
{
    RecordingSession s(EditionKind::Standalone);
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    FakeCamera &one = *s.cameras.made[0];
    EXPECT_EQ(captions(w, 0), Fresh);
    // Each combo starts on the fake's first device.
    EXPECT_EQ(combo(w, "cboVideoDevices")->currentText(), QStringLiteral("摄像头甲"));
    EXPECT_EQ(combo(w, "cboAudioDevices1")->currentText(), QStringLiteral("麦克风甲"));

    // A preview switches the overlay on.
    button(w, "btnViewn")->click();
    EXPECT_EQ(one.current, State::Previewing);
    EXPECT_TRUE(one.overlayOn);
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("停止预览"), QStringLiteral("开始录像"), QStringLiteral("截图")}));
    // Stopping a preview disables the snapshot button.
    button(w, "btnViewn")->click();
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("(截图)")}));

    // A recording started over a running preview sets the preview button back.
    button(w, "btnViewn")->click();
    // The record caption turns to 停止录像 and the preview caption falls back to 预览, while camera 2
    // stays untouched.
    button(w, "btnStartn")->click();
    EXPECT_EQ(one.current, State::Recording);
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("停止录像"), QStringLiteral("截图")}));
    EXPECT_EQ(captions(w, 1), Fresh);
    EXPECT_EQ(s.cameras.made[1]->current, State::Idle);
    // A stop writes exactly one row and shows no message.
    button(w, "btnStartn")->click();
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("(截图)")}));
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_lylx")), 1);
    EXPECT_TRUE(s.state.messages.shown().isEmpty());

    // A device chosen in a combo is the camera's at once; not while it records.
    combo(w, "cboVideoDevices1")->setCurrentIndex(1);
    combo(w, "cboAudioDevices1")->setCurrentIndex(1);
    EXPECT_EQ(s.cameras.made[1]->video, 1);
    EXPECT_EQ(s.cameras.made[1]->audio, 1);
    button(w, "btnStartn1")->click();
    combo(w, "cboVideoDevices1")->setCurrentIndex(0);
    // While camera 2 records, a video change is refused with a message. The combo returns to index
    // 1 and the camera keeps device 1.
    EXPECT_EQ(s.state.messages.texts(), QStringList{failure(QStringLiteral("正在录像，不能更换视频设备"))});
    EXPECT_EQ(combo(w, "cboVideoDevices1")->currentIndex(), 1);
    EXPECT_EQ(s.cameras.made[1]->video, 1);
}

// A device not chosen is reported by the focus alone, video before audio; a snapshot
// checks the video device only, on either camera.
TEST(RecordingWindow, ADeviceNotChosenTakesTheFocusAndNothingStarts)
{
    RecordingSession s(EditionKind::Standalone);
    // The hook runs once per camera as the session makes it; camera 2 is left without video
    // devices.
    s.cameras.prepare = [](int index, FakeCamera &camera) {
        if (index == 1)
            camera.videos.clear();
    };
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    // With nothing to choose, camera 2's combo shows the placeholder and the camera holds index
    // -1.
    EXPECT_EQ(combo(w, "cboVideoDevices1")->currentIndex(), -1);
    EXPECT_EQ(combo(w, "cboVideoDevices1")->placeholderText(), QStringLiteral("请选择..."));
    EXPECT_EQ(s.cameras.made[1]->video, -1);

    // Camera 2 lists no camera; camera 1's is unchosen.
    combo(w, "cboVideoDevices")->setCurrentIndex(-1);
    EXPECT_EQ(s.cameras.made[0]->video, -1);
    // Each pair is a button and the combo that must take the focus when it is pressed with no
    // video device chosen. The snapshot button checks the video device too.
    const std::pair<const char *, const char *> checks[] = {
        {"btnViewn1", "cboVideoDevices1"}, {"btnStartn1", "cboVideoDevices1"}, {"btnJTn1", "cboVideoDevices1"},
        {"btnViewn", "cboVideoDevices"},   {"btnStartn", "cboVideoDevices"},   {"btnJTn", "cboVideoDevices"}};
    for (const auto &[name, focused] : checks) {
        SCOPED_TRACE(name);
        // The focus moves away first, so landing on the combo proves the button moved it.
        button(w, "FlatButton7")->setFocus();
        button(w, name)->click();
        EXPECT_EQ(w->focusWidget(), combo(w, focused));
    }
    // The checks started nothing and showed no message.
    EXPECT_EQ(s.cameras.made[0]->current, State::Idle);
    EXPECT_EQ(s.cameras.made[1]->current, State::Idle);
    EXPECT_TRUE(s.state.messages.shown().isEmpty());
    combo(w, "cboVideoDevices")->setCurrentIndex(0);

    // Camera 1: its preview runs, then its microphone is unchosen.
    button(w, "btnViewn")->click();
    combo(w, "cboAudioDevices")->setCurrentIndex(-1);
    // With the audio device unchosen, preview and start both send the focus to the audio combo.
    // Pressing preview therefore does not stop the running preview.
    for (const char *name : {"btnViewn", "btnStartn"}) {
        SCOPED_TRACE(name);
        button(w, "FlatButton7")->setFocus();
        button(w, name)->click();
        EXPECT_EQ(w->focusWidget(), combo(w, "cboAudioDevices"));
    }
    EXPECT_EQ(s.cameras.made[0]->current, State::Previewing);
    // A snapshot needs only the video device, so it still succeeds and writes one file.
    button(w, "btnJTn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("截图成功")});
    EXPECT_EQ(s.files().size(), 1);
}

TEST(RecordingWindow, TwoStartsInOneSecondGiveTwoFiles)
{
    RecordingSession s(EditionKind::Network);
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    // The clock never moves, so both recordings and both snapshots share one stamp. FreeFilePath
    // gives each second file _2.
    for (int i = 0; i < 2; ++i) {
        button(w, "btnStartn")->click();
        button(w, "btnStartn")->click();
    }
    button(w, "btnViewn")->click();
    button(w, "btnJTn")->click();
    button(w, "btnJTn")->click();
    const QString base = QStringLiteral("视频1_关于XX案件的调查询问笔录(张三)第次询问");
    QStringList expected = {base + QStringLiteral("录像20240506093015.asf"), base + QStringLiteral("录像20240506093015_2.asf"),
                            base + QStringLiteral("照片20240506093015.jpg"), base + QStringLiteral("照片20240506093015_2.jpg")};
    expected.sort();
    EXPECT_EQ(s.files(), expected);
    const QList<Row> written = rows(s.db(), QStringLiteral("blxx_lylx"));
    ASSERT_EQ(written.size(), 2);
    // Each row names its own file.
    EXPECT_NE(written[0].lxwj, written[1].lxwj);
}

TEST(RecordingWindow, ANameThatCannotNameAFileStartsNothing)
{
    RecordingSession s(EditionKind::Standalone);
    FakeEditor editor;
    inquiryEditor(editor);
    RecordingWindow *w = s.show(InquiryRecording(), editor);
    button(w, "btnViewn")->click();
    // Changed after the preview started, so the refusal comes at start and at snapshot rather than
    // at creation.
    editor.texts[QStringLiteral("edtXM")] = QStringLiteral("../张三");
    button(w, "btnStartn")->click();
    button(w, "btnJTn")->click();
    // The refusal quotes the person and names the forbidden characters; it is shown once for the
    // start and once for the snapshot.
    const QString refusal = failure(QStringLiteral("姓名“../张三”含有不能用于文件名的字符（/、\\或控制字符），不能录像或截图"));
    EXPECT_EQ(s.state.messages.texts(), QStringList({refusal, refusal}));
    EXPECT_EQ(s.cameras.made[0]->current, State::Previewing);
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("停止预览"), QStringLiteral("开始录像"), QStringLiteral("截图")}));
    EXPECT_TRUE(s.files().isEmpty());
    // The parent folder is checked too, since "../" in the name would have written there.
    EXPECT_TRUE(QDir(s.folder() + QStringLiteral("/..")).entryList({QStringLiteral("*.asf")}).isEmpty());
}

// ----- Closing ---------------------------------------------------------------------------

namespace {

// The five ways a recording window can be closed that the test below covers.
enum class Closing { Frame, WindowSystem, ExitButton, EditorExit, ProgramEnd };

class ClosePaths : public ::testing::TestWithParam<Closing>
{
};

} // namespace

// Every way of closing finishes both recordings and registers them, and puts the buttons
// back; a frame close only hides the window, which the next 录像拍照 shows again.
TEST_P(ClosePaths, FinishEachRecordingAndWriteItsRow)
{
    // Camera 1 records without a preview. Camera 2 previews, records, then has its preview button
    // pressed while recording. After 30 s both recordings are running when the window closes.
    const Closing how = GetParam();
    RecordingSession s(EditionKind::Network);
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    QPointer<RecordingWindow> window = w;
    button(w, "btnStartn")->click();
    button(w, "btnViewn1")->click();
    button(w, "btnStartn1")->click();
    button(w, "btnViewn1")->click(); // "停止预览" while it records
    s.now = s.now.addSecs(30);

    switch (how) {
    case Closing::Frame: {
        // The frame's close button is the last skin control; the click lands at its centre.
        const TSkinControl close = w->SkinControlArray().back();
        QTest::mouseClick(w, Qt::LeftButton, {}, close.rect().center());
        break;
    }
    case Closing::WindowSystem: // Alt+F4, the window manager's close
        w->close();
        break;
    case Closing::ExitButton:
        button(w, "FlatButton8")->click();
        break;
    case Closing::EditorExit:
        CloseRecordingWindow(InquiryRecording(), EditionKind::Network);
        break;
    case Closing::ProgramEnd:
        // The zero timer fires only once exec is running, so the program's event loop ends with
        // the recordings still open.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        break;
    }
    const QList<Row> written = rows(s.db(), QStringLiteral("blxx_lylx"));
    ASSERT_EQ(written.size(), 2);
    for (const Row &row : written)
        EXPECT_EQ(row.jssj, QStringLiteral("2024-05-06 09:30:45"));
    EXPECT_TRUE(s.state.messages.shown().isEmpty());
    // Frame and window-system closes only hide the window; the other paths end it.
    const bool kept = how == Closing::Frame || how == Closing::WindowSystem;
    // A window being ended may still exist until deferred deletes run; if it does, it must already
    // be idle and reset.
    if (window) {
        for (FakeCamera *camera : s.cameras.made)
            EXPECT_EQ(camera->current, State::Idle);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(captions(window, 0), Fresh);
        EXPECT_EQ(captions(window, 1), Fresh);
    }
    EXPECT_TRUE(window || !kept);

    // Shown again: the same window with what it took at creation, or a new one.
    EXPECT_EQ(RecordingWindowOf(InquiryRecording(), EditionKind::Network), kept ? window.data() : nullptr);
    editor.number = QStringLiteral("320100202405060002");
    RecordingWindow *again = s.show(InquiryRecording(), editor);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again == window.data(), kept);
    // A kept window keeps the record number it took at creation and ignores the editor's new
    // number.
    EXPECT_EQ(again->recordNumber(), kept ? QStringLiteral("320100202405060001") : editor.number);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once deferred deletes run, the window is gone exactly when it was not kept.
    EXPECT_EQ(window.isNull(), !kept);
}

namespace {
std::string closingName(const ::testing::TestParamInfo<Closing> &info)
{
    const char *names[] = {"Frame", "WindowSystem", "ExitButton", "EditorExit", "ProgramEnd"};
    return names[int(info.param)];
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Ways, ClosePaths,
                         ::testing::Values(Closing::Frame, Closing::WindowSystem, Closing::ExitButton, Closing::EditorExit,
                                           Closing::ProgramEnd),
                         closingName);

TEST(RecordingWindow, AMinimisedWindowIsRestoredNotDoubled)
{
    RecordingSession s(EditionKind::Standalone);
    FakeEditor editor;
    RecordingWindow *w = s.show(HearingRecording(), editor);
    w->showMinimized();
    // Asking again returns the same window, restored from its minimised state and shown.
    EXPECT_EQ(s.show(HearingRecording(), editor), w);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    // Each kind and edition has a window of its own.
    RecordingWindow *other = ShowRecordingWindow(HearingRecording(), EditionKind::Network, editor.reader());
    EXPECT_NE(other, w);
    // The network window's object name has no _bd suffix, unlike the standalone one.
    EXPECT_EQ(other->objectName(), QStringLiteral("frmLYLX_TZBL"));
}

// ----- Faults ----------------------------------------------------------------------------

// An error stays with its camera: the other camera records on, the window stays open.
TEST(RecordingWindow, CaptureErrorsAndAFailedInsertStayWithTheirCamera)
{
    RecordingSession s(EditionKind::Standalone);
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    FakeCamera &one = *s.cameras.made[0];
    FakeCamera &two = *s.cameras.made[1];
    // Camera 2 records through this whole test to show that camera 1's faults leave it alone.
    button(w, "btnStartn1")->click();
    const QStringList twoRecording = {QStringLiteral("预览"), QStringLiteral("停止录像"), QStringLiteral("截图")};

    // Each fake failure is reported through message 26. Camera 1 ends each time with the idle
    // captions.
    one.failPreview = QStringLiteral("无法打开视频设备“摄像头甲”");
    button(w, "btnViewn")->click();
    one.failStart = QStringLiteral("文件夹所在的磁盘空间不足，不能录像");
    button(w, "btnStartn")->click();
    one.failSnapshot = QStringLiteral("摄像头没有画面，不能截图");
    button(w, "btnJTn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList({failure(QStringLiteral("无法打开视频设备“摄像头甲”")),
                                                     failure(QStringLiteral("文件夹所在的磁盘空间不足，不能录像")),
                                                     failure(QStringLiteral("摄像头没有画面，不能截图"))}));
    EXPECT_EQ(captions(w, 0), Fresh);
    EXPECT_EQ(captions(w, 1), twoRecording);
    EXPECT_TRUE(w->isVisible());
    s.state.messages.clear();

    // A camera that breaks down while it records keeps what it recorded, registered.
    button(w, "btnStartn")->click();
    // A breakdown during recording still writes the row for what was recorded.
    one.breakDown(QStringLiteral("视频设备“摄像头甲”已停止送出画面；录像已结束"));
    EXPECT_EQ(s.state.messages.texts(), QStringList{failure(QStringLiteral("视频设备“摄像头甲”已停止送出画面；录像已结束"))});
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("(截图)")}));
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_lylx")), 1);
    EXPECT_EQ(two.current, State::Recording);
    EXPECT_EQ(captions(w, 1), twoRecording);
    s.state.messages.clear();

    // A failed insert names the file; camera 2's failure stops nothing of camera 1.
    button(w, "btnStartn")->click();
    // Renaming the table makes camera 2's stop fail its insert while camera 1 keeps recording.
    execSql(s.db(), QStringLiteral("ALTER TABLE blxx_lylx RENAME TO blxx_lylx_away"));
    // Taken before the stop, so the message can be matched against camera 2's file path in native
    // separators.
    const QString file = two.file;
    button(w, "btnStartn1")->click();
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().startsWith(failure(QStringLiteral("录像文件%1未能登记：").arg(QDir::toNativeSeparators(file)))));
    EXPECT_EQ(one.current, State::Recording);
    // twoRecording here describes camera 1, which is recording just as camera 2 was.
    EXPECT_EQ(captions(w, 0), twoRecording);
    EXPECT_TRUE(w->isVisible());
    execSql(s.db(), QStringLiteral("ALTER TABLE blxx_lylx_away RENAME TO blxx_lylx"));
    s.state.messages.clear();

    // A stop that failed leaves the camera idle: what it kept is registered.
    one.failStop = QStringLiteral("录像文件未能正常结束，已录下的内容保留在文件中");
    button(w, "btnStartn")->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{failure(QStringLiteral("录像文件未能正常结束，已录下的内容保留在文件中"))});
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("(截图)")}));
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_lylx")), 2);
    s.state.messages.clear();

    // A file that stayed empty is not registered.
    two.emptyRecording = true;
    button(w, "btnStartn1")->click();
    button(w, "btnStartn1")->click();
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().endsWith(QStringLiteral("不存在或没有内容，未登记")));
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_lylx")), 2);
}

// The test sources: a start that fails on a device ends the preview it took over from, and
// the buttons say so; two cameras given a microphone that only one can open get a clear
// refusal on the second, which records nothing and previews on.
TEST(RecordingWindow, AfterAFailedStartTheButtonsSayWhatTheCameraDoes)
{
    // Swaps the fake cameras for real capture pipelines fed by test sources.
    test::UseCaptureHarness();
    RecordingSession s(EditionKind::Standalone);
    s.cameras.useGStreamer();
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), *inquiryEditor(editor));
    ASSERT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    const QStringList previewing = {QStringLiteral("停止预览"), QStringLiteral("开始录像"), QStringLiteral("截图")};
    const QStringList recording = {QStringLiteral("预览"), QStringLiteral("停止录像"), QStringLiteral("截图")};

    // With the microphone that cannot be opened, the preview works but the start fails.
    combo(w, "cboAudioDevices")->setCurrentIndex(test::UnopenableMicrophone);
    button(w, "btnViewn")->click();
    ASSERT_EQ(w->camera(0)->state(), State::Previewing) << s.state.messages.lastText().toStdString();
    EXPECT_EQ(captions(w, 0), previewing);
    button(w, "btnStartn")->click();
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().contains(QStringLiteral("音频设备“坏麦克风”"))) << s.state.messages.lastText().toStdString();
    // The failed start also ended the preview, so the captions show an idle camera and no file
    // exists.
    EXPECT_EQ(w->camera(0)->state(), State::Idle);
    EXPECT_EQ(captions(w, 0), QStringList({QStringLiteral("预览"), QStringLiteral("开始录像"), QStringLiteral("(截图)")}));
    EXPECT_TRUE(s.files().isEmpty()) << s.files().join(u' ').toStdString();
    s.state.messages.clear();

    combo(w, "cboVideoDevices1")->setCurrentIndex(test::Black2);
    combo(w, "cboAudioDevices")->setCurrentIndex(test::ExclusiveMicrophone);
    // Both cameras share the microphone that only one recording can hold at a time.
    combo(w, "cboAudioDevices1")->setCurrentIndex(test::ExclusiveMicrophone);
    button(w, "btnStartn")->click();
    ASSERT_EQ(w->camera(0)->state(), State::Recording) << s.state.messages.lastText().toStdString();
    button(w, "btnViewn1")->click();
    button(w, "btnStartn1")->click();
    // The second camera's start is refused with a clear message. It keeps previewing while camera
    // 1 records its single file.
    EXPECT_EQ(s.state.messages.texts(),
              QStringList{failure(QStringLiteral("音频设备“独占麦克风”同一时间只能用于一路录像，另一个摄像头正在用它录像。"
                                                 "请为这个摄像头选择其他音频设备，或先停止另一路录像"))});
    EXPECT_EQ(w->camera(1)->state(), State::Previewing);
    EXPECT_EQ(captions(w, 1), previewing);
    EXPECT_EQ(captions(w, 0), recording);
    EXPECT_EQ(s.files().size(), 1);
    s.state.messages.clear();

    // Once camera 1's recording ended, camera 2 records with the microphone.
    ASSERT_FALSE(test::NextFrame(*w->camera(0), 12).isNull());
    button(w, "btnStartn")->click();
    s.now = s.now.addSecs(1);
    button(w, "btnStartn1")->click();
    EXPECT_EQ(w->camera(1)->state(), State::Recording) << s.state.messages.lastText().toStdString();
    ASSERT_FALSE(test::NextFrame(*w->camera(1), 12).isNull());
    button(w, "btnStartn1")->click();
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.lastText().toStdString();
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_lylx")), 2);
    EXPECT_EQ(s.files().size(), 2);
}

// Once the editor is gone a start or snapshot says so and does nothing; a stop still
// registers its recording. The next 录像拍照 gets a window of its own.
TEST(RecordingWindow, WithTheEditorGoneStopsStillWork)
{
    RecordingSession s(EditionKind::Network);
    // Held in a unique_ptr so the editor can be destroyed while the window lives.
    auto editor = std::make_unique<FakeEditor>();
    RecordingWindow *w = s.show(StatementRecording(), *inquiryEditor(*editor));
    button(w, "btnStartn")->click();
    button(w, "btnViewn1")->click();
    editor.reset();
    EXPECT_FALSE(w->editorOpen());
    button(w, "btnStartn1")->click();
    button(w, "btnJTn1")->click();
    // With the editor gone, a start and a snapshot each show a message and do nothing. Camera 2
    // keeps previewing.
    EXPECT_EQ(s.state.messages.texts(),
              QStringList({QStringLiteral("笔录已关闭，不能开始录像"), QStringLiteral("笔录已关闭，不能截图")}));
    EXPECT_EQ(s.cameras.made[1]->current, State::Previewing);
    EXPECT_EQ(s.files().size(), 1);
    // Camera 1's stop needs no editor and still writes its row.
    button(w, "btnStartn")->click();
    EXPECT_EQ(rowCount(s.db(), QStringLiteral("blxx_csbl_lylx")), 1);

    QPointer<RecordingWindow> old = w;
    button(w, "btnStartn")->click(); // refused again: nothing runs when it is replaced
    FakeEditor next;
    next.number = QStringLiteral("N2");
    // A new editor gets a new window rather than the one bound to the destroyed editor. The old
    // one is deleted on the next deferred delete.
    RecordingWindow *fresh = s.show(StatementRecording(), next);
    EXPECT_NE(fresh, old.data());
    EXPECT_EQ(fresh->recordNumber(), QStringLiteral("N2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(RecordingWindow, MissingCaptureElementsAndDevicesAreReported)
{
    RecordingSession s(EditionKind::Standalone);
    s.cameras.missing = {{QStringLiteral("asfmux"), QStringLiteral("gstreamer1.0-plugins-bad")}};
    s.cameras.unavailable = QStringLiteral("无法启动GStreamer");
    FakeEditor editor;
    RecordingWindow *w = s.show(SurveyRecording(), editor);
    // Missing capture elements are reported at creation, then the failure to start the capture
    // library, in that order.
    EXPECT_EQ(s.state.messages.texts(),
              QStringList({failure(QStringLiteral("缺少GStreamer组件：asfmux（Debian软件包 gstreamer1.0-plugins-bad）")),
                           failure(QStringLiteral("无法启动GStreamer"))}));
    EXPECT_EQ(combo(w, "cboVideoDevices")->count(), 0);
    button(w, "btnStartn")->click();
    // With no devices listed, a start only moves the focus to the empty combo.
    EXPECT_EQ(w->focusWidget(), combo(w, "cboVideoDevices"));
    w->close();
    // Closing adds no further message.
    EXPECT_EQ(s.state.messages.shown().size(), 2);
}

// ----- Window, layouts, settings, folder --------------------------------------------------

TEST(RecordingWindow, StaysOnTopWithItsOwnTaskbarEntryAndLetsItsEditorGoBelow)
{
    RecordingSession s(EditionKind::Network);
    FakeEditor editor;
    editor.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    RecordingWindow *w = s.show(InquiryRecording(), editor);
    // The editor loses its stay-on-top flag so it can sit below the window. The window itself is a
    // top-level with no parent that stays on top.
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->windowType(), Qt::Window);
    EXPECT_EQ(w->parentWidget(), nullptr);
}

TEST(RecordingWindow, CaptionButtonsGiveTheCompactAndFullLayouts)
{
    RecordingSession s(EditionKind::Network);
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), editor);
    const QRect screen = w->screen()->geometry();
    const auto press = [w](int id) {
        for (const TSkinControl &b : w->SkinControlArray()) {
            if (b.id == id)
                QTest::mouseClick(w, Qt::LeftButton, {}, b.rect().center());
        }
        QApplication::processEvents();
    };
    const auto pane = [w](const char *name) { return w->findChild<QFrame *>(QLatin1String(name)); };

    // The minimise caption button gives the compact layout: 342 x 173 at the screen's top-left
    // plus one pixel. It shows only the two camera panels, and the window is not really minimised.
    press(TSkinControl::Minimize);
    EXPECT_TRUE(w->isCompact());
    EXPECT_EQ(w->geometry(), QRect(screen.topLeft() + QPoint(1, 0), QSize(342, 173)));
    EXPECT_EQ(pane("Panel4")->size(), QSize(168, 140));
    EXPECT_EQ(pane("Panel5")->size(), QSize(168, 140));
    EXPECT_EQ(pane("Panel1")->height(), 144);
    EXPECT_EQ(pane("Panel1")->mapTo(w, QPoint(0, 0)).y(), 27);
    for (const char *hidden : {"Panel2", "Panel3", "Panel6"})
        EXPECT_FALSE(pane(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(pane("Panel5")->isVisible());
    EXPECT_FALSE(w->isMinimized());

    w->move(screen.topLeft() + QPoint(120, 200));
    // The maximise caption button restores the full 854 x 518 layout. It keeps the window's x,
    // moves it to the top edge, and the window is not really maximised.
    press(TSkinControl::Maximize);
    EXPECT_FALSE(w->isCompact());
    EXPECT_EQ(w->geometry(), QRect(screen.topLeft() + QPoint(120, 0), QSize(854, 518)));
    EXPECT_EQ(pane("RzPanel1")->height(), 491);
    EXPECT_EQ(pane("Panel1")->size(), QSize(852, 372));
    EXPECT_EQ(pane("Panel4")->size(), QSize(426, 370));
    EXPECT_EQ(pane("Panel3")->height(), 80);
    for (const char *shown : {"Panel2", "Panel3", "Panel6"})
        EXPECT_TRUE(pane(shown)->isVisible()) << shown;
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(w->isVisible());
}

TEST(RecordingWindow, SettingsAreCamera2sAndViewOpensTheFolder)
{
    RecordingSession s(EditionKind::Standalone);
    // The cameras get different colour controls, so the dialog shows which camera it serves.
    s.cameras.prepare = [](int index, FakeCamera &camera) {
        if (index == 1)
            camera.colours = {{QStringLiteral("BRIGHTNESS"), QStringLiteral("亮度"), -100, 100, 20}};
        else
            camera.colours = {{QStringLiteral("HUE"), QStringLiteral("色调"), -100, 100, 0}};
    };
    FakeEditor editor;
    RecordingWindow *w = s.show(InquiryRecording(), editor);
    button(w, "FlatButton6")->click();
    auto *dialog = w->findChild<DeviceSettingsDialog *>();
    ASSERT_TRUE(dialog);
    // The settings button serves camera 2: its BRIGHTNESS slider appears and camera 1's HUE does
    // not.
    EXPECT_TRUE(dialog->slider(QStringLiteral("BRIGHTNESS")));
    EXPECT_FALSE(dialog->slider(QStringLiteral("HUE")));
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    s.cameras.made[1]->colours.clear();
    button(w, "FlatButton6")->click();
    // A camera with no colour controls gets a message instead of a dialog.
    EXPECT_EQ(s.state.messages.texts(), QStringList{failure(QStringLiteral("该视频设备没有可调整的设置"))});
    EXPECT_FALSE(w->findChild<DeviceSettingsDialog *>());

    test::RecordedDesktop opener;
    // The folder button opens the session folder through the recorded desktop opener.
    button(w, "FlatButton7")->click();
    EXPECT_EQ(opener.opened, QStringList{s.folder()});
    opener.answer = false;
    button(w, "FlatButton7")->click();
    // When the opener refuses, the message names the folder in native separators.
    EXPECT_EQ(s.state.messages.lastText(), failure(QStringLiteral("无法打开文件夹%1").arg(QDir::toNativeSeparators(s.folder()))));
}
