#pragma once

#include "widgets/skinwindow.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

namespace bilu {

// The network record editors' save-as-template dialog ("笔录模板保存"): the questions of a
// conversation (its lines holding "问：" or "问:") become a new template of the user in the
// editor's category, valid, private and marked as his default. Made on first use and kept,
// so its name box shows the name typed last.
class SaveAsTemplateDialog : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit SaveAsTemplateDialog(QWidget *parent = nullptr);

    // What 确定 stores: the conversation's lines and the category code.
    void setSource(const QStringList &conversation, const QString &category);
    void btnOKClick();

    QLineEdit *edtMC = nullptr;
    QPushButton *btnLogin = nullptr;    // 确定(&O)
    QPushButton *FlatButton1 = nullptr; // 退出(&Q)

private:
    QStringList m_conversation;
    QString m_category;
};

// Shows the kept dialog modally for an editor's conversation and category.
void ShowTemplateSaveDialog(const QStringList &conversation, const QString &category);
// The kept dialog; null before its first use.
SaveAsTemplateDialog *TemplateSaveDialog();

} // namespace bilu
