/*
 * Runs the two-camera recording window that a record editor opens. FormCreate takes both cameras
 * from cameraSource, putting a NoCamera wherever a device could not be made. It then builds each
 * camera's device boxes, video pane and buttons into a Camera record and reads the overlay text,
 * record number and record name from the editor. Each camera's button captions hold its state. A
 * start or snapshot reads the names from the editor again to name its file, and a recording that
 * ends (by stop, failure, exit or close) gets a row in the kind's table when its file has content.
 * Minimizing switches to a compact layout that keeps only the two pictures.
 */
#include "recording/recordingwindow.h"

#include "recording/camerasource.h"
#include "recording/recordingfiles.h"
#include "recording/recordinglook.h"
#include "recording/recordingrows.h"
#include "recording/recordingwindows.h"

#include "core/clock.h"
#include "core/fontnames.h"
#include "core/textutils.h"
#include "services/edition.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/controllook.h"
#include "widgets/desktop.h"
#include "widgets/devicesettingsdialog.h"
#include "widgets/placement.h"
#include "widgets/programend.h"
#include "widgets/videopane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace bilu {

namespace {

// The button captions double as each camera's state: the handlers compare a button's current text
// with these strings.
const QString Choose = QStringLiteral("请选择...");
const QString Preview = QStringLiteral("预览");
const QString StopPreview = QStringLiteral("停止预览");
const QString StartRecording = QStringLiteral("开始录像");
const QString StopRecording = QStringLiteral("停止录像");

// The layouts' sizes.
constexpr int CaptionBand = 26;
// In the full layout two 426-wide panes side by side fill the 852 video area. In the compact one,
// two 168-wide panes (336 in all) sit in a 342×173 window.
constexpr QSize FullWindow(854, 518);
constexpr int FullFramePanelHeight = 491;
constexpr QSize CompactWindow(342, 173);
constexpr QSize FullPane(426, 370);
constexpr QSize CompactPane(168, 140);
constexpr int DeviceBarHeight = 41;
constexpr QSize FullVideoArea(852, 372);
constexpr int CompactVideoAreaHeight = 144;
constexpr int ButtonBarHeight = 80;

// A camera for a window whose devices could not be read: it lists nothing, so every
// button stops at its device check.
class NoCamera final : public ICaptureCamera
{
public:
    // Empty lists leave both combos at -1, and the setters and stopPreview do nothing, so stopAll
    // and closing never throw on this camera.
    QStringList videoDevices() const override { return {}; }
    QStringList audioDevices() const override { return {}; }
    int videoDevice() const override { return -1; }
    void setVideoDevice(int) override {}
    int audioDevice() const override { return -1; }
    void setAudioDevice(int) override {}
    void useNearestVideoSize(QSize) override {}
    QSize frameSize() const override { return {}; }
    QString overlayText() const override { return m_overlay; }
    void setOverlayText(const QString &text) override { m_overlay = text; }
    int overlayFontSize() const override { return m_size; }
    void setOverlayFontSize(int points) override { m_size = points; }
    QPoint overlayPosition() const override { return m_position; }
    void setOverlayPosition(QPoint leftTop) override { m_position = leftTop; }
    bool overlayEnabled() const override { return m_enabled; }
    void setOverlayEnabled(bool enabled) override { m_enabled = enabled; }
    // Always idle, so stopAll never tries to stop anything on it.
    State state() const override { return State::Idle; }
    void startPreview() override { unavailable(); }
    void stopPreview() override {}
    void startRecording(const QString &) override { unavailable(); }
    QString stopRecording() override { unavailable(); }
    QString recordingFileName() const override { return {}; }
    void snapshot(const QString &) override { unavailable(); }
    QList<ColourControl> colourControls() override { unavailable(); }
    void setColourControl(const QString &, int) override {}

private:
    [[noreturn]] static void unavailable() { throw CaptureError(QStringLiteral("没有可用的视频设备")); }

