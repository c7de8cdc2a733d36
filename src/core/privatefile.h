#pragma once

#include <QFile>
#include <QString>

namespace bilu {

// Writes a file as a whole. The bytes go to a temporary file that only the owner can
// read (mode 0600), made in the target's folder; commit() renames it over the target.
// Until then the target is untouched, and a writer destroyed without commit() removes
// its temporary file, so a failure leaves the old file or none.
class PrivateSaveFile
{
public:
    // Raises FileCreateError (naming the target) when the temporary file cannot be made.
    explicit PrivateSaveFile(QString target);
    ~PrivateSaveFile();
    PrivateSaveFile(const PrivateSaveFile &) = delete;
    PrivateSaveFile &operator=(const PrivateSaveFile &) = delete;

    // The temporary file, open for writing without buffering.
    QFile &file() { return m_file; }
    const QString &target() const { return m_target; }

    // Closes the file and renames it over the target. Raises StreamError::write() when
    // the bytes could not be stored and FileCreateError when the rename fails.
    void commit();

private:
    QString m_target;
    QString m_tempPath;
    QFile m_file;
    int m_fd = -1;
    bool m_committed = false;
};

// Copies a file as a whole into a file readable by its owner only (PrivateSaveFile), so a
// failure leaves the target as it was. Raises FileOpenError for an unreadable source and
// the errors of PrivateSaveFile.
void CopyFilePrivately(const QString &source, const QString &target);

// From now on the process creates every file and folder private to its owner (umask
// 077: files 0600, folders 0700), whoever writes them: the INI class, SQLite, exports.
void UsePrivateFileModes();

// Takes the group's and others' permissions from the folder and everything under it that
// the running user owns (others' files are left alone); symbolic links are not followed.
// Returns how many files and folders were changed.
int MakeTreePrivate(const QString &folder);

} // namespace bilu
