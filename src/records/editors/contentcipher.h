#pragma once

#include "platform/db/dialect.h"

#include "tools/toolform.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

class RecordEditorWindow;
struct EditorShared;

// What an editor shows instead of enciphered content.
inline const QString ContentMaskLine = QStringLiteral(
    "********************************内容已加密**********************************************");

// "内容加(解)密": the password of a record's content, typed twice. The caller sets the
// prompt line, shows it modally and reads Password, which stays empty unless both entries,
// trimmed, are given and agree; closing it in any other way is a cancel.
class ContentPasswordDialog : public ToolForm
{
    Q_OBJECT

public:
    explicit ContentPasswordDialog(EditionKind edition, QWidget *parent = nullptr);
    ~ContentPasswordDialog() override;

    void btnQuitClick(); // 确定

    QLabel *Label1 = nullptr; // the prompt line
    QLineEdit *edtPass1 = nullptr;
    QLineEdit *edtPass = nullptr;
    QPushButton *btnLogin = nullptr;
    QString Password;
};

// The password for a prompt through the edition's dialog; empty when the officer cancelled.
QString AskContentPassword(EditionKind edition, const QString &prompt, QWidget *parent);
// Replaces the dialog (tests answer for the officer); an empty function restores it.
void setContentPasswordRunner(std::function<QString(const QString &prompt)> runner);

// 加密 / 解密 of an editor. 加密 enciphers the content under a password with the string
// cipher, shows the mask line and saves the record silently. 解密 shows what a password
// deciphers and saves nothing: the record keeps its cipher text until the officer saves (a
// silent save keeps it too), and 加密 of the deciphered text left unchanged puts the stored
// encipherment back without asking. A password that does not decipher to text changes nothing,
// nor does 解密 of stored content that is no cipher text (damaged), which asks no password.
void EncipherOrDecipherContent(RecordEditorWindow &editor);

// Drops the deciphered content's unsaved state (after it was saved, enciphered again or left).
void ForgetUnsavedDecipher(EditorShared &values);

} // namespace bilu
