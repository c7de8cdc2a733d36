/*
 * Builds a dialog with one slider per camera colour control, each sending its value straight to
 * the camera as it moves.
 */
#include "widgets/devicesettingsdialog.h"

#include "platform/capture/icapturecamera.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace bilu {

DeviceSettingsDialog::DeviceSettingsDialog(ICaptureCamera &camera, QWidget *parent) : QDialog(parent)
{
    const QList<ColourControl> controls = camera.colourControls();
    // Throwing before any widget is made leaves no half-built dialog.
    if (controls.isEmpty())
        throw CaptureError(QStringLiteral("该视频设备没有可调整的设置"));

    setWindowTitle(QStringLiteral("视频设备设置"));
    auto *form = new QFormLayout;
    for (const ColourControl &control : controls) {
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(control.minimum, control.maximum);
        slider->setValue(control.value);
        slider->setMinimumWidth(240);
        auto *value = new QLabel(QString::number(control.value));
        value->setMinimumWidth(48);
        auto *row = new QHBoxLayout;
        row->addWidget(slider);
        row->addWidget(value);
        form->addRow(control.label + QStringLiteral("："), row);
        const QString name = control.name;
        // The camera is captured by reference, so it must outlive the dialog and its sliders. The
        // value label is updated before the camera is set.
        connect(slider, &QSlider::valueChanged, this, [&camera, name, value](int v) {
            value->setText(QString::number(v));
            camera.setColourControl(name, v);
        });
        m_sliders.insert(name, slider);
    }
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Installing this layout on the dialog reparents the sliders and labels that were made without
    // a parent.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace bilu
