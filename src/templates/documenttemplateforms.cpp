/*
 * Drives a list-and-edit screen for document templates kept either in a server table or in a local
 * folder with an index. The constructor picks the store, creates either a DocumentTemplateTable or
 * the report template folder, builds the matching edit area and loads the list; every later method
 * branches on server(). On the server side, the row-based methods index m_templates by grid row.
 * On the folder side, the grid model itself holds the number and the file name. A document picked
 * during an add or change waits in m_chosenFile and is read or copied only when the record is
 * saved.
 */
#include "templates/documenttemplateforms.h"

#include "templates/questiontemplate.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"
#include "core/error.h"
#include "core/safenames.h"
#include "core/textfile.h"
#include "services/connections.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/controllook.h"
#include "widgets/desktop.h"
#include "widgets/enterfocus.h"
#include "widgets/filedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

DocumentTemplateForm::DocumentTemplateForm(Store store, QWidget *parent)
    : ListEditForm(store == Store::FolderReport ? Variant::Standalone : Variant::Standard, parent), m_store(store)
{
    // Exactly one of m_table and m_folder is engaged, chosen by the store; the methods guarded by
    // server() rely on that.
    switch (store) {
    case Store::ServerExport:
        setObjectName(QStringLiteral("frmDCMB_GL"));
        setWindowTitle(QStringLiteral("导出模板管理"));
        m_table.emplace(DocumentTemplateTable::Kind::Export, GetServerConnection(), Session().CurrentUserNo);
        break;
    case Store::ServerReport:
        setObjectName(QStringLiteral("frmCQMB_GL"));
        setWindowTitle(QStringLiteral("呈报模板管理"));
        m_table.emplace(DocumentTemplateTable::Kind::Report, GetServerConnection(), Session().CurrentUserNo);
        break;
    case Store::FolderReport:
        setObjectName(QStringLiteral("frmCQMB_GL_bd"));
        setWindowTitle(QStringLiteral("呈请文书模板管理"));
        m_folder.emplace(ReportTemplateFolder());
        break;
    }
    if (server()) {
        buildServerForm();
    } else {
        // The folder store has no search, so the search band is hidden.
        Panel3->hide();
        buildFolderForm();
    }
    setDataModel(&m_model);
    // Cancelling an edit reloads the list, which also refills the fields from the current row.
    connect(TbtnCancel, &QToolButton::clicked, this, &DocumentTemplateForm::btnSearchClick);
    btnSearchClick();
}

void DocumentTemplateForm::buildServerForm()
{
    auto *bar = new QHBoxLayout(Panel3);
    bar->setContentsMargins(0, 0, 4, 0);
    searchBar = new AdminSearchBar({QString(), QStringLiteral("名称："), 0, QStringLiteral("只显示前："), QStringLiteral("30"), 30, true},
                                   Panel3);
    bar->addWidget(searchBar, 1);
    connect(searchBar, &AdminSearchBar::searchRequested, this, &DocumentTemplateForm::btnSearchClick);

    auto *form = new QFormLayout(editArea);
    number = new QLineEdit(editArea);
    number->setObjectName(QStringLiteral("edtMBBH"));
    name = new QLineEdit(editArea);
    name->setObjectName(QStringLiteral("edtMBMC"));
    fileName = new QLineEdit(editArea);
    fileName->setObjectName(QStringLiteral("edtWJMC"));
    btnXZ = new QPushButton(QStringLiteral("查看"), editArea);
    btnXZ->setObjectName(QStringLiteral("btnXZ"));
    btnXZ->setAutoDefault(false);
    chkSFYX = new QCheckBox(editArea);
    chkSFYX->setObjectName(QStringLiteral("chkSFYX"));
    chkSFGK = new QCheckBox(editArea);
    chkSFGK->setObjectName(QStringLiteral("chkSFGK"));
    // Hidden field carrying the row's owner; it is read back at saving to decide whether the user
    // may change the row.
    owner = new QLineEdit(editArea);
    owner->setObjectName(QStringLiteral("edtYHBH"));
    owner->hide();
    auto *file = new QHBoxLayout;
    file->addWidget(fileName, 1);
    file->addWidget(btnXZ);
    form->addRow(QStringLiteral("编号："), number);
    form->addRow(QStringLiteral("名称："), name);
    form->addRow(QStringLiteral("模板文件："), file);
    form->addRow(QStringLiteral("是否有效："), chkSFYX);
    form->addRow(QStringLiteral("是否公开："), chkSFGK);
    // The number is made at saving; the file is set by the file button only.
    DisableEditControl(number);
    DisableEditControl(fileName);
    // Only these three are registered through addEditField; number, file name and the hidden owner
    // are filled by code.
    for (QWidget *field : std::initializer_list<QWidget *>{name, chkSFYX, chkSFGK})
        addEditField(field);
    for (QWidget *field : std::initializer_list<QWidget *>{number, name, fileName, chkSFYX, chkSFGK})
        MoveFocusOnEnter(field);
    connect(btnXZ, &QPushButton::clicked, this, &DocumentTemplateForm::btnXZClick);
    m_model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("文件名称"),
                                       QStringLiteral("所属用户"), QStringLiteral("有效"), QStringLiteral("是否公开")});
}

