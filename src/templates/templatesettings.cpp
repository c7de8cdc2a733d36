/*
 * Builds the template settings page: one read-only tab per template kind, each filled with text
 * from a Qt resource. In the standalone edition it also adds three buttons, which open the
 * question template maintenance or the user's export or report template folder. The edition is
 * read only once, in the constructor. In the network edition the button pointers stay null and the
 * click slots are never connected.
 */
#include "templates/templatesettings.h"

#include "templates/templatemaintenance.h"

#include "services/session.h"
#include "widgets/desktop.h"
#include "widgets/screenregistry.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bilu {
namespace {

QString pageText(const char *name)
{
    // The path comes from the page key: "questions" reads ":/templates/questions.txt". A resource
    // that can't be opened gives an empty string, so its tab is shown blank.
    QFile file(QStringLiteral(":/templates/%1.txt").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void openUserFolder(const QString &name)
{
    const QString folder = UserFolderPath(name);
    // mkpath creates the folder and any missing parents, and it also succeeds when the folder
    // already exists, so the opener gets an existing path even on first use.
    QDir().mkpath(folder);
    desktopOpener().openFile(folder);
}

} // namespace

TemplateSettingsPage::TemplateSettingsPage(const Edition &edition, QWidget *parent) : QWidget(parent)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("frmMBGL") : QStringLiteral("frmMBGL_bd"));
    setWindowTitle(QStringLiteral("模版设置"));
    // The page deletes itself when closed, so a caller must not keep using a raw pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("点击按钮进入模板文件夹，按照下述规则修改模板文件。"), this));
    top->addStretch();
    if (!edition.isNetwork()) {
        // The pointer is taken by reference so that the member itself, such as FlatButton1, is
        // assigned before the connects below.
        const auto button = [this, top](QPushButton *&b, const char *name, const QString &caption) {
            b = new QPushButton(caption, this);
            b->setObjectName(QLatin1String(name));
            top->addWidget(b);
        };
        button(FlatButton1, "FlatButton1", QStringLiteral("管理提问模版"));
        button(Button1, "Button1", QStringLiteral("浏览导出WORD文件模版"));
        button(btncpbmb, "btncpbmb", QStringLiteral("浏览呈报文件模版"));
        connect(FlatButton1, &QPushButton::clicked, this, &TemplateSettingsPage::FlatButton1Click);
        connect(Button1, &QPushButton::clicked, this, &TemplateSettingsPage::Button1Click);
        connect(btncpbmb, &QPushButton::clicked, this, &TemplateSettingsPage::btncpbmbClick);
    }
    layout->addLayout(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of this list fixes the tab indices 0, 1 and 2 that page(index) relies on.
    for (const auto &[caption, file] : {std::pair{u"提问模板设置", "questions"}, {u"导出WORD文件模板设置", "exports"},
                                        {u"呈报文件模板设置", "reports"}}) {
        auto *text = new QPlainTextEdit(PageControl1);
        text->setReadOnly(true);
        text->setPlainText(pageText(file));
        PageControl1->addTab(text, QString::fromUtf16(caption));
    }
    layout->addWidget(PageControl1, 1);
}

QPlainTextEdit *TemplateSettingsPage::page(int index) const
{
    // An index with no tab gives a null widget, and qobject_cast of null is null, so callers must
    // check the result.
    return qobject_cast<QPlainTextEdit *>(PageControl1->widget(index));
}

void TemplateSettingsPage::FlatButton1Click()
{
    // Always passes the standalone edition, because this button is created only in that edition.
    ExecAndFree(new QuestionTemplateMaintenance(Edition::standalone(), this));
}

void TemplateSettingsPage::Button1Click()
{
    openUserFolder(QStringLiteral("导出模板"));
}

void TemplateSettingsPage::btncpbmbClick()
{
    openUserFolder(QStringLiteral("呈报模板"));
}

} // namespace bilu
