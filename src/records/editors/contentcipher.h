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

// 加密 / 解密 of an editor: enciphers its content under a password with the string cipher
// and shows the mask line, or deciphers it again; each time the record is saved silently.
// A password that does not decipher to text changes nothing and saves nothing.
void EncipherOrDecipherContent(RecordEditorWindow &editor);

} // namespace bilu
