#pragma once

#include "recording/camerasource.h"
#include "recording/editorreader.h"
#include "recording/recordingkind.h"
#include "recording/recordingwindow.h"
#include "recording/recordingwindows.h"

#include "app/datasetup.h"
#include "core/clock.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/installation.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace bilu::test {

// A camera that records by writing small files: devices by index, the overlay kept as
// set, and faults to switch on.
class FakeCamera final : public ICaptureCamera
{
public:
    QStringList videos{QStringLiteral("摄像头甲"), QStringLiteral("摄像头乙")};
    QStringList audios{QStringLiteral("麦克风甲"), QStringLiteral("麦克风乙")};
    int video = 0;
    int audio = 0;
    QSize nearest;
    QString overlay = QStringLiteral(" %sys_time[yyyy/mm/dd hh:nn:ss]%");
    int fontSize = 12;
    QPoint position;
    bool overlayOn = false;
    State current = State::Idle;
    QString file;
    QList<ColourControl> colours;

    // Faults: the next call of that kind throws with the text (a failed stop leaves the
    // camera idle, as the real camera does).
    QString failPreview, failStart, failStop, failSnapshot;
    bool emptyRecording = false; // the recording's file stays empty

    QStringList videoDevices() const override { return videos; }
    QStringList audioDevices() const override { return audios; }
    int videoDevice() const override { return video; }
    void setVideoDevice(int index) override
    {
        if (current == State::Recording && index != video)
            throw CaptureError(QStringLiteral("正在录像，不能更换视频设备"));
        video = index;
    }
    int audioDevice() const override { return audio; }
    void setAudioDevice(int index) override { audio = index; }
    void useNearestVideoSize(QSize size) override { nearest = size; }
    QSize frameSize() const override { return video >= 0 ? QSize(768, 576) : QSize(); }
    QString overlayText() const override { return overlay; }
    void setOverlayText(const QString &text) override { overlay = text; }
    int overlayFontSize() const override { return fontSize; }
    void setOverlayFontSize(int points) override { fontSize = points; }
    QPoint overlayPosition() const override { return position; }
    void setOverlayPosition(QPoint leftTop) override { position = leftTop; }
    bool overlayEnabled() const override { return overlayOn; }
    void setOverlayEnabled(bool enabled) override { overlayOn = enabled; }
    State state() const override { return current; }