    // FormCreate puts the editor's field and a blank in front of this text.
    QString m_overlay = QStringLiteral(" %sys_time[yyyy/mm/dd hh:nn:ss]%");
    int m_size = 10;
    QPoint m_position;
    bool m_enabled = false;
};

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A JPEG file starts with the start-of-image marker.
bool isJpegFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, or is shorter than two bytes, counts as not written.
    return file.open(QIODevice::ReadOnly) && file.read(2) == QByteArray("\xFF\xD8", 2);
}

} // namespace

// One camera's device, controls and times. index is 0 or 1, and index + 1 is the camera number
// used in file names.
struct RecordingWindow::Camera
{
    int index = 0;
    std::unique_ptr<ICaptureCamera> device;
    QComboBox *video = nullptr;
    QComboBox *audio = nullptr;
    QFrame *panel = nullptr;
    VideoPane *pane = nullptr;
    QPushButton *view = nullptr;
    QPushButton *start = nullptr;
    QPushButton *snap = nullptr;
    // Set when a start succeeds; recordingEnded puts it into the row with endTime.
    QString startTime; // of the current or last recording
    QString endTime;
};

RecordingWindow::RecordingWindow(const RecordingKind &kind, EditionKind edition, EditorReader editor)
    : TSkinFormmin(nullptr), m_kind(kind), m_edition(edition), m_editor(std::move(editor))
{
    // For example "frmLYLX_CSBL_bd" for the statement kind in the standalone edition.
    setObjectName(m_kind.windowName(m_edition));
    setWindowTitle(QStringLiteral("同步录音录像"));
    // Its own taskbar entry, above every other window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // A recording running when the program ends is finished into a complete file, once no
    // window kept the program open.
    CloseAtProgramEnd(this, ClosingTurn::Finishes);
    QFont font;
    // "宋体" first, then the family fontFamilyForName gives for it, as a fallback.
    font.setFamilies({QStringLiteral("宋体"), fontFamilyForName(QStringLiteral("宋体"))});
    font.setPixelSize(12);
    setFont(font);
    // Runs after the font is set, so the controls it makes take that font.
    FormCreate();
}

RecordingWindow::~RecordingWindow()
{
    // Recordings still running are stopped and registered first. Then the devices' signals to this
    // window are cut before its members go away.
    stopAll();
    for (const auto &camera : m_cameras) {
        if (camera && camera->device)
            camera->device->disconnect(this);
    }
}

ICaptureCamera *RecordingWindow::camera(int index) const
{
    // An index outside the two cameras gives null.
    return index >= 0 && index < int(m_cameras.size()) ? m_cameras[index]->device.get() : nullptr;
}

void RecordingWindow::FormCreate()
{
    // The editor stops staying on top; this window has that flag itself.
    SetStayOnTop(m_editor.editor(), false);
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 871, 567);
    ShowCaptionIcon(true);
    AddSystemButtons(true, true, true);

    CameraSource &source = cameraSource();
    // A failed or incomplete self-check is reported, but the window is still built.
    try {
        const QList<MissingCaptureElement> missing = source.selfCheck();
        if (!missing.isEmpty())
            report(MissingCaptureElementsText(missing));
    } catch (const Error &e) {
        report(e.message());
    }
    CameraSource::Cameras made;
    // A failed makeCameras leaves both pointers null, so both cameras fall back to NoCamera below.
    try {
        made = source.makeCameras();
    } catch (const Error &e) {
        report(e.message());
    }
    // Either slot that comes back null also gets a NoCamera, so every later step can use the
    // device without a null check.
    for (int i = 0; i < 2; ++i) {
        auto camera = std::make_unique<Camera>();
        camera->index = i;
        camera->device = std::move(i == 0 ? made.first : made.second);
        if (!camera->device)
            camera->device = std::make_unique<NoCamera>();
        m_cameras[i] = std::move(camera);
    }
    // buildForm needs the devices, because each pane is bound to one and each device's failed
    // signal is connected; the combos are filled after it.
    buildForm();

    for (const auto &camera : m_cameras)
        fillDeviceCombos(*camera);
    // The overlay: the editor's field as typed, a blank, then the running time.
    const QString overlay = m_editor.text(m_kind.overlayField).value_or(QString());
    for (const auto &camera : m_cameras) {
        ICaptureCamera &device = *camera->device;
        try {
            // Selects the combo's current device, which is -1 when none is listed. A throw is
            // reported and the overlay is still set up.
            device.setVideoDevice(camera->video->currentIndex());
        } catch (const Error &e) {
            report(e.message());
        }
        device.setOverlayPosition(QPoint(15, 15));
        device.setOverlayFontSize(m_kind.overlayFontSize);
        // Example: for an inquiry where the interviewee field reads "A", the text becomes "A", a
        // blank, then the camera's own overlay text.
        device.setOverlayText(overlay + QLatin1Char(' ') + device.overlayText());
    }
    // The size nearest 768×576 is asked for once both devices are chosen.
    for (const auto &camera : m_cameras)
        camera->device->useNearestVideoSize(QSize(768, 576));

    // The number and name are read once, here, and every row this window writes carries them. File
    // names, by contrast, read the editor at each start and snapshot.
    m_recordNumber = m_editor.editingNumber().value_or(QString());
    m_recordName = TrimBlanks(m_editor.text(m_kind.recordNameField).value_or(QString()));
}

