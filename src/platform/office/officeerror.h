#pragma once

#include "core/error.h"

namespace bilu::office {

// A document that cannot be read, filled, converted or written. The message says why, in
// the words the caller shows after its own text.
class OfficeError : public Error
{
public:
    using Error::Error;
};

// The operation needs LibreOffice (a .doc template or target) and none is installed.
class OfficeUnavailable : public OfficeError
{
public:
    using OfficeError::OfficeError;
};

} // namespace bilu::office
