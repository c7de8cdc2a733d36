#pragma once

#include <QString>

class QWidget;

namespace bilu {

// Every file and folder dialog of the system goes through the provider below, so that
// tests can choose the file instead of a user.
struct FileDialogRequest
{
    QString caption;
    QString folder;        // where the dialog opens
    QString fileName;      // proposed name, may be empty
    QString filter;        // e.g. "*.xlsx"
    QString defaultSuffix; // added by the dialog to a name typed without one
    QWidget *parent = nullptr; // null: the active window
};

class FileDialogProvider
{
public:
    virtual ~FileDialogProvider() = default;
    // Each returns the chosen path, or empty text when the user cancelled.
    virtual QString saveFileName(const FileDialogRequest &request) = 0;
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString existingDirectory(const FileDialogRequest &request) = 0;
};

// The provider in use: Qt's file dialogs unless one was installed.
FileDialogProvider &fileDialogs();
// Installs a provider (not owned); null restores the default.
void setFileDialogProvider(FileDialogProvider *provider);

} // namespace bilu