void DocumentTemplateForm::buildFolderForm()
{
    auto *layout = new QVBoxLayout(editArea);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    number = new QLineEdit(editArea);
    number->setObjectName(QStringLiteral("edtLBBH"));
    // Numbers accept only digits and dots, so an entry such as 3.2.1 can be typed but letters
    // cannot.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), number));
    fileName = new QLineEdit(editArea);
    fileName->setObjectName(QStringLiteral("edtLBMC"));
    FlatButton1 = new QPushButton(QStringLiteral("选择文件(&S)"), editArea);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    FlatButton2 = new QPushButton(QStringLiteral("浏览所有呈报文件模版"), editArea);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
    for (QPushButton *b : {FlatButton1, FlatButton2})
        b->setAutoDefault(false);
    auto *file = new QHBoxLayout;
    file->addWidget(fileName, 1);
    file->addWidget(FlatButton1);
    form->addRow(QStringLiteral("编号："), number);
    form->addRow(QStringLiteral("模板文件："), file);
    auto *note = new QLabel(QStringLiteral("注：编号格式为数字.请按照编号规则编号，添加文件时请点击“选择”按钮选择你要添加的文件。"), editArea);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *rules = new QLabel(QStringLiteral("如需要实现自动将人员信息填入文件，请参看'模板管理'菜单内设置规则。"), editArea);
    rules->setWordWrap(true);
    layout->addWidget(rules);
    layout->addWidget(FlatButton2);
    layout->addStretch();
    // Stays disabled until an add starts; editStateChanged enables it only then.
    DisableEditControl(number);
    DisableEditControl(fileName);
    MoveFocusOnEnter(number);
    connect(FlatButton1, &QPushButton::clicked, this, &DocumentTemplateForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &DocumentTemplateForm::FlatButton2Click);
    m_model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("模板文件")});
}

void DocumentTemplateForm::btnSearchClick()
{
    reloadData();
    showCurrentRow();
}

void DocumentTemplateForm::reloadData()
{
    if (!server()) {
        ShowFolderEntries(m_model, m_folder->entries());
        return;
    }
    // The list is fetched with the bar's name part and row limit; ShowServerRows is given
    // m_templates, which the row-based methods later index by grid row.
    const auto fetch = [this] { return m_table->list(searchBar->namePart(), searchBar->rowLimit()); };
    const auto cells = [](const DocumentTemplate &t) -> QList<QStandardItem *> {
        return {GridCell(t.number), GridCell(t.name), GridCell(t.fileName), GridCell(t.owner, true),
                GridCell(YesNo(t.valid), true), GridCell(YesNo(t.isPublic), true)};
    };
    // With no rows there is no current row to show, so the fields are emptied here.
    if (ShowServerRows(this, m_model, searchBar, m_templates, fetch, cells) == 0) {
        for (QLineEdit *field : {number, name, fileName, owner})
            field->clear();
    }
}

