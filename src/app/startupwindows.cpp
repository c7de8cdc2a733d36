#include "app/startupwindows.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace bilu {

QDialog *ProgramWindows::createLoginWindow()
{
    auto *dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("frmXTDL"));
    dialog->setWindowTitle(QStringLiteral("登录"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("登录窗口尚未完成。"), dialog));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

bool ProgramWindows::runLogin()
{
    QDialog *login = createLoginWindow();
    const bool ok = login->exec() == QDialog::Accepted;
    delete login;
    return ok;
}

QWidget *ProgramWindows::createMainWindow(bool /*network*/)
{
    return nullptr;
}

} // namespace bilu