void RecordingWindow::buildForm()
{
    // The creation size comes from the kind and edition; fullLayout later uses the FullWindow
    // constants instead.
    const RecordingKind::FormSize &size = m_kind.formSize(m_edition);
    resize(size.client);
    setStyleSheet(RecordingButtonStyle());

    m_framePanel = panel(QStringLiteral("RzPanel1"), this);
    m_framePanel->setGeometry(0, CaptionBand, size.client.width() - 1, size.framePanelHeight);

    m_deviceBar = panel(QStringLiteral("Panel2"), m_framePanel);
    auto *devices = new QHBoxLayout(m_deviceBar);
    devices->setContentsMargins(6, 8, 6, 8);
    m_videoArea = panel(QStringLiteral("Panel1"), m_framePanel);
    m_buttonBar = panel(QStringLiteral("Panel3"), m_framePanel);
    auto *buttons = new QVBoxLayout(m_buttonBar);
    buttons->setContentsMargins(4, 6, 4, 6);
    buttons->setSpacing(4);
    auto *firstRow = new QHBoxLayout;
    buttons->addLayout(firstRow);
    m_separator = panel(QStringLiteral("Panel6"), m_buttonBar);
    m_separator->setFixedHeight(3);
    buttons->addWidget(m_separator);
    auto *secondRow = new QHBoxLayout;
    buttons->addLayout(secondRow);

    const QStringList videoLabels = {QStringLiteral("视频设备1"), QStringLiteral("视频设备2")};
    const QStringList audioLabels = {QStringLiteral("音频设备1"), QStringLiteral("音频设备2：")};
    for (const auto &owned : m_cameras) {
        Camera &camera = *owned;
        // Camera 2's control names end in "1" ("cboVideoDevices1", "btnViewn1"), while camera 1's
        // have no suffix.
        const QString suffix = camera.index == 0 ? QString() : QStringLiteral("1");
        // Each combo follows its label in the one device bar, and the four combos share its width.
        const auto combo = [&](const QString &name, const QString &label) {
            devices->addWidget(new QLabel(label, m_deviceBar));
            auto *box = new QComboBox(m_deviceBar);
            box->setObjectName(name + suffix);
            box->setPlaceholderText(Choose);
            box->setMinimumWidth(120);
            box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            devices->addWidget(box, 1);
            return box;
        };
        camera.video = combo(QStringLiteral("cboVideoDevices"), videoLabels[camera.index]);
        camera.audio = combo(QStringLiteral("cboAudioDevices"), audioLabels[camera.index]);

        camera.panel = panel(camera.index == 0 ? QStringLiteral("Panel4") : QStringLiteral("Panel5"), m_videoArea);
        auto *fill = new QVBoxLayout(camera.panel);
        fill->setContentsMargins(0, 0, 0, 0);
        camera.pane = new VideoPane(camera.panel);
        camera.pane->setObjectName(camera.index == 0 ? QStringLiteral("VideoGrabber") : QStringLiteral("VideoGrabber1"));
        camera.pane->setCamera(camera.device.get());
        fill->addWidget(camera.pane);

        camera.view = RecordingButton(QStringLiteral("btnViewn") + suffix, Preview, m_buttonBar, 28);
        camera.start = RecordingButton(QStringLiteral("btnStartn") + suffix, StartRecording, m_buttonBar, 28);
        camera.snap = RecordingButton(QStringLiteral("btnJTn") + suffix, QStringLiteral("截图"), m_buttonBar, 28);
        // The first row holds camera 1's three buttons, then camera 2's.
        for (QPushButton *b : {camera.view, camera.start, camera.snap})
            firstRow->addWidget(b);

        const int i = camera.index;
        // Each handler captures the camera's index and looks the camera up when it is clicked.
        connect(camera.view, &QPushButton::clicked, this, [this, i] { btnViewClick(i); });
        connect(camera.start, &QPushButton::clicked, this, [this, i] { btnStartClick(i); });
        connect(camera.snap, &QPushButton::clicked, this, [this, i] { btnJTClick(i); });
        // A device that reports a failure has its buttons and recording settled by cameraFailed.
        connect(camera.device.get(), &ICaptureCamera::failed, this,
                [this, i](const QString &message) { cameraFailed(*m_cameras[i], message); });
    }
    QPushButton *settings = RecordingButton(QStringLiteral("FlatButton6"), QStringLiteral("设置"), m_buttonBar, 28);
    QPushButton *folder = RecordingButton(QStringLiteral("FlatButton7"), QStringLiteral("查看"), m_buttonBar, 28);
    QPushButton *exit = RecordingButton(QStringLiteral("FlatButton8"), QStringLiteral("退出(&X)"), m_buttonBar, 28);
    for (QPushButton *b : {settings, folder, exit})
        secondRow->addWidget(b);
    connect(settings, &QPushButton::clicked, this, &RecordingWindow::btnSet1Click);
    connect(folder, &QPushButton::clicked, this, &RecordingWindow::btinsClick);
    connect(exit, &QPushButton::clicked, this, &RecordingWindow::btncloseClick);

    // The first placement is the full layout, the same one fullLayout restores.
    m_deviceBar->setGeometry(0, 0, FullVideoArea.width(), DeviceBarHeight);
    m_videoArea->setGeometry(0, DeviceBarHeight, FullVideoArea.width(), FullVideoArea.height());
    m_cameras[0]->panel->setGeometry(QRect(QPoint(0, 0), FullPane));
    m_cameras[1]->panel->setGeometry(QRect(QPoint(FullPane.width(), 0), FullPane));
    m_buttonBar->setGeometry(0, DeviceBarHeight + FullVideoArea.height(), FullVideoArea.width(), ButtonBarHeight);
}

