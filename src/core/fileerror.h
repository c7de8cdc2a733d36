#pragma once

#include "core/error.h"

namespace bilu {

// Failures of file input and output, with the texts the callers show.
class FileError : public Error
{
public:
    using Error::Error;
};

// A file that could not be opened for reading.
class FileOpenError : public FileError
{
public:
    FileOpenError(const QString &path, const QString &reason)
        : FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason))
    {
    }
};

// A file that could not be created or replaced.
class FileCreateError : public FileError
{
public:
    FileCreateError(const QString &path, const QString &reason)
        : FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason))
    {
    }
};

// A read that delivered fewer bytes than the format needs ("Stream read error") or a
// write that could not store all its bytes ("Stream write error").
class StreamError : public FileError
{
public:
    using FileError::FileError;
    static StreamError read() { return StreamError(QStringLiteral("Stream read error")); }
    static StreamError write() { return StreamError(QStringLiteral("Stream write error")); }
};

} // namespace bilu
