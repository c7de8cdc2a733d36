/*
 * Maintains question templates in one form for both editions: the network edition edits rows of a
 * server TemplateTable, and the standalone edition edits the entries and text files of the user's
 * template folder. The constructor chooses the edition once by filling either m_table or m_folder;
 * server() tests which, and every override branches on it. ListEditForm drives the flow:
 * reloadData fills m_model (and, for the server, m_templates, whose indexes match the model's
 * rows), fillFields copies a row into the fields, and saveRecord and deleteRecord write back.
 */
#include "templates/templatemaintenance.h"

#include "templates/questiontemplate.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"
#include "core/error.h"
#include "services/connections.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/enterfocus.h"
#include "widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilu {
QuestionTemplateMaintenance::QuestionTemplateMaintenance(const Edition &edition, QWidget *parent)
    : ListEditForm(edition.isNetwork() ? Variant::Standard : Variant::Standalone, parent)
{
    if (edition.isNetwork()) {
        setObjectName(QStringLiteral("frmTHMB_GL"));
        setWindowTitle(QStringLiteral("笔录提问模板管理"));
        // The table works for the current user; clearFields later takes the owner of a new
        // template from it.
        m_table.emplace(GetServerConnection(), Session().CurrentUserNo);
        buildServerForm();
    } else {
        setObjectName(QStringLiteral("frmTHMB_GL_bd"));
        setWindowTitle(QStringLiteral("谈话模板管理"));
        m_folder.emplace(QuestionTemplateFolder());
        Panel3->hide(); // the folder is listed whole
        buildFolderForm();
    }
    setDataModel(&m_model);
    // Cancel reruns the search, reloading the list and showing the current row again.
    connect(TbtnCancel, &QToolButton::clicked, this, &QuestionTemplateMaintenance::btnSearchClick);
    // The server list waits for its categories: loadCategories searches only when they were
    // filled, while the folder is listed at once.
    if (server())
        loadCategories();
    else
        btnSearchClick();
}

void QuestionTemplateMaintenance::buildServerForm()
{
    auto *bar = new QHBoxLayout(Panel3);
    bar->setContentsMargins(0, 0, 4, 0);
    searchBar = new AdminSearchBar({QStringLiteral("笔录类别："), QStringLiteral("名称："), 0, QStringLiteral("只显示前："),
                                    QStringLiteral("30"), 30, true},
                                   Panel3);
    searchBar->cmbZDLB1->setObjectName(QStringLiteral("cmbLB1"));
    bar->addWidget(searchBar, 1);
    connect(searchBar, &AdminSearchBar::searchRequested, this, &QuestionTemplateMaintenance::btnSearchClick);

    auto *layout = new QVBoxLayout(editArea);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    number = new QLineEdit(editArea);
    number->setObjectName(QStringLiteral("edtMBBH"));
    name = new QLineEdit(editArea);
    name->setObjectName(QStringLiteral("edtMBMC"));
    owner = new QLineEdit(editArea);
    owner->setObjectName(QStringLiteral("edtYHBH"));
    cmbLB = new QComboBox(editArea);
    cmbLB->setObjectName(QStringLiteral("cmbLB"));
    chkSFYX = new QCheckBox(QStringLiteral("有效"), editArea);
    chkSFYX->setObjectName(QStringLiteral("chkSFYX"));
    chkSFGK = new QCheckBox(QStringLiteral("公开"), editArea);
    chkSFGK->setObjectName(QStringLiteral("chkSFGK"));
    chkMRBJ = new QCheckBox(QStringLiteral("默认使用模板"), editArea);
    chkMRBJ->setObjectName(QStringLiteral("chkMRBJ"));
    chkMRBJ->setToolTip(QStringLiteral("当设置默认使用模板时，在制作笔录时，可以直接在笔录类型中直接选择该模板。"));
    form->addRow(QStringLiteral("编号："), number);
    form->addRow(QStringLiteral("名称："), name);
    form->addRow(QStringLiteral("所属用户："), owner);
    form->addRow(QStringLiteral("所属类别："), cmbLB);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkSFYX);
    flags->addWidget(chkSFGK);
    flags->addWidget(chkMRBJ);
    form->addRow(flags);
    auto *frame = new QGroupBox(QStringLiteral("模板内容"), editArea);
    auto *frameLayout = new QVBoxLayout(frame);
    text = new PlainTextEdit(frame);
    text->setObjectName(QStringLiteral("mMBNR"));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frameLayout->addWidget(text);
    layout->addWidget(frame, 1);
    // The number is made at saving and the owner never changes here.
    DisableEditControl(number);
    DisableEditControl(owner);
    for (QWidget *field : std::initializer_list<QWidget *>{name, text, chkSFYX, chkMRBJ, chkSFGK, cmbLB})
        addEditField(field);
    for (QWidget *field : std::initializer_list<QWidget *>{number, name, owner, cmbLB, chkSFYX, chkSFGK, chkMRBJ})
        MoveFocusOnEnter(field);
    MoveFocusOnEnter(text, true);
    m_model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("类别"),
                                       QStringLiteral("所属用户"), QStringLiteral("有效"), QStringLiteral("默认使用")});
}