void RecordingWindow::fillDeviceCombos(Camera &camera)
{
    const auto fill = [this, &camera](QComboBox *box, const QStringList &names, int index, bool video) {
        // Blocking signals keeps clear, addItems and setCurrentIndex from calling deviceChosen
        // while the list is refilled.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(names);
        // An index outside the list gives -1, which shows the "请选择..." placeholder.
        box->setCurrentIndex(!names.isEmpty() && index >= 0 && index < names.size() ? index : -1);
        // The lambda keeps a reference to the camera, which lives in m_cameras for as long as the
        // window does.
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, &camera, video](int chosen) { deviceChosen(camera, video, chosen); });
    };
    fill(camera.video, camera.device->videoDevices(), camera.device->videoDevice(), true);
    fill(camera.audio, camera.device->audioDevices(), camera.device->audioDevice(), false);
}

void RecordingWindow::deviceChosen(Camera &camera, bool video, int index)
{
    try {
        if (video)
            camera.device->setVideoDevice(index);
        else
            camera.device->setAudioDevice(index);
    } catch (const Error &e) {
        report(e.message());
        // The box goes back to the device's own choice. Signals are blocked so that going back
        // does not try the device again.
        QComboBox *box = video ? camera.video : camera.audio;
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(video ? camera.device->videoDevice() : camera.device->audioDevice());
    }
}

