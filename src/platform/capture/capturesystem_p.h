#pragma once

#include "platform/capture/icapturecamera.h"

#include <QString>

#include <gst/gst.h>

#include <initializer_list>

namespace bilu {

// Makes an element of the factory; a factory this machine lacks raises CaptureError
// naming the element and its Debian package.
GstElement *MakeCaptureElement(const char *factory, const char *name = nullptr);

// The error naming a missing element and its Debian package.
CaptureError MissingCaptureElementError(const char *factory);

// The first of the factories this machine has, or nullptr.
const char *AvailableCaptureFactory(std::initializer_list<const char *> factories);

// The text of a GError, freed.
QString TakeGstError(GError *error);

// A boolean device property of the test devices: set, the device can be opened by one
// capture at a time.
inline constexpr const char *ExclusiveDeviceProperty = "bilu.exclusive";

} // namespace bilu