void DocumentTemplateForm::editStateChanged()
{
    const bool editing = EditState == EditEdit || EditState == EditInsert;
    if (server()) {
        // The same button reads 查看 while browsing and 选择 while editing; btnXZClick branches on the
        // same edit state.
        btnXZ->setText(editing ? QStringLiteral("选择") : QStringLiteral("查看"));
        if (editing)
            name->setFocus();
        return;
    }
    // The folder's file chooser appears only while adding or changing.
    FlatButton1->setVisible(editing);
    // The number is typed when an entry is added and never changes afterwards.
    if (EditState == EditInsert) {
        EnableEditControl(number);
        number->setFocus();
    } else {
        DisableEditControl(number);
    }
}

bool DocumentTemplateForm::mayEditRecord(const QModelIndex &row)
{
    // Folder entries are always editable. A server row needs a valid index into m_templates and an
    // owner the user may change, so an index past the list gives false.
    return !server() || (row.row() < m_templates.size() && m_table->mayChange(m_templates[row.row()].owner));
}

void DocumentTemplateForm::fillFields(const QModelIndex &row)
{
    // A new current row drops any file picked for the previous one, so that file cannot be saved
    // under the wrong template.
    m_chosenFile.clear();
    if (!server()) {
        // Folder rows are read back from the model's two columns.
        number->setText(m_model.item(row.row(), 0)->text());
        fileName->setText(m_model.item(row.row(), 1)->text());
        return;
    }
    // A row beyond m_templates leaves the fields as they are.
    if (row.row() >= m_templates.size())
        return;
    const DocumentTemplate &t = m_templates[row.row()];
    number->setText(t.number);
    name->setText(t.name);
    fileName->setText(t.fileName);
    owner->setText(t.owner);
    chkSFYX->setChecked(t.valid);
    chkSFGK->setChecked(t.isPublic);
}

void DocumentTemplateForm::clearFields()
{
    m_chosenFile.clear();
    number->clear();
    fileName->clear();
    if (!server())
        return;
    name->clear();
    owner->clear();
    // A new server template starts valid and not public.
    chkSFYX->setChecked(true);
    chkSFGK->setChecked(false);
}

