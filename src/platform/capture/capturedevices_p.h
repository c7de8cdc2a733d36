#pragma once

#include "platform/capture/capturedevices.h"

#include <QList>

#include <gst/gst.h>

namespace bilu {

struct CaptureDeviceList::Devices
{
    struct Entry
    {
        QString name;
        GstDevice *device = nullptr; // one reference held
        // What names the device among those one capture at a time can open; empty for a
        // device that several captures share (through a sound server).
        QString exclusiveKey;
    };
    QList<Entry> video;
    QList<Entry> audio;

    Devices() = default;
    Devices(const Devices &) = delete;
    Devices &operator=(const Devices &) = delete;
    ~Devices()
    {
        for (const Entry &e : video)
            gst_object_unref(e.device);
        for (const Entry &e : audio)
            gst_object_unref(e.device);
    }
};

} // namespace bilu