// A device not chosen is reported by the focus alone.
bool RecordingWindow::checkDevices(Camera &camera, bool audioToo)
{
    for (QComboBox *box : {camera.video, camera.audio}) {
        // The video box is checked first; a snapshot passes audioToo false, so only a video device
        // is needed for it.
        if (box == camera.audio && !audioToo)
            break;
        if (box->currentIndex() < 0) {
            box->setFocus();
            return false;
        }
    }
    return true;
}

void RecordingWindow::btnViewClick(int index)
{
    Camera &camera = *m_cameras.at(index);
    if (!checkDevices(camera, true))
        return;
    try {
        // The caption decides whether this click starts or stops the preview.
        if (camera.view->text() == Preview) {
            camera.device->setOverlayEnabled(true);
            camera.device->startPreview();
            camera.view->setText(StopPreview);
            // A snapshot is offered while the preview runs and withdrawn when it stops.
            camera.snap->setEnabled(true);
        } else {
            camera.device->stopPreview();
            camera.view->setText(Preview);
            camera.snap->setEnabled(false);
        }
    } catch (const Error &e) {
        report(e.message());
    }
}

void RecordingWindow::btnStartClick(int index)
{
    Camera &camera = *m_cameras.at(index);
    if (!checkDevices(camera, true))
        return;
    // The caption decides whether this click starts or stops the recording.
    if (camera.start->text() == StartRecording)
        startRecording(camera);
    else
        stopRecording(camera);
}

namespace {

// The names the file names take, read from the editor now; none when it is gone.
std::optional<RecordingNames> readNames(const EditorReader &editor, const RecordingKind &kind)
{
    // text() is empty only when the editor is gone; an empty name typed in the editor still
    // counts.
    const std::optional<QString> record = editor.text(kind.recordNameField);
    if (!record)
        return std::nullopt;
    RecordingNames names;
    names.record = TrimBlanks(*record);
    if (!kind.personField.isEmpty()) {
        const std::optional<QString> person = editor.text(kind.personField);
        // A kind with a bracketed name needs that field too, or no name is made.
        if (!person)
            return std::nullopt;
        names.person = TrimBlanks(*person);
    }
    return names;
}

} // namespace

std::optional<QString> RecordingWindow::newFilePath(const Camera &camera, CaptureFile file)
{
    const std::optional<RecordingNames> names = readNames(m_editor, m_kind);
    if (!names) {
        // The editor is closed, so there are no names to build a file from.
        ShowMsg(24, file == CaptureFile::Video ? QStringLiteral("笔录已关闭，不能开始录像") : QStringLiteral("笔录已关闭，不能截图"),
                0, this);
        return std::nullopt;
    }
    // The names and the moment are read now. Example: camera index 1 gives "视频2_", and a name
    // already taken in the folder gets "_2". A bad name throws RecordingNameError, which the
    // callers catch as an Error.
    return FreeFilePath(RecordingFolder(), CaptureFileName(m_kind, camera.index + 1, file, *names, currentDateTime()));
}

void RecordingWindow::startRecording(Camera &camera)
{
    try {
        const std::optional<QString> path = newFilePath(camera, CaptureFile::Video);
        if (!path)
            return;
        // The overlay is switched on before recording starts, as it is for a preview.
        camera.device->setOverlayEnabled(true);
        camera.device->startRecording(*path);
    } catch (const Error &e) {
        report(e.message());
        // A start that failed on a device has ended the preview it took over from.
        if (camera.view->text() == StopPreview && camera.device->state() != ICaptureCamera::State::Previewing) {
            camera.view->setText(Preview);
            camera.snap->setEnabled(false);
        }
        return;
    }
    // Once recording has started, the view button offers Preview again, the start button offers
    // stop, and a snapshot stays available.
    camera.view->setText(Preview);
    camera.start->setText(StopRecording);
    camera.snap->setEnabled(true);
    // The start time is taken only after the device has started.
    camera.startTime = RecordingTime(currentDateTime());
}

