#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace bilu {

// The recording window's and the recordings list's buttons: flat, white bold text on blue.
QPushButton *RecordingButton(const QString &objectName, const QString &caption, QWidget *parent, int height);
// The style sheet that gives a window's buttons that look.
QString RecordingButtonStyle();

} // namespace bilu