void DocumentTemplateForm::btnXZClick()
{
    FileDialogRequest request;
    request.parent = this;
    if (EditState == EditEdit || EditState == EditInsert) {
        request.caption = QStringLiteral("打开文件");
        const QString path = fileDialogs().openFileName(request);
        if (path.isEmpty())
            return;
        // In edit mode the pick is only remembered. The name is prefilled from the complete base
        // name, so a.b.docx gives a.b.
        m_chosenFile = path;
        fileName->setText(fileNameOf(path));
        name->setText(QFileInfo(path).completeBaseName());
        return;
    }
    const QModelIndex current = DBGrid->currentIndex();
    if (!current.isValid() || current.row() >= m_templates.size())
        return;
    const DocumentTemplate &t = m_templates[current.row()];
    request.caption = QStringLiteral("保存文件");
    request.fileName = t.fileName;
    const QString target = fileDialogs().saveFileName(request);
    // Nothing is written when the dialog was cancelled or the row names no file; a row whose wdnr
    // is NULL writes nothing either.
    if (target.isEmpty() || t.fileName.isEmpty())
        return;
    try {
        if (const std::optional<QByteArray> document = m_table->document(t.number))
            WriteWholeFile(target, *document);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

void DocumentTemplateForm::FlatButton1Click()
{
    FileDialogRequest request;
    request.parent = this;
    request.caption = QStringLiteral("选择文件");
    request.filter = QStringLiteral("文件(*.doc *.docx *.wps)");
    const QString path = fileDialogs().openFileName(request);
    if (path.isEmpty())
        return;
    // The document is copied when the entry is saved, so a cancelled change leaves none.
    m_chosenFile = path;
    fileName->setText(fileNameOf(path));
}

void DocumentTemplateForm::FlatButton2Click()
{
    // The folder is created first, so opening it works even before any template was saved.
    QDir().mkpath(m_folder->folder());
    desktopOpener().openFile(m_folder->folder());
}

bool DocumentTemplateForm::saveRecord(bool inserting)
{
    return server() ? saveServer(inserting) : saveFolder(inserting);
}

bool DocumentTemplateForm::saveServer(bool inserting)
{
    // Only the name is required; the number is drawn by the table at insertion.
    if (!RequireText(name, QStringLiteral("名称")))
        return false;
    DocumentTemplate t;
    t.number = number->text().trimmed();
    t.name = name->text().trimmed();
    t.fileName = fileName->text().trimmed();
    t.owner = owner->text().trimmed();
    t.valid = chkSFYX->isChecked();
    t.isPublic = chkSFGK->isChecked();
    // Left empty when no file was picked. update then keeps the stored document, and insert stores
    // NULL.
    std::optional<QByteArray> document;
    if (!m_chosenFile.isEmpty()) {
        try {
            // A file that cannot be read refuses the save with message 26 before the database is
            // touched.
            document = ReadChosenFile(m_chosenFile);
        } catch (const Error &e) {
            ShowMsg(26, e.message());
            return false;
        }
    }
    // The permission checked is for the owner held in the hidden field; insertion draws its number
    // under the session's department.
    return SaveOwnedRow(
        inserting, m_table->mayChange(t.owner), QStringLiteral("模板"),
        [&] { m_table->insert(t, Session().CurrentDeptNo, document); }, [&] { return m_table->update(t, document); });
}

bool DocumentTemplateForm::saveFolder(bool inserting)
{
    const QString key = number->text().trimmed();
    const QString document = fileName->text().trimmed();
    if (!RequireText(number, QStringLiteral("编号")))
        return false;
    if (document.isEmpty()) {
        ShowMsg(1, QStringLiteral("名称"));
        fileName->setFocus();
        return false;
    }
    // Only an add checks FindIniEntry for this number and file name; a non-empty answer refuses
    // the add.
    if (inserting && !m_folder->FindIniEntry(key, document).isEmpty()) {
        ShowRefusal(QStringLiteral("编号或名称重复，请确认！"));
        number->setFocus();
        return false;
    }
    const QString target = m_folder->filePath(document);
    // An empty target from filePath refuses the save with message 12.
    if (target.isEmpty()) {
        ShowMsg(12, QStringLiteral("模板文件"));
        return false;
    }
    try {
        // Copying is skipped when nothing was picked or when the pick already is the target file,
        // as when the user chose straight from the template folder.
        if (!m_chosenFile.isEmpty() && QFileInfo(m_chosenFile) != QFileInfo(target)) {
            const QByteArray bytes = ReadChosenFile(m_chosenFile);
            // Another document of that name stays: the entry would name it, not the chosen one.
            const std::optional<QByteArray> present = ReadFileBytes(target);
            // Identical bytes already present count as the same document, so nothing is written
            // and the entry is saved. Picking a copy of an existing file is accepted; a different
            // file with that name is refused.
            if (present && *present != bytes) {
                ShowRefusal(QStringLiteral("呈报模板中已有同名文件“%1”，请更换文件名后再选择！").arg(document));
                return false;
            }
            if (!present)
                WriteWholeFile(target, bytes);
        }
        // The index entry is written only after the document is in place, so a failed copy leaves
        // no entry naming a missing file.
        m_folder->save(key, document);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    return true;
}

bool DocumentTemplateForm::deleteRecord(const QModelIndex &row)
{
    // The key is the number shown in the field, which fillFields set from the current row.
    const QString key = number->text().trimmed();
    return DeleteAfterAsking(this, key, mayEditRecord(row), [&] {
        // Folder removal is given both the number and the file name.
        if (server())
            m_table->remove(key);
        else
            m_folder->remove(key, fileName->text().trimmed());
    });
}

ExportTemplateMaintenance::ExportTemplateMaintenance(QWidget *parent) : DocumentTemplateForm(Store::ServerExport, parent) {}

// The edition decides the store: network editions use the server's report table, and others use
// the local folder.
SubmissionTemplateMaintenance::SubmissionTemplateMaintenance(const Edition &edition, QWidget *parent)
    : DocumentTemplateForm(edition.isNetwork() ? Store::ServerReport : Store::FolderReport, parent)
{
}

} // namespace bilu
