/*
 * Builds and runs one kept modal dialog that stores a conversation's question lines as a new
 * question template. ShowTemplateSaveDialog creates the dialog on first use, hands it the lines
 * and category through setSource, then runs it with exec. 确定 calls btnOKClick, which checks the
 * name and the category before inserting through TemplateTable::saveQuestions on the server
 * connection as the session user. The dialog object is reused and nothing clears its name box, so
 * the previous name shows again. setSource must come before exec so that the current conversation
 * is the one saved.
 */
#include "templates/templatesave.h"

#include "templates/questiontemplate.h"
#include "templates/templatetable.h"

#include "core/error.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/enterfocus.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The static QPointer outlives each exec and becomes null if the dialog is destroyed, so the next
// call builds a new dialog instead of using a dangling pointer.
QPointer<SaveAsTemplateDialog> &keptDialog()
{
    static QPointer<SaveAsTemplateDialog> dialog;
    return dialog;
}

} // namespace

SaveAsTemplateDialog::SaveAsTemplateDialog(QWidget *parent) : TSkinFormmin(parent)
{
    setObjectName(QStringLiteral("frmBLXX_MBBC"));
    setWindowTitle(QStringLiteral("笔录模板保存"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    resize(380, 150);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtMC = new QLineEdit(this);
    edtMC->setObjectName(QStringLiteral("edtMC"));
    form->addRow(QStringLiteral("笔录模板名称："), edtMC);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    btnLogin = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    FlatButton1 = new QPushButton(QStringLiteral("退出(&Q)"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(FlatButton1);
    layout->addLayout(buttons);
    // Neither button is an auto-default, so pressing Enter in the name box does not press 确定 the
    // way a QDialog default button would.
    btnLogin->setAutoDefault(false);
    FlatButton1->setAutoDefault(false);
    MoveFocusOnEnter(edtMC);

    connect(btnLogin, &QPushButton::clicked, this, &SaveAsTemplateDialog::btnOKClick);
    connect(FlatButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void SaveAsTemplateDialog::setSource(const QStringList &conversation, const QString &category)
{
    m_conversation = conversation;
    m_category = category;
}

void SaveAsTemplateDialog::btnOKClick()
{
    // Trimmed first, so a name made only of spaces counts as empty.
    const QString name = edtMC->text().trimmed();
    if (name.isEmpty()) {
        ShowMsg(1, QStringLiteral("模板名称"));
        edtMC->setFocus();
        return;
    }
    // The name becomes a file name in the template folders of the clients.
    if (QuestionTemplateFolder().filePath(name).isEmpty()) {
        // The dialog stays open with focus back in the name box, so the user can correct the name.
        ShowMsg(12, QStringLiteral("模板名称"));
        edtMC->setFocus();
        return;
    }
    // The category is not editable here; it only comes from setSource, so focus is not moved.
    if (m_category.isEmpty()) {
        ShowMsg(1, QStringLiteral("笔录类别"));
        return;
    }
    try {
        // saveQuestions stores the asked lines as a valid, non-public default template of the
        // session user, without the catalogue stamp.
        TemplateTable(GetServerConnection(), Session().CurrentUserNo)
            .saveQuestions(m_category, name, AskedLines(m_conversation));
    } catch (const Error &e) {
        // On an Error the dialog stays open; accept is reached only after a successful insert.
        ShowMsg(26, e.message());
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"));
    accept();
}

void ShowTemplateSaveDialog(const QStringList &conversation, const QString &category)
{
    // A reference, so assigning a new dialog updates the kept pointer itself.
    QPointer<SaveAsTemplateDialog> &dialog = keptDialog();
    if (!dialog)
        dialog = new SaveAsTemplateDialog;
    dialog->setSource(conversation, category);
    dialog->exec();
}

SaveAsTemplateDialog *TemplateSaveDialog()
{
    // Null before the first ShowTemplateSaveDialog call, or after the dialog has been destroyed.
    return keptDialog();
}

} // namespace bilu
