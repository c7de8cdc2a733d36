#pragma once

#include "widgets/skinwindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace bilu::test {

// Closes a window as its user would: a click on the close button its skinned frame draws,
// or the window system's close for a window without one.
inline void closeByFrame(QWidget *window)
{
    if (auto *skinned = qobject_cast<SkinWindow *>(window)) {
        for (const TSkinControl &control : skinned->SkinControlArray()) {
            if (control.id == TSkinControl::Close) {
                QTest::mouseClick(skinned, Qt::LeftButton, {}, control.rect().center());
                return;
            }
        }
    }
    window->close();
}

// While it lives, answers every modal window that opens: hands it to `seen` and closes it
// by its frame. A window still open on the next turn (it refused the close) is rejected
// and listed in `refused`. So a test that triggers something modal never waits for a user.
class ModalCloser
{
public:
    explicit ModalCloser(std::function<void(QWidget *)> seen = {}) : m_seen(std::move(seen))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    ModalCloser(const ModalCloser &) = delete;
    ModalCloser &operator=(const ModalCloser &) = delete;

    // The modal windows answered and those that refused their frame's close, by object name.
    QStringList closed;
    QStringList refused;

private:
    void answer()
    {
        if (m_current && !m_current->isVisible())
            m_current = nullptr; // closed, perhaps to be shown again later
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != m_current) {
            m_current = modal;
            closed << modal->objectName();
            if (m_seen)
                m_seen(modal);
            closeByFrame(modal);
            return;
        }
        refused << modal->objectName();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->hide();
    }

    std::function<void(QWidget *)> m_seen;
    QTimer m_timer;
    QPointer<QWidget> m_current;
};

} // namespace bilu::test
