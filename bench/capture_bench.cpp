// Two test cameras recording at once at 768 x 576 and 25 frames a second, each shown in
// a pane as the recording window shows them: the CPU time of the whole process and the
// frames that did not reach the files.
//
//   build/bench/capture_bench [seconds]      60 s unless given
//
// Goal: no dropped frame and less than one core in total. A frame counts as dropped when
// the files hold fewer frames than 25 a second of the time recorded; the test sources
// never skip a frame, so a pipeline that cannot keep up shows as frames missing at the end.

#include "platform/capture/capturecamera.h"
#include "platform/capture/capturesystem.h"
#include "widgets/videopane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

using namespace bilu;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    EnableCaptureTestSources(true);
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    CaptureCamera cameras[2] = {CaptureCamera(devices), CaptureCamera(devices)};
    VideoPane panes[2];
    for (int i = 0; i < 2; ++i) {
        cameras[i].setVideoDevice(i);
        cameras[i].setAudioDevice(i);
        cameras[i].setOverlayText(QStringLiteral("张三 ") + cameras[i].overlayText());
        cameras[i].setOverlayEnabled(true);
        panes[i].resize(426, 370);
        panes[i].setCamera(&cameras[i]);
        panes[i].show();
    }
    QTemporaryDir dir;

    // A first short recording loads the encoders, so the figures below are the steady ones.
    cameras[0].startRecording(dir.filePath("warm.asf"));
    cameras[0].stopRecording();

    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    qint64 startMs[2];
    for (int i = 0; i < 2; ++i) {
        cameras[i].startRecording(dir.filePath(QStringLiteral("camera%1.asf").arg(i + 1)));
        startMs[i] = clock.elapsed();
    }
    QTest::qWait(seconds * 1000);
    qint64 recordedMs[2];
    qint64 stopMs[2];
    CaptureStatistics stats[2];
    for (int i = 0; i < 2; ++i) {
        const qint64 stopping = clock.elapsed();
        recordedMs[i] = stopping - startMs[i];
        stats[i] = cameras[i].statistics();
        cameras[i].stopRecording();
        stats[i] = cameras[i].statistics();
        stopMs[i] = clock.elapsed() - stopping;
    }
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;

    std::printf("two cameras, %d s each at 768 x 576, 25 frames a second, recording and shown in panes\n", seconds);
    std::printf("CPU time %.1f s in %.1f s = %.2f cores\n", cpu, wall, cpu / wall);
    int dropped = 0;
    for (int i = 0; i < 2; ++i) {
        const auto expected = qint64(std::floor(recordedMs[i] / 40.0));
        const qint64 missing = std::max<qint64>(0, expected - qint64(stats[i].framesEncoded));
        dropped += int(missing);
        std::printf("camera %d: %llu frames captured, %llu recorded, %llu shown; %lld expected, %lld dropped; "
                    "start %lld ms, stop %lld ms; file %.1f MB\n",
                    i + 1, (unsigned long long)stats[i].framesCaptured, (unsigned long long)stats[i].framesEncoded,
                    (unsigned long long)stats[i].framesShown, (long long)expected, (long long)missing,
                    (long long)(i == 0 ? startMs[0] : startMs[1] - startMs[0]), (long long)stopMs[i],
                    QFileInfo(dir.filePath(QStringLiteral("camera%1.asf").arg(i + 1))).size() / 1e6);
    }
    std::printf("goal: no dropped frame (%d) and under one core (%.2f)\n", dropped, cpu / wall);
    return 0;
}
