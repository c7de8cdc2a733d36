/*
 * Supplies the default file-dialog provider. Each of the three requests runs one modal QFileDialog
 * set up from the request, and fileDialogs() returns either the installed provider or this
 * built-in one. The provider pointer is global state read on every call, so a provider set by
 * setFileDialogProvider applies from the next dialog on, and null falls back to the Qt dialogs.
 */
#include "widgets/filedialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace bilu {
namespace {

class QtFileDialogs final : public FileDialogProvider
{
public:
    QString saveFileName(const FileDialogRequest &request) override
    {
        return run(request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    }

    QString openFileName(const FileDialogRequest &request) override
    {
        return run(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    }

    QString existingDirectory(const FileDialogRequest &request) override
    {
        return run(request, QFileDialog::AcceptOpen, QFileDialog::Directory);
    }

private:
    static QString run(const FileDialogRequest &request, QFileDialog::AcceptMode accept,
                       QFileDialog::FileMode mode)
    {
        QFileDialog dialog(request.parent ? request.parent : QApplication::activeWindow(),
                           request.caption, request.folder);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(mode);
        if (mode == QFileDialog::Directory)
            dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.filter.isEmpty())
            dialog.setNameFilter(request.filter);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // A rejected dialog and an accepted one with nothing selected both give empty text, the
        // same answer as a cancel; otherwise the first selected path is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

QtFileDialogs g_qtDialogs;
FileDialogProvider *g_provider = nullptr;

} // namespace

FileDialogProvider &fileDialogs()
{
    return g_provider ? *g_provider : g_qtDialogs;
}

void setFileDialogProvider(FileDialogProvider *provider)
{
    g_provider = provider;
}

} // namespace bilu
