#pragma once

#include "templates/templatetable.h"

#include "widgets/skinwindow.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace bilu {

class AdminSearchBar;

// The read-only text of one template ("笔录模板内容查看"): TfrmTHMB_NRCK of the picker and
// TfrmTHMB_NRCK_W of the share list are this window. It keeps the text it was made with.
class TemplateTextViewer : public TSkinFormmin
{
    Q_OBJECT

public:
    TemplateTextViewer(const QString &objectName, const QString &text, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
};

// Shows a template's text in the viewer held by `instance`: made when there is none, else
// the open one (with its own text) is brought to the front.
TemplateTextViewer *ShowTemplateText(QPointer<TemplateTextViewer> &instance, const QString &objectName,
                                     const QString &text);

// The template picker of the network edition ("笔录提问模板查询"): the valid templates of
// the server the user may use, his own, the administrator's and the public ones, or those
// shared with him. A double click chooses a row: SelectedMBBH, SelectedMBMC and
// TemplateLines hold it once the picker has closed.
class QuestionTemplatePicker : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit QuestionTemplatePicker(QWidget *parent = nullptr);

    // The share editor offers no choice between own and shared templates.
    void hideScope();

    void btnSearchClick();
    void DBGridDblClick();
    void btnXGClick();
    void btnCancelClick();

    QString SelectedMBBH;
    QString SelectedMBMC;
    QStringList TemplateLines;

    AdminSearchBar *searchBar = nullptr;
    QRadioButton *rd1 = nullptr;
    QRadioButton *rd2 = nullptr;
    QPushButton *btnCancel = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *btnXG = nullptr;
    QPushButton *btnexit = nullptr;

    QStandardItemModel *listModel() { return &m_model; }
    // The viewer 查看 opens (frmTHMB_NRCK), while it is open.
    static TemplateTextViewer *viewer();

private:
    int currentRow() const;

    TemplateTable m_table;
    QList<QuestionTemplate> m_rows;
    QStandardItemModel m_model;
};

// What the picker returns.
struct PickedTemplate
{
    QString number;
    QString name;
    QStringList lines;
};

// Shows the picker modally over owner; nothing when the user left without choosing.
// withScope false hides the choice between own and shared templates.
std::optional<PickedTemplate> PickQuestionTemplate(QWidget *owner, bool withScope = true);

// What PickQuestionTemplate does, replaceable so that tests answer for the user; an empty
// function restores the picker.
using TemplatePickerRunner = std::function<std::optional<PickedTemplate>(QWidget *owner, bool withScope)>;
void setTemplatePickerRunner(TemplatePickerRunner runner);

} // namespace bilu
