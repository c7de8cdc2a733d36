#pragma once

#include "records/editors/kinddescription.h"
#include "records/editors/templatefill.h"

#include <QStringList>
#include <QWidget>

class QListView;
class QPushButton;
class QStringListModel;

namespace bilu {

class ConversationEdit;
class RecordForm;

// The template panel of a record editor (Panel7): the questions of the template in use
// (dbgrid), the common answers (dbgridans) and the buttons "选择模版", "套用当前模版" and
// "保存模版". A double click on a question writes it, filled from the editor's fields, at
// the caret and offers its suggested answers in the answer popup; the whole template can
// replace the conversation; the conversation's questions can be saved as a template. The
// kind's TemplateRules say where templates and answers come from and what is filled.
class TemplatePanel : public QWidget
{
    Q_OBJECT

public:
    TemplatePanel(const KindDescription &kind, EditionKind edition, ConversationEdit *editor, RecordForm *form,
                  QWidget *parent = nullptr);

    // At the editor's creation, in this order.
    void LoadDefaultTemplate();
    void LoadCommonAnswers();

    void btnAskClick();      // 选择模版
    void btnsltClick();      // 套用当前模版: asks first when the conversation holds text
    void FlatButton3Click(); // 保存模版
    // Writes the current question of the grid at the caret.
    void dbgridDblClick();
    // Replaces the conversation by every question of the grid with its first answer.
    void ApplyTemplate();

    // Every line of the template in use, answer lines included.
    const QStringList &templateLines() const { return m_templateLines; }
    QStringList questions() const;
    // The suggestions of the question written last, and its suggested answer (cmbAnswer1).
    const QStringList &suggestions() const { return m_suggestions; }
    const QString &suggestedAnswer() const { return m_suggestedAnswer; }

    QPushButton *FlatButton1 = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QListView *dbgrid = nullptr;
    QListView *dbgridans = nullptr;

private:
    // Takes a template's lines as the template in use; its question lines fill the grid.
    void useTemplate(const QStringList &lines);
    TemplateFiller filler() const;
    QString categoryCode() const;
    void closePopup() const;
    void showPopup() const;

    const KindDescription &m_kind;
    EditionKind m_edition;
    ConversationEdit *m_editor;
    RecordForm *m_form;
    QStringListModel *m_questionModel = nullptr;
    QStringListModel *m_answerModel = nullptr;
    QStringList m_templateLines;
    QStringList m_suggestions;
    QString m_suggestedAnswer;
};

} // namespace bilu
