#pragma once

// The officer at the keyboard and mouse of the private X server: closes the main window by
// its frame and answers the system's own message boxes.

#include "shell/mainwindow.h"

#include "services/messages.h"

#include "support/window_stacking.h"
#include "support/x11_pointer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace bilu::test {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int X11Wait = 20000;

// Answers each message box once it is the active window, with the next key (Return for
// 确定, Escape for 取消), and notes its text, whether it stood whole on the screen and
// whether the window it asks for stood in front of the main window then. The scripted presenter comes back afterwards.
class KeyboardOfficer
{
public:
    KeyboardOfficer(const QWidget *main, QStringList keys, MessagePresenter *scripted)
        : m_main(main), m_keys(std::move(keys)), m_scripted(scripted)
    {
        setMessagePresenter(nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(50);
    }
    ~KeyboardOfficer() { setMessagePresenter(m_scripted); }
    KeyboardOfficer(const KeyboardOfficer &) = delete;
    KeyboardOfficer &operator=(const KeyboardOfficer &) = delete;

    bool done() const { return m_keys.isEmpty() && !QApplication::activeModalWidget(); }

    QStringList questions;
    QList<bool> wholeOnScreen;
    QList<bool> askerInFront;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answered || m_keys.isEmpty() || QApplication::activeWindow() != box)
            return;
        m_answered = box;
        questions << box->text();
        wholeOnScreen << box->screen()->geometry().contains(box->geometry());
        const QWidget *asker = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        askerInFront << (asker == m_main || (asker && above(asker, m_main)));
        xdotool({QStringLiteral("key"), m_keys.takeFirst()});
    }

    const QWidget *m_main;
    QStringList m_keys;
    MessagePresenter *m_scripted;
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

// The officer switches to the main window, over `other`, and clicks its frame's close button.
inline void closeMainWindow(MainWindow &main, const QWidget *other)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(main.winId())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main && above(&main, other); }, X11Wait));
    for (const TSkinControl &control : main.SkinControlArray()) {
        if (control.id == TSkinControl::Close) {
            const QPoint at = main.mapToGlobal(control.rect().center());
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                     QStringLiteral("1")});
            return;
        }
    }
    FAIL() << "the main window has no close button";
}

} // namespace bilu::test