void RecordingWindow::stopRecording(Camera &camera)
{
    // The file name is read before stopping, so a stop that throws but leaves the camera idle
    // still registers what was recorded.
    QString file = camera.device->recordingFileName();
    bool reported = false;
    try {
        file = camera.device->stopRecording();
    } catch (const Error &e) {
        report(e.message());
        reported = true;
        // A stop that failed may still leave the camera idle, with what it recorded kept.
        if (camera.device->state() == ICaptureCamera::State::Recording)
            return;
    }
    // reported suppresses the "no content" message after a failure that has already been shown.
    recordingEnded(camera, file, reported);
}

// A recording that ended gets its row when its file holds something.
void RecordingWindow::recordingEnded(Camera &camera, const QString &file, bool reported)
{
    // The buttons are reset before the file is checked, so they are right even when no row is
    // written.
    camera.view->setText(Preview);
    camera.start->setText(StartRecording);
    camera.snap->setEnabled(false);
    camera.endTime = RecordingTime(currentDateTime());

    const QFileInfo info(file);
    // No row is written for an empty path, a path that is not a regular file, or a file of zero
    // bytes.
    if (file.isEmpty() || !info.isFile() || info.size() <= 0) {
        if (!reported)
            report(QStringLiteral("录像文件%1不存在或没有内容，未登记").arg(shown(file)));
        return;
    }
    RecordingRow row;
    // The record number and name come from creation; the user is the session's at the moment of
    // stopping.
    row.recordNumber = m_recordNumber;
    row.recordName = m_recordName;
    row.start = camera.startTime;
    row.end = camera.endTime;
    row.file = file;
    row.user = Session().CurrentUserNo;
    try {
        // A failed insert is reported together with the file, and the file itself stays on disk.
        InsertRecordingRow(Edition(m_edition).connection(), m_kind, row);
    } catch (const Error &e) {
        report(QStringLiteral("录像文件%1未能登记：%2").arg(shown(file), e.message()));
    }
}

void RecordingWindow::cameraFailed(Camera &camera, const QString &message)
{
    report(message);
    // A failure during recording ends it as a stop would, and registers the file if it has
    // content, without a second message.
    if (camera.start->text() == StopRecording) {
        recordingEnded(camera, camera.device->recordingFileName(), true);
        return;
    }
    // Otherwise the failure has ended a preview.
    camera.view->setText(Preview);
    camera.snap->setEnabled(false);
}

void RecordingWindow::btnJTClick(int index)
{
    Camera &camera = *m_cameras.at(index);
    if (!checkDevices(camera, false))
        return;
    try {
        const std::optional<QString> path = newFilePath(camera, CaptureFile::Snapshot);
        if (!path)
            return;
        // The written file must begin with the JPEG marker. A missing or bad file is raised as a
        // CaptureError, so it is reported the same way as other errors.
        camera.device->snapshot(*path);
        if (!isJpegFile(*path))
            throw CaptureError(QStringLiteral("截图文件%1没有写成").arg(shown(*path)));
    } catch (const Error &e) {
        report(e.message());
        return;
    }
    // Only a snapshot that checked out is announced.
    ShowMsg(24, QStringLiteral("截图成功"), 0, this);
}