void QuestionTemplateMaintenance::buildFolderForm()
{
    auto *layout = new QVBoxLayout(editArea);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    number = new QLineEdit(editArea);
    number->setObjectName(QStringLiteral("edtLBBH"));
    // Numbers are digits and points, however they arrive.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), number));
    name = new QLineEdit(editArea);
    name->setObjectName(QStringLiteral("edtLBMC"));
    form->addRow(QStringLiteral("编号："), number);
    form->addRow(QStringLiteral("名称："), name);
    layout->addWidget(new QLabel(QStringLiteral("注：编号格式为数字.请按照编号规则编号。"), editArea));
    text = new PlainTextEdit(editArea);
    text->setObjectName(QStringLiteral("Memo1"));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(text, 1);
    // Here the number is an edit field, unlike in the server form, because the user gives a folder
    // entry its number; the text is not registered but enabled for good.
    addEditField(number);
    addEditField(name);
    EnableEditControl(text); // the text is always editable
    MoveFocusOnEnter(number);
    MoveFocusOnEnter(name);
    MoveFocusOnEnter(text, true);
    m_model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("模板名称")});
}

void QuestionTemplateMaintenance::loadCategories()
{
    // Both the search bar's box and the form's cmbLB are handed to FillCategoryBoxes, and the
    // first search runs only when it returns true; otherwise the list stays empty.
    if (FillCategoryBoxes(searchBar->cmbZDLB1, cmbLB, [this] { return m_table->categories(); }))
        btnSearchClick();
}

void QuestionTemplateMaintenance::btnSearchClick()
{
    reloadData();
    showCurrentRow();
}

void QuestionTemplateMaintenance::reloadData()
{
    // The folder has no filter and its entries are shown whole, which is why the constructor hides
    // Panel3.
    if (!server()) {
        ShowFolderEntries(m_model, m_folder->entries());
        return;
    }
    // The filter is read from the search bar each time fetch runs, so the category and name
    // currently entered apply.
    const auto fetch = [this] {
        TemplateFilter filter;
        ReadSearchBar(searchBar, filter);
        return m_table->list(filter);
    };
    // One cell per header column, in the order buildServerForm set: number, name, category name,
    // owner, valid, default.
    const auto cells = [](const QuestionTemplate &t) -> QList<QStandardItem *> {
        return {GridCell(t.number), GridCell(t.name), GridCell(t.categoryName, true), GridCell(t.owner, true),
                GridCell(YesNo(t.valid), true), GridCell(YesNo(t.isDefault), true)};
    };
    // With zero rows nothing is current, so number, name and owner are cleared and no longer show
    // a row that is not listed.
    if (ShowServerRows(this, m_model, searchBar, m_templates, fetch, cells) == 0) {
        number->clear();
        name->clear();
        owner->clear();
    }
}

void QuestionTemplateMaintenance::editStateChanged()
{
    // In the server form the number is made when saving, so focus goes to the name even for a new
    // template; the folder form starts a new entry at its number.
    if (EditState == EditEdit || (EditState == EditInsert && server()))
        name->setFocus();
    else if (EditState == EditInsert)
        number->setFocus();
}

bool QuestionTemplateMaintenance::mayEditRecord(const QModelIndex &row)
{
    // Another user's template stays as it is, without a word; the folder is the user's own.
    return !server() || (row.row() < m_templates.size() && m_table->mayChange(m_templates[row.row()].owner));
}

