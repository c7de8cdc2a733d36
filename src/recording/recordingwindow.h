#pragma once

#include "recording/editorreader.h"
#include "recording/recordingfiles.h"
#include "recording/recordingkind.h"

#include "widgets/skinwindow.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QPushButton;

namespace bilu {

class ICaptureCamera;
class VideoPane;

// The recording window "同步录音录像" of every record kind and edition (TfrmLYLX,
// TfrmLYLX_bd, TfrmLYLX_CSBL, ...): two cameras side by side, each with its devices, a
// preview with the overlay, an ASF recording and JPEG snapshots; every recording that
// ends becomes a row of the kind's recording table. It reads its editor only through the
// reader the editor handed over.
//
// The captions are the state: a camera's preview button reads "预览" or "停止预览", its
// record button "开始录像" or "停止录像". A capture call that fails leaves the captions as
// they were, except that a preview its failed recording start ended reads "预览" again; a
// recording that ends, however it ends, resets its camera's buttons.
class RecordingWindow : public TSkinFormmin
{
    Q_OBJECT

public:
    RecordingWindow(const RecordingKind &kind, EditionKind edition, EditorReader editor);
    ~RecordingWindow() override;

    const RecordingKind &kind() const { return m_kind; }
    EditionKind edition() const { return m_edition; }
    // The screen name of the kind and edition ("TfrmLYLX_bd"); the object name is its instance's.
    QString screenName() const { return m_kind.screenName(m_edition); }
    bool editorOpen() const { return m_editor.isOpen(); }

    // Taken from the editor when the window was made; every row carries them.
    QString recordNumber() const { return m_recordNumber; }
    QString recordName() const { return m_recordName; }

    // Camera 1 (index 0, VideoGrabber) and camera 2 (index 1, VideoGrabber1).
    ICaptureCamera *camera(int index) const;

    // The buttons' handlers, per camera index.
    void btnViewClick(int index);
    void btnStartClick(int index);
    void btnJTClick(int index);
    void btnSet1Click();   // 设置: camera 2's device settings
    void btinsClick();     // 查看: the videos' folder
    void btncloseClick();  // 退出(&X): ends what runs, closes and is forgotten

    // The caption bar's minimise and maximise buttons: a strip of the two pictures at the
    // top left of the screen, and the whole window at the top of the screen.
    void compactLayout();
    void fullLayout();
    bool isCompact() const { return m_compact; }

    // Ends what runs on both cameras, registering each finished recording, and puts the
    // buttons back as they were when the window was made. Every way of closing runs it.
    void stopAll();

protected:
    bool captionCommand(int command) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Camera;

    void FormCreate();
    void buildForm();
    void fillDeviceCombos(Camera &camera);
    void deviceChosen(Camera &camera, bool video, int index);
    bool checkDevices(Camera &camera, bool audioToo);
    // The path of a new video or snapshot, named from the editor as it stands; none when
    // the editor is gone (which is said). Throws RecordingNameError.
    std::optional<QString> newFilePath(const Camera &camera, CaptureFile file);
    void startRecording(Camera &camera);
    void stopRecording(Camera &camera);
    void recordingEnded(Camera &camera, const QString &file, bool reported);
    void cameraFailed(Camera &camera, const QString &message);
    void report(const QString &text);

    const RecordingKind &m_kind;
    EditionKind m_edition;
    EditorReader m_editor;
    QString m_recordNumber;
    QString m_recordName;
    std::array<std::unique_ptr<Camera>, 2> m_cameras;

    QFrame *m_framePanel = nullptr; // RzPanel1
    QFrame *m_deviceBar = nullptr;  // Panel2
    QFrame *m_videoArea = nullptr;  // Panel1
    QFrame *m_buttonBar = nullptr;  // Panel3
    QFrame *m_separator = nullptr;  // Panel6
    bool m_compact = false;
    bool m_placed = false;
};

// 查看 and the recordings lists' 浏览文件: the user's folder of videos and snapshots
// through the desktop; a refusal is said (message 26).
void OpenRecordingFolder(QWidget *parent);

} // namespace bilu
