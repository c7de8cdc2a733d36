/*
 * A side panel of the record editor that shows a question template and a list of common answers
 * and writes them into the ConversationEdit. Templates come from the server default, a default
 * file, a picker in the network edition or a chosen text file in the standalone edition.
 * LoadCommonAnswers fills the answer list from a dictionary or the user's list file. A double
 * click on a question inserts it filled, with its answer label, then shows the suggestion popup or
 * selects a common answer; ApplyTemplate rewrites the whole conversation from the template. Each
 * action builds a new TemplateFiller from the form's current values, and m_templateLines keeps the
 * raw template so answers can be found under each question.
 */
#include "records/editors/templatepanel.h"

#include "records/editors/answerpopup.h"
#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/recordform.h"

#include "templates/questiontemplate.h"
#include "templates/templatepicker.h"
#include "templates/templatesave.h"
#include "templates/templatetable.h"

#include "core/error.h"
#include "core/fileutils.h"
#include "core/textfile.h"
#include "services/dictionaryitems.h"
#include "services/edition.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/filedialogs.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QTextBlock>
#include <QVBoxLayout>

namespace bilu {

namespace {

QPushButton *panelButton(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // Keeps the button from becoming an auto-default button that Enter would press while focus is
    // elsewhere on the form.
    button->setAutoDefault(false);
    return button;
}

// The views are read-only lists; the titles passed in carry trailing blanks, which the tooltip
// trims.
QListView *grid(const char *name, const QString &title, QWidget *parent)
{
    auto *view = new QListView(parent);
    view->setObjectName(QLatin1String(name));
    view->setWordWrap(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setToolTip(title.trimmed());
    return view;
}

// Text written into the conversation: a blank line, or only line breaks, is no text.
bool holdsText(const QString &conversation)
{
    // Only CR and LF are removed, so a conversation holding just a blank or a tab still counts as
    // text and triggers the overwrite question.
    QString text = conversation;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return !text.isEmpty();
}

} // namespace

TemplatePanel::TemplatePanel(const KindDescription &kind, EditionKind edition, ConversationEdit *editor, RecordForm *form,
                             QWidget *parent)
    : QWidget(parent), m_kind(kind), m_edition(edition), m_editor(editor), m_form(form)
{
    setObjectName(QStringLiteral("Panel7"));
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(2, 2, 2, 2);
    auto *buttons = new QHBoxLayout;
    FlatButton1 = panelButton("FlatButton1", QStringLiteral("选择模版"), QStringLiteral("选择其他的提问模板"), this);
    FlatButton2 = panelButton("FlatButton2", QStringLiteral("套用当前模版"), QString(), this);
    FlatButton3 = panelButton("FlatButton3", QStringLiteral("保存模版"), QStringLiteral("将当前谈话问题保存为模板"), this);
    for (QPushButton *b : {FlatButton1, FlatButton2, FlatButton3})
        buttons->addWidget(b);
    content->addLayout(buttons);

    content->addWidget(new QLabel(QStringLiteral("提问模板内容,双击自动加入"), this));
    dbgrid = grid("dbgrid", QStringLiteral("提问模板内容,双击自动加入        "), this);
    // Each model is parented to its view, so it is deleted with the view.
    m_questionModel = new QStringListModel(dbgrid);
    dbgrid->setModel(m_questionModel);
    content->addWidget(dbgrid, 1);
    content->addWidget(new QLabel(QStringLiteral("常见提问回答内容,双击自动加入"), this));
    dbgridans = grid("dbgridans", QStringLiteral("常见提问回答内容,双击自动加入   "), this);
    m_answerModel = new QStringListModel(dbgridans);
    dbgridans->setModel(m_answerModel);
    dbgridans->setFixedHeight(180);
    content->addWidget(dbgridans);

    connect(FlatButton1, &QPushButton::clicked, this, &TemplatePanel::btnAskClick);
    connect(FlatButton2, &QPushButton::clicked, this, &TemplatePanel::btnsltClick);
    connect(FlatButton3, &QPushButton::clicked, this, &TemplatePanel::FlatButton3Click);
    connect(dbgrid, &QListView::doubleClicked, this, &TemplatePanel::dbgridDblClick);
    // The popup is closed first; even a double click on no valid row gives the editor back its
    // focus.
    connect(dbgridans, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        closePopup();
        if (index.isValid())
            m_editor->insertAtCaret(index.data().toString());
        m_editor->setFocus();
    });
}

QStringList TemplatePanel::questions() const
{
    return m_questionModel->stringList();
}

void TemplatePanel::closePopup() const
{
    // The answer popup is shared per edition through EditorRegistry, so closing it here also
    // closes it when another editor of the same edition opened it.
    EditorRegistry::closeAnswerPopup(m_edition);
}

void TemplatePanel::showPopup() const
{
    // The caret's top-left corner is mapped to global coordinates for the popup; when the editor
    // has no screen, a 1366×768 screen is assumed.
    const QPoint caret = m_editor->viewport()->mapToGlobal(m_editor->cursorRect().topLeft());
    const QSize screen = m_editor->screen() ? m_editor->screen()->geometry().size() : QSize(1366, 768);
    OpenAnswerPopup(EditorRegistry::answerPopup(m_edition), m_edition, m_suggestions, caret, screen, m_editor);
}

TemplateFiller TemplatePanel::filler() const
{
    TemplateValues values;
    // The lambdas capture this and read the form only when a placeholder is filled, so the filler
    // must not outlive the panel or its form.
    values.text = [this](const QString &name) { return m_form->text(name); };
    values.date = [this](const QString &name) {
        // A date field that does not exist on the form gives an invalid date, which the filler
        // turns into empty text.
        return m_form->control(name) ? m_form->moment(name).date() : QDate();
    };
    values.unitName = Session().UnitInfo.UnitName;
    values.unitShortName = Session().UnitInfo.UnitShortName;
    return TemplateFiller(m_kind.templates, values);
}

QString TemplatePanel::categoryCode() const
{
    // Without a cmbBLLB combo on the form the code is empty, and that empty code is what the
    // server look-up and the save dialog receive.
    QComboBox *categories = m_form->combo(QStringLiteral("cmbBLLB"));
    return categories ? ComboCodeAt(categories, categories->currentIndex()) : QString();
}

void TemplatePanel::useTemplate(const QStringList &lines)
{
    // The raw lines are kept for answer look-up while the grid shows only the questions; the first
    // question is selected when there is one.
    m_templateLines = lines;
    m_questionModel->setStringList(TemplateQuestions(lines));
    if (m_questionModel->rowCount() > 0)
        dbgrid->setCurrentIndex(m_questionModel->index(0));
}

void TemplatePanel::LoadDefaultTemplate()
{
    // In the server case a failed query keeps the grid, a missing template clears it, and a
    // template with no lines also leaves the grid as it was.
    if (m_kind.templates.defaultTemplate[m_edition] == TemplateRules::Source::ServerDefault) {
        std::optional<QString> text;
        try {
            text = TemplateTable(Edition(m_edition).connection(), Session().CurrentUserNo).defaultText(categoryCode());
        } catch (const Error &) {
            return; // the grid keeps what it shows
        }
        if (!text) {
            m_questionModel->setStringList({});
            return;
        }
        const QStringList lines = TemplateTextLines(*text);
        if (!lines.isEmpty())
            useTemplate(lines);
        return;
    }
    const QString path = DefaultTemplatePath(m_kind.kindName);
    // With no default file the grid is cleared; an unreadable file, like one in use, leaves it
    // unchanged.
    if (path.isEmpty() || !QFile::exists(path)) {
        m_questionModel->setStringList({});
        return;
    }
    // A file in use (or read-only) changes nothing.
    if (IsFileInUse(path))
        return;
    if (const std::optional<QString> text = ReadGbkTextFile(path))
        useTemplate(TemplateTextLines(*text));
}

void TemplatePanel::LoadCommonAnswers()
{
    const ListSource &source = m_kind.templates.commonAnswers[m_edition];
    QStringList answers;
    // From a dictionary, a failed query or an empty result keeps the current list; from the user's
    // list file the list is replaced even when empty.
    if (source.from == ListSource::From::Dictionary) {
        try {
            for (const DictItem &item : UserDictionaryItems(Edition(m_edition).connection(), source.name,
                                                            Session().CurrentUserNo))
                answers << item.text;
        } catch (const Error &) {
            return; // the list stays as it was
        }
        if (answers.isEmpty())
            return;
    } else if (source.from == ListSource::From::UserLists) {
        answers = IniListItems(Edition(m_edition).listFile(), source.name);
    }
    // A source of any other kind reaches this line with no answers and clears the list.
    m_answerModel->setStringList(answers);
}

void TemplatePanel::dbgridDblClick()
{
    closePopup();
    const QModelIndex current = dbgrid->currentIndex();
    // The popup is closed before checking, so a double click on an empty grid still closes an open
    // popup.
    if (m_questionModel->rowCount() == 0 || !current.isValid())
        return;
    const QString question = current.data().toString();
    const TemplateFiller fill = filler();
    // The g_thqzkg user setting is put before both the question and the answer line.
    const QString prefix = Session().UserParams.g_thqzkg;
    // The question starts on a fresh line only when the caret's current line already holds text.
    if (!m_editor->textCursor().block().text().isEmpty())
        m_editor->newLine();
    m_editor->insertAtCaret(prefix + fill.question(question));
    m_editor->newLine();
    // Lines that AsksQuestion rejects get only the prefix, with no answer label.
    m_editor->insertAtCaret(AsksQuestion(question) ? prefix + AnswerLabel : prefix);
    if (fill.answersWithResume(question))
        m_suggestions = {fill.resumeQuestion() + QStringLiteral("。")};
    else
        m_suggestions = fill.suggestions(m_templateLines, question);
    m_editor->setFocus();

    if (!m_suggestions.isEmpty()) {
        // The first suggestion is also remembered, so a later question without suggestions can
        // preselect it among the common answers.
        m_suggestedAnswer = m_suggestions.first();
        showPopup();
        return;
    }
    // No suggestion: the keyword answer (else the one of an earlier question) is made
    // current among the common answers, ready for a double click.
    const QString keyword = KeywordAnswer(question);
    if (!keyword.isEmpty())
        m_suggestedAnswer = keyword;
    if (m_suggestedAnswer.isEmpty() || m_answerModel->rowCount() == 0)
        return;
    const QStringList answers = m_answerModel->stringList();
    // When the remembered answer is not in the list, the last row is selected: with answers [是。,
    // 有。] and "不知道。" remembered, row 1 becomes current.
    const qsizetype row = answers.indexOf(m_suggestedAnswer);
    dbgridans->setCurrentIndex(m_answerModel->index(int(row >= 0 ? row : answers.size() - 1)));
}

void TemplatePanel::ApplyTemplate()
{
    const TemplateFiller fill = filler();
    const QString prefix = Session().UserParams.g_thqzkg;
    QStringList lines;
    // Every template question becomes a line; resume questions and lines that AsksQuestion accepts
    // also get an answer line with the first suggestion, or a bare label when there is none.
    for (const QString &row : questions()) {
        lines << prefix + fill.wholeQuestion(row);
        if (fill.answersWithResume(row)) {
            const QString sentence = fill.resumeQuestion() + QStringLiteral("。");
            // m_suggestions is overwritten on each answered question, so after the loop it holds
            // only those of the last one.
            m_suggestions = {sentence};
            lines << prefix + AnswerLabel + sentence;
        } else if (AsksQuestion(row)) {
            m_suggestions = fill.suggestions(m_templateLines, row);
            lines << prefix + AnswerLabel + (m_suggestions.isEmpty() ? QString() : m_suggestions.first());
        }
    }
    // The conversation, its undo history included, is replaced.
    m_editor->setPlainText(lines.join(QLatin1Char('\n')));
    m_editor->document()->clearUndoRedoStacks();
    // After the rewrite the first question is selected again, ready for a double click.
    if (m_questionModel->rowCount() > 0)
        dbgrid->setCurrentIndex(m_questionModel->index(0));
    m_editor->setFocus();
}

void TemplatePanel::btnAskClick()
{
    closePopup();
    // The network edition picks from its template store; the standalone edition opens a .txt file
    // from the question template folder.
    if (m_edition == EditionKind::Network) {
        const std::optional<PickedTemplate> picked = PickQuestionTemplate(this);
        if (picked && !picked->lines.isEmpty())
            useTemplate(picked->lines);
        return;
    }
    FileDialogRequest request;
    request.parent = this;
    request.caption = QStringLiteral("打开文件");
    request.filter = QStringLiteral("文本文档  (*.txt)");
    request.folder = QuestionTemplateFolder().folder();
    const QString path = fileDialogs().openFileName(request);
    // A cancelled dialog or a file in use leaves the current template; a read error shows message
    // 26 with the error text.
    if (path.isEmpty() || IsFileInUse(path))
        return;
    QString text;
    try {
        text = DecodeGbkText(ReadChosenFile(path));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    useTemplate(TemplateTextLines(text));
}

void TemplatePanel::btnsltClick()
{
    closePopup();
    // The overwrite is confirmed only when the conversation holds text; a conversation of line
    // breaks alone is replaced without asking.
    if (holdsText(m_editor->toPlainText()) &&
        !ConfirmOkCancel(QStringLiteral("真的要套用模板吗？套用后，当前输入的询问内容将会被清除！"), this))
        return;
    ApplyTemplate();
}

void TemplatePanel::FlatButton3Click()
{
    closePopup();
    const QStringList conversation = m_editor->lines();
    if (m_edition == EditionKind::Network) {
        // Here only a wholly empty conversation is refused, so one of bare line breaks is still
        // saved; message 1 names the missing content.
        if (m_editor->toPlainText().isEmpty()) {
            ShowMsg(1, QStringLiteral("当前笔录内容"));
            return;
        }
        // The network edition saves through a dialog with the current category code instead of a
        // file.
        ShowTemplateSaveDialog(conversation, categoryCode());
        return;
    }
    FileDialogRequest request;
    request.parent = this;
    request.caption = QStringLiteral("保存文件");
    request.folder = QuestionTemplateFolder().folder();
    request.defaultSuffix = QStringLiteral("txt");
    request.filter = QStringLiteral("文件(*.txt)");
    const QString path = fileDialogs().saveFileName(request);
    if (path.isEmpty())
        return;
    try {
        // Only the lines AskedLines keeps are written, joined by LF and encoded by GbkTextLines; a
        // write error shows message 26 and skips the success message.
        WriteWholeFile(path, GbkTextLines(AskedLines(conversation).join(QLatin1Char('\n'))));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"));
}

} // namespace bilu
