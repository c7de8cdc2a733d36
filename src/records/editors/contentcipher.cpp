#include "records/editors/contentcipher.h"

#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordstore.h"

#include "core/librarytext.h"
#include "core/stringcipher.h"
#include "core/textutils.h"
#include "services/messages.h"
#include "services/showmsg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace bilu {

namespace {

const QString EncipherPrompt = QStringLiteral("请输入6位(英文+数字)加密密码。");
const QString DecipherPrompt = QStringLiteral("请输入6位(英文+数字)解密密码。");
const QString DamagedContent = QStringLiteral("该笔录的加密内容已损坏，无法解密！");

// Stored content that cannot be cipher text deciphers under no password: the officer learns
// so, the cipher's own words go to the log, and nothing changes.
void showDamaged(RecordEditorWindow &editor, const CipherFormatError &error)
{
    LogLibraryText(DamagedContent, error.message());
    ShowNotice(DamagedContent, MsgIcon::Stop, &editor);
}

std::function<QString(const QString &)> &passwordRunner()
{
    static std::function<QString(const QString &)> runner;
    return runner;
}

} // namespace

ContentPasswordDialog::ContentPasswordDialog(EditionKind edition, QWidget *parent)
    : ToolForm(QStringLiteral("内容加(解)密"), QSize(399, 320), parent)
{
    setObjectName(edition == EditionKind::Network ? QStringLiteral("frmJMJM") : QStringLiteral("frmJMJM_bd"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setPixmap(QPixmap(QStringLiteral(":/Skin/LockIcon")));
    banner->setAlignment(Qt::AlignCenter);
    grid()->addWidget(banner, 0, 0, 1, 3);
    Label1 = addLabel(QString(), 1, 0, 3);
    Label1->setObjectName(QStringLiteral("Label1"));
    addLabel(QStringLiteral("并牢记该密码，密码丢失数据将不能还原。。"), 2, 0, 3);

    edtPass1 = addEdit(QStringLiteral("edtPass1"), QStringLiteral("密码:"), 3, QLineEdit::Password);
    edtPass = addEdit(QStringLiteral("edtPass"), QStringLiteral("确认密码:"), 4, QLineEdit::Password);
    for (QLineEdit *edit : {edtPass1, edtPass})
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    btnLogin = flatButton(QStringLiteral("btnLogin"), QStringLiteral("确定"));
    btnLogin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid()->addWidget(btnLogin, 3, 2, 2, 1);
    edtPass1->setFocus();
    connect(btnLogin, &QPushButton::clicked, this, &ContentPasswordDialog::btnQuitClick);
}

ContentPasswordDialog::~ContentPasswordDialog()
{
    // The password lives no longer than the dialog.
    edtPass1->clear();
    edtPass->clear();
    Password.fill(u'\0');
    Password.clear();
}

void ContentPasswordDialog::btnQuitClick()
{
    const QString first = TrimBlanks(edtPass1->text());
    const QString second = TrimBlanks(edtPass->text());
    if (first.isEmpty()) {
        ShowMsg(1, QStringLiteral("密码"), 0, this);
        edtPass1->setFocus();
        return;
    }
    if (second.isEmpty()) {
        ShowMsg(1, QStringLiteral("确认密码"), 0, this);
        edtPass->setFocus();
        return;
    }
    if (first != second) {
        ShowNotice(QStringLiteral("两个密码不一样，请重新输入"), MsgIcon::Stop, this);
        edtPass1->setFocus();
        return;
    }
    Password = second;
    accept();
}

QString AskContentPassword(EditionKind edition, const QString &prompt, QWidget *parent)
{
    if (passwordRunner())
        return passwordRunner()(prompt);
    ContentPasswordDialog dialog(edition, parent);
    dialog.Label1->setText(prompt);
    dialog.exec();
    return dialog.Password;
}

void setContentPasswordRunner(std::function<QString(const QString &)> runner)
{
    passwordRunner() = std::move(runner);
}

void EncipherOrDecipherContent(RecordEditorWindow &editor)
{
    editor.CloseAnswerPopup();
    ConversationEdit *content = editor.conversation();
    QString text = content->toPlainText();
    if (text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).isEmpty()) {
        ShowMsg(1, editor.kind().emptyContentWord, 0, &editor);
        return;
    }

    EditorShared &values = editor.shared();
    const bool enciphering = values.ContentEnciphered == 0;
    if (enciphering && values.UnsavedDecipherFlag != 0 && content->toPlainText() == values.DecipheredText) {
        // Deciphered and left as it was: back to the encipherment the record is stored under,
        // its password unchanged. What a mistyped password gave is never enciphered anew.
        content->replaceAll(ContentMaskLine);
        values.ContentEnciphered = values.UnsavedDecipherFlag;
        ForgetUnsavedDecipher(values);
        editor.showCipherState();
        ShowNotice(QStringLiteral("内容未修改，已恢复为原来的加密内容，密码不变。"), MsgIcon::Information, &editor);
        editor.SaveRecord(QStringLiteral("1"));
        return;
    }
    if (enciphering) {
        // Content stored before the editors kept control characters out may hold one; other
        // installations cannot decipher such content.
        const QString shown = content->toPlainText();
        const qsizetype at = FindStrayControl(shown);
        if (at >= 0) {
            const int line = int(QStringView(shown).left(at).count(u'\n')) + 1;
            ShowNotice(QStringLiteral("笔录内容第%1行含有不能加密的控制字符，请重新输入该行后再加密！").arg(line),
                       MsgIcon::Stop, &editor);
            return;
        }
    }
    if (!enciphering) {
        try {
            CheckCipherText(values.CipherText);
        } catch (const CipherFormatError &e) {
            showDamaged(editor, e);
            return;
        }
    }
    QString password = AskContentPassword(editor.edition(), enciphering ? EncipherPrompt : DecipherPrompt, &editor);
    if (password.isEmpty())
        return;

    if (enciphering) {
        // Stored with CR LF line breaks, as every installation enciphers the content.
        values.CipherText = EncipherText(RecordStore::storedText(content->toPlainText()), password);
        password.fill(u'\0');
        content->replaceAll(ContentMaskLine);
        values.ContentEnciphered = 1;
        ForgetUnsavedDecipher(values);
        editor.showCipherState();
        editor.SaveRecord(QStringLiteral("1"));
        return;
    }
    std::optional<QString> plain;
    try {
        plain = DecryptText(values.CipherText, password);
    } catch (const CipherFormatError &e) {
        password.fill(u'\0');
        showDamaged(editor, e);
        return;
    }
    password.fill(u'\0');
    // A wrong password mostly deciphers to bytes that are not text: the content stays
    // enciphered, on screen and in the database.
    if (!plain) {
        ShowNotice(QStringLiteral("密码不正确！"), MsgIcon::Stop, &editor);
        return;
    }
    // A password off by a character can still give readable text, which only the officer can
    // judge: it is shown, and the record keeps its cipher text until the officer saves. The
    // shown text starts a new history, so that no undo puts the mask line back as content.
    content->replaceAll(RecordStore::editorText(*plain));
    content->document()->clearUndoRedoStacks();
    values.UnsavedDecipherFlag = values.ContentEnciphered;
    values.DecipheredText = content->toPlainText();
    values.ContentEnciphered = 0;
    editor.showCipherState();
}

void ForgetUnsavedDecipher(EditorShared &values)
{
    values.UnsavedDecipherFlag = 0;
    values.DecipheredText.clear();
}

} // namespace bilu
