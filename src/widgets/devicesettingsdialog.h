#pragma once

#include <QDialog>
#include <QMap>

class QSlider;

namespace bilu {

class ICaptureCamera;

// The video device's settings: a slider for each colour-balance control of the camera's
// source, applied as it moves.
class DeviceSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Throws CaptureError when the source has no adjustable settings or cannot be opened.
    explicit DeviceSettingsDialog(ICaptureCamera &camera, QWidget *parent = nullptr);

    // The slider of a control by its source's name, or nullptr.
    QSlider *slider(const QString &name) const { return m_sliders.value(name); }

private:
    QMap<QString, QSlider *> m_sliders;
};

} // namespace bilu