void QuestionTemplateMaintenance::fillFields(const QModelIndex &row)
{
    if (server()) {
        // The same bound applies here: an out-of-range row leaves the fields as they were.
        if (row.row() >= m_templates.size())
            return;
        const QuestionTemplate &t = m_templates[row.row()];
        number->setText(t.number);
        name->setText(t.name);
        owner->setText(t.owner);
        // Stored lines end with CR LF; they are split and rejoined with LF for the editor, and
        // saveServer turns them back.
        text->setPlainText(TemplateTextLines(t.text).join(QLatin1Char('\n')));
        SelectComboByCode(cmbLB, t.category);
        chkSFYX->setChecked(t.valid);
        chkMRBJ->setChecked(t.isDefault);
        chkSFGK->setChecked(t.isPublic);
        return;
    }
    // The folder form takes number and name from the model's first two columns, then reads the
    // text by the name; a missing text shows as empty.
    number->setText(m_model.item(row.row(), 0)->text());
    name->setText(m_model.item(row.row(), 1)->text());
    text->setPlainText(TemplateTextLines(m_folder->readText(name->text()).value_or(QString())).join(QLatin1Char('\n')));
    // The freshly loaded text is marked unmodified, so only the user's own typing marks it
    // modified.
    text->document()->setModified(false);
}

void QuestionTemplateMaintenance::clearFields()
{
    number->clear();
    name->clear();
    text->clear();
    if (!server() || EditState != EditInsert)
        return;
    // A new template keeps the category and the public flag of the row shown before.
    owner->setText(m_table->user());
    chkSFYX->setChecked(true);
    chkMRBJ->setChecked(false);
}

bool QuestionTemplateMaintenance::saveRecord(bool inserting)
{
    return server() ? saveServer(inserting) : saveFolder(inserting);
}

bool QuestionTemplateMaintenance::saveServer(bool inserting)
{
    // An empty name stops the save before any other check.
    if (!RequireText(name, QStringLiteral("名称")))
        return false;
    QuestionTemplate t;
    t.number = number->text().trimmed();
    t.name = name->text().trimmed();
    t.owner = owner->text().trimmed();
    t.category = ComboCodeAt(cmbLB, cmbLB->currentIndex());
    // Splitting and rejoining turns every line end into CR LF and ends the last line too. For
    // example, "a\nb" is stored as "a\r\nb\r\n".
    t.text = TemplateTextOf(TemplateTextLines(text->toPlainText()));
    t.valid = chkSFYX->isChecked();
    t.isPublic = chkSFGK->isChecked();
    t.isDefault = chkMRBJ->isChecked();
    // The name becomes a file name in the template folders of the clients.
    if (QuestionTemplateFolder().filePath(t.name).isEmpty()) {
        ShowMsg(12, QStringLiteral("名称"));
        name->setFocus();
        return false;
    }
    // A template without a category would be listed nowhere.
    if (t.category.isEmpty()) {
        ShowMsg(1, QStringLiteral("所属类别"));
        cmbLB->setFocus();
        return false;
    }
    // For a new row the insert lambda runs, otherwise update, whose boolean result is passed on;
    // mayChange on the form's owner tells SaveOwnedRow whether this user may write the row.
    return SaveOwnedRow(
        inserting, m_table->mayChange(t.owner), QStringLiteral("模板"), [&] { m_table->insert(t); },
        [&] { return m_table->update(t); });
}

bool QuestionTemplateMaintenance::saveFolder(bool inserting)
{
    // Folder saving is left entirely to SaveFolderEntry, given the number, name and text fields.
    return SaveFolderEntry(*m_folder, inserting, number, name, text);
}

bool QuestionTemplateMaintenance::deleteRecord(const QModelIndex &row)
{
    // The key comes from the number field that fillFields set, not from row. mayEditRecord(row)
    // tells DeleteAfterAsking whether deleting is allowed. The folder removal also takes the name,
    // by which readText finds the entry's text.
    const QString key = number->text().trimmed();
    return DeleteAfterAsking(this, key, mayEditRecord(row), [&] {
        if (server())
            m_table->remove(key);
        else
            m_folder->remove(key, name->text().trimmed());
    });
}

} // namespace bilu