    void startPreview() override
    {
        fault(failPreview);
        if (current == State::Idle)
            setState(State::Previewing);
    }
    void stopPreview() override
    {
        if (current == State::Previewing)
            setState(State::Idle);
    }
    void startRecording(const QString &path) override
    {
        fault(failStart);
        if (current == State::Recording)
            throw CaptureError(QStringLiteral("摄像头正在录像"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw CaptureError(QStringLiteral("文件%1已存在，不能覆盖").arg(path));
        if (!emptyRecording)
            f.write("ASF recording");
        file = path;
        setState(State::Recording);
    }
    QString stopRecording() override
    {
        if (current != State::Recording)
            throw CaptureError(QStringLiteral("摄像头没有在录像"));
        setState(State::Idle);
        fault(failStop);
        return file;
    }
    QString recordingFileName() const override { return file; }
    void snapshot(const QString &path) override
    {
        fault(failSnapshot);
        if (current == State::Idle)
            throw CaptureError(QStringLiteral("摄像头没有画面，不能截图"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw CaptureError(QStringLiteral("文件%1已存在，不能覆盖").arg(path));
        f.write(QByteArray("\xFF\xD8\xFF\xE0 jpeg", 10));
    }
    QList<ColourControl> colourControls() override
    {
        if (colours.isEmpty())
            throw CaptureError(QStringLiteral("该视频设备没有可调整的设置"));
        return colours;
    }
    void setColourControl(const QString &, int) override {}

    // A running camera stops on an error, as a camera whose device went away.
    void breakDown(const QString &message)
    {
        setState(State::Idle);
        emit failed(message);
    }

private:
    static void fault(QString &text)
    {
        if (!text.isEmpty())
            throw CaptureError(std::exchange(text, QString()));
    }
    void setState(State state)
    {
        current = state;
        emit stateChanged(state);
    }
};

// Hands out fake cameras and keeps a pointer to each pair it made.
class FakeCameras final : public CameraSource
{
public:
    FakeCameras() { setCameraSource(this); }
    ~FakeCameras() override { setCameraSource(nullptr); }
    // Windows made from now on take GStreamer's cameras.
    void useGStreamer() { setCameraSource(nullptr); }

    QList<MissingCaptureElement> missing;
    QString unavailable; // makeCameras throws with this text
    std::function<void(int index, FakeCamera &)> prepare; // before the window sees them

    QList<MissingCaptureElement> selfCheck() override { return missing; }
    Cameras makeCameras() override
    {
        if (!unavailable.isEmpty())
            throw CaptureError(unavailable);
        auto first = std::make_unique<FakeCamera>();
        auto second = std::make_unique<FakeCamera>();
        made = {first.get(), second.get()};
        if (prepare) {
            prepare(0, *first);
            prepare(1, *second);
        }
        return {std::move(first), std::move(second)};
    }

    std::array<FakeCamera *, 2> made{};
};

// An open editor as the recording window sees it: texts by control name and the number
// of the record it writes, with every read noted.
class FakeEditor : public QWidget
{
public:
    QHash<QString, QString> texts;
    QString number = QStringLiteral("320100202405060001");
    mutable QStringList reads;

    EditorReader reader()
    {
        return EditorReader(
            this,
            [this](const QString &name) {
                reads << name;
                return texts.value(name);
            },
            [this] { return number; });
    }
};

// An officer of either edition with both databases at hand (the server database of the
// suite's MariaDB and the local SQLite file), a clock the test sets, scripted message
// boxes and fake cameras. Recording windows left open are closed afterwards.
class RecordingSession
{
public:
    static QDateTime start() { return QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15)); }

    // The standalone edition has a server database only when asked (to see that nothing
    // reaches it).
    enum class Server { IfNetwork, Always };

    explicit RecordingSession(EditionKind edition, Server server = Server::IfNetwork) : m_edition(edition)
    {
        setClock([this] { return now; });
        QString error;
        const bool prepared = PrepareDataRoot(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        SessionState &s = Session();
        s.CurrentUserNo = QStringLiteral("0107");
        s.UserFolder = QStringLiteral("local");
        s.CurrentDeptNo = edition == EditionKind::Network ? QStringLiteral("3201") : StandaloneDepartmentNo();
        s.UnitInfo.AskAddress = QStringLiteral("XX市应急管理局询问室");
        s.UnitInfo.AdminNo = QStringLiteral("320100");
        ApplyDefaults(s.UserParams);
        s.LoginType = edition == EditionKind::Network ? QStringLiteral("1") : QStringLiteral("0");
        if (edition == EditionKind::Network || server == Server::Always) {
            m_server.emplace();
            UseServer(*m_server);
            schema::ensure(m_server->connection(), EditionKind::Network);
        }
    }

    ~RecordingSession()
    {
        CloseRecordingWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseConnections();
        setClock({});
    }

    EditionKind edition() const { return m_edition; }
    QSqlDatabase db() const { return Edition(m_edition).connection(); }
    // The other edition's database, which a window must never touch.
    QSqlDatabase otherDb() const
    {
        return m_edition == EditionKind::Network ? GetLocalConnection() : m_server->connection();
    }
    QString folder() const { return RecordingFolder(); }
    // The folder's files, sorted by their text.
    QStringList files() const
    {
        QStringList names = QDir(folder()).entryList(QDir::Files);
        names.sort();
        return names;
    }

    RecordingWindow *show(const RecordingKind &kind, FakeEditor &editor)
    {
        RecordingWindow *w = ShowRecordingWindow(kind, m_edition, editor.reader());
        QApplication::processEvents();
        return w;
    }

    QDateTime now = start();
    CleanState state;
    FakeCameras cameras;

private:
    static QString RecordingFolder() { return UserFolderPath(QStringLiteral("视频照片")); }

    EditionKind m_edition;
    std::optional<TestDatabase> m_server;
};

inline QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

inline QString editionName(EditionKind edition)
{
    return edition == EditionKind::Network ? QStringLiteral("Network") : QStringLiteral("Standalone");
}

} // namespace bilu::test
