/*
 * Gives the recording windows and the recordings list their buttons. RecordingButton makes each
 * one flat and of a fixed height; the colours come only from RecordingButtonStyle set on the
 * window.
 */
#include "recording/recordinglook.h"

#include <QPushButton>

namespace bilu {

QPushButton *RecordingButton(const QString &objectName, const QString &caption, QWidget *parent, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // Not auto-default, so in a dialog Enter never presses it.
    button->setAutoDefault(false);
    button->setFixedHeight(height);
    return button;
}

QString RecordingButtonStyle()
{
    return QStringLiteral("QPushButton { background: #1f5fb8; color: white; font-weight: bold; border: none;"
                          "  padding: 0 12px; }"
                          "QPushButton:hover { background: #2b74d6; }"
                          "QPushButton:pressed { background: #184c94; }"
                          "QPushButton:disabled { background: #6f8fbf; color: #c8d4e8; }");
}

} // namespace bilu