void RecordingWindow::btnSet1Click()
{
    try {
        // Only camera 2's device is offered. The dialog opens without blocking and deletes itself
        // when it is closed.
        auto *dialog = new DeviceSettingsDialog(*m_cameras[1]->device, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    } catch (const Error &e) {
        report(e.message());
    }
}

void RecordingWindow::btinsClick()
{
    OpenRecordingFolder(this);
}

void OpenRecordingFolder(QWidget *parent)
{
    const QString folder = RecordingFolder();
    // A folder that cannot be opened is reported with its native path.
    if (!desktopOpener().openFile(folder))
        ShowMsg(26, QStringLiteral("无法打开文件夹%1").arg(shown(folder)), 0, parent);
}

void RecordingWindow::btncloseClick()
{
    // Stopping here registers any recording before closing; the closeEvent's own stopAll then
    // finds both cameras idle.
    stopAll();
    close();
    ForgetRecordingWindow(this);
}

void RecordingWindow::stopAll()
{
    for (const auto &owned : m_cameras) {
        // Slots that were never filled are skipped.
        if (!owned)
            continue;
        Camera &camera = *owned;
        switch (camera.device->state()) {
        case ICaptureCamera::State::Recording:
            // Registers the recording's row, exactly as the stop button does.
            stopRecording(camera);
            break;
        case ICaptureCamera::State::Previewing:
            try {
                camera.device->stopPreview();
            } catch (const Error &e) {
                // A failed preview stop is reported, and the loop goes on to the other camera.
                report(e.message());
            }
            break;
        case ICaptureCamera::State::Idle:
            break;
        }
        // A window shown again offers what its cameras can do.
        if (camera.device->state() == ICaptureCamera::State::Idle) {
            camera.view->setText(Preview);
            camera.start->setText(StartRecording);
            camera.snap->setEnabled(true);
        }
    }
}

void RecordingWindow::compactLayout()
{
    m_compact = true;
    m_deviceBar->hide();
    m_buttonBar->hide();
    m_separator->hide();
    // With no screen, the window is placed against an empty rectangle at the origin.
    const QRect screenArea = screen() ? screen()->geometry() : QRect();
    // Compact: one pixel in from the screen's top-left corner, 342×173.
    setGeometry(QRect(screenArea.topLeft() + QPoint(1, 0), CompactWindow));
    // The frame panel becomes 342×147, just below the caption band.
    m_framePanel->setGeometry(0, CaptionBand, CompactWindow.width(), CompactWindow.height() - CaptionBand);
    // One pixel below the caption band.
    m_videoArea->setGeometry(1, 1, 2 * CompactPane.width(), CompactVideoAreaHeight);
    m_cameras[0]->panel->setGeometry(QRect(QPoint(0, 0), CompactPane));
    m_cameras[1]->panel->setGeometry(QRect(QPoint(CompactPane.width(), 0), CompactPane));
}

void RecordingWindow::fullLayout()
{
    m_compact = false;
    const QRect screenArea = screen() ? screen()->geometry() : QRect();
    // Keeps the window's x, moves it to the screen's top and gives it 854×518.
    setGeometry(QRect(QPoint(geometry().x(), screenArea.top()), FullWindow));
    m_framePanel->setGeometry(0, CaptionBand, FullWindow.width(), FullFramePanelHeight);
    m_deviceBar->setGeometry(0, 0, FullVideoArea.width(), DeviceBarHeight);
    m_videoArea->setGeometry(0, DeviceBarHeight, FullVideoArea.width(), FullVideoArea.height());
    m_cameras[0]->panel->setGeometry(QRect(QPoint(0, 0), FullPane));
    m_cameras[1]->panel->setGeometry(QRect(QPoint(FullPane.width(), 0), FullPane));
    m_buttonBar->setGeometry(0, DeviceBarHeight + FullVideoArea.height(), FullVideoArea.width(), ButtonBarHeight);
    // The bars are shown again only after everything has been given its full-size geometry.
    m_deviceBar->show();
    m_buttonBar->show();
    m_separator->show();
}

bool RecordingWindow::captionCommand(int command)
{
    switch (command) {
    // Minimize switches to the compact layout instead; the function answers true for minimize,
    // maximize and restore, and false for anything else.
    case TSkinControl::Minimize:
        compactLayout();
        return true;
    case TSkinControl::Maximize:
    case TSkinControl::Restore:
        fullLayout();
        return true;
    default:
        return false;
    }
}

void RecordingWindow::closeEvent(QCloseEvent *event)
{
    // Every close is accepted, once any recording has been stopped and registered.
    stopAll();
    event->accept();
}

void RecordingWindow::showEvent(QShowEvent *event)
{
    // The window is placed only on its first show; later shows keep its position.
    if (!m_placed) {
        // Centred on the window it was opened from.
        m_placed = true;
        // With the editor gone, the active window is used instead.
        PlaceWindow(this, m_editor.editor() ? m_editor.editor() : QApplication::activeWindow());
    }
    TSkinFormmin::showEvent(event);
}

void RecordingWindow::report(const QString &text)
{
    // Every error and notice of the window goes through message 26, with the window as parent.
    ShowMsg(26, text, 0, this);
}

} // namespace bilu
