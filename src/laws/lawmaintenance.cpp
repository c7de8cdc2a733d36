/*
 * One maintenance form serves three stores, and the constructor picks one from the Store value:
 * the server's law table, or the standalone law or case folder. It fills either m_table or
 * m_folder, never both. The server store gets a filter bar, a category combo, an owner field and
 * two flags; the folder stores get a number limited to digits, a name and a fixed-pitch text. The
 * overridden hooks do the list work: reloadData fills m_model (and, for the server, m_laws, which
 * later hooks index by row); fillFields copies a row into the fields; saveRecord and deleteRecord
 * write the store. Server saves, folder saves and folder deletes announce the library change so
 * open law searches read the index again.
 */
#include "laws/lawmaintenance.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"

#include "core/error.h"
#include "core/fontnames.h"
#include "services/connections.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/enterfocus.h"
#include "widgets/gbklimit.h"
#include "widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
// The list-edit variant follows the store: Standard for the server table, Standalone for both
// folders.
LawMaintenanceForm::LawMaintenanceForm(Store store, QWidget *parent)
    : ListEditForm(store == Store::ServerLaws ? Variant::Standard : Variant::Standalone, parent), m_store(store)
{
    // Exactly one of m_table and m_folder is set here; server() decides everywhere below which one
    // may be dereferenced.
    switch (store) {
    case Store::ServerLaws:
        setWindowTitle(QStringLiteral("法律法规管理"));
        m_table.emplace(GetServerConnection(), Session().CurrentUserNo);
        break;
    case Store::FolderLaws:
        setWindowTitle(QStringLiteral("法规管理"));
        m_folder.emplace(LawLibrary::laws());
        break;
    case Store::FolderCases:
        setWindowTitle(QStringLiteral("类案管理"));
        m_folder.emplace(LawLibrary::cases());
        break;
    }
    if (server())
        buildServerFilter();
    else
        Panel3->hide(); // the folders have nothing to filter
    buildFields();
    setDataModel(&m_model);

    // 取消 lists again.
    connect(TbtnCancel, &QToolButton::clicked, this, &LawMaintenanceForm::btnSearchClick);

    // The server list waits for its categories: loadCategories lists only when the category boxes
    // could be filled, while the folders list at once.
    if (server()) {
        loadCategories();
    } else {
        btnSearchClick();
    }
}

void LawMaintenanceForm::buildServerFilter()
{
    auto *bar = new QHBoxLayout(Panel3);
    bar->setContentsMargins(0, 0, 4, 0);
    bar->setSpacing(0);
    searchBar = new AdminSearchBar({QStringLiteral("所属类别："), QStringLiteral("名称："), 0, QStringLiteral("只显示前："),
                                    QStringLiteral("30")},
                                   Panel3);
    // These members point at the bar's own widgets rather than new ones, so the form and
    // ReadSearchBar see the same controls.
    cmbfgLB1 = searchBar->cmbZDLB1;
    cmbfgLB1->setObjectName(QStringLiteral("cmbfgLB1"));
    edtMC = searchBar->edtMC;
    edttk = searchBar->edttk;
    btnSearch = searchBar->btnLogin;
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    lblResult = searchBar->lblResult;
    Button1 = new QPushButton(QStringLiteral("导入数据"), Panel3);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    // The import button is hidden for the administrator; importTexts only ever updates rows owned
    // by the current user.
    Button1->setVisible(!m_table->isAdmin());
    bar->addWidget(searchBar, 1);
    bar->addWidget(Button1);
    connect(searchBar, &AdminSearchBar::searchRequested, this, &LawMaintenanceForm::btnSearchClick);
    connect(Button1, &QPushButton::clicked, this, &LawMaintenanceForm::Button1Click);
}

void LawMaintenanceForm::buildFields()
{
    auto *layout = new QVBoxLayout(editArea);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Chooses the number pattern and the name labels between the two folder stores.
    const bool cases = m_store == Store::FolderCases;

    number = new QLineEdit(editArea);
    name = new QLineEdit(editArea);
    text = new PlainTextEdit(editArea);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (server()) {
        number->setObjectName(QStringLiteral("edtfgBH"));
        name->setObjectName(QStringLiteral("edtfgMC"));
        text->setObjectName(QStringLiteral("mfgNR"));
        cmbfgLB = new QComboBox(editArea);
        cmbfgLB->setObjectName(QStringLiteral("cmbfgLB"));
        owner = new QLineEdit(editArea);
        owner->setObjectName(QStringLiteral("edtYHBH"));
        chkSFGK = new QCheckBox(editArea);
        chkSFGK->setObjectName(QStringLiteral("chkSFGK"));
        chkActive = new QCheckBox(editArea);
        chkActive->setObjectName(QStringLiteral("chkActive"));
        form->addRow(QStringLiteral("所属类别："), cmbfgLB);
        form->addRow(QStringLiteral("编号："), number);
        form->addRow(QStringLiteral("名称："), name);
        form->addRow(QStringLiteral("所属用户："), owner);
        form->addRow(QStringLiteral("是否公开："), chkSFGK);
        form->addRow(QStringLiteral("是否有效："), chkActive);
        auto *frame = new QGroupBox(QStringLiteral("模板内容"), editArea);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(text);
        layout->addWidget(frame, 1);
        // The number is given at saving and the owner never changes here.
        DisableEditControl(number);
        DisableEditControl(owner);
        for (QWidget *field : std::initializer_list<QWidget *>{name, chkActive, chkSFGK, cmbfgLB, text})
            addEditField(field);
        for (QWidget *field : std::initializer_list<QWidget *>{cmbfgLB, number, name, owner, chkSFGK, chkActive})
            MoveFocusOnEnter(field);
    } else {
        number->setObjectName(QStringLiteral("edtLBBH"));
        name->setObjectName(QStringLiteral("edtLBMC"));
        text->setObjectName(QStringLiteral("Memo1"));
        // Numbers are digits (case codes also "."), however they arrive.
        number->setValidator(new QRegularExpressionValidator(
            QRegularExpression(cases ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9]*")), number));
        QFont fixed(fontFamilyForName(QStringLiteral("宋体")));
        fixed.setStyleHint(QFont::TypeWriter);
        text->setFont(fixed);
        form->addRow(QStringLiteral("编号："), number);
        form->addRow(cases ? QStringLiteral("类案名称：") : QStringLiteral("法规名称："), name);
        layout->addWidget(new QLabel(QStringLiteral("注：编号格式为数字.请按照编号规则编号。"), editArea));
        layout->addWidget(text, 1);
        // In the folders the number is an edit field, since the key is typed by hand rather than
        // given at saving.
        addEditField(number);
        addEditField(name);
        EnableEditControl(text); // the text is always editable
        MoveFocusOnEnter(number);
        MoveFocusOnEnter(name);
    }
    MoveFocusOnEnter(text, true);

    // The titles must match the cells reloadData builds per row: six for a server law, number and
    // name for a folder entry.
    QStringList titles;
    if (server())
        titles = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("所属用户"),
                  QStringLiteral("有效"), QStringLiteral("公开")};
    else
        titles = {QStringLiteral("编号"), cases ? QStringLiteral("类案名称") : QStringLiteral("法规名称")};
    m_model.setHorizontalHeaderLabels(titles);
}

void LawMaintenanceForm::loadCategories()
{
    // FillCategoryBoxes fills both the filter box and the edit box; the first list is fetched only
    // when it reports success.
    if (FillCategoryBoxes(cmbfgLB1, cmbfgLB, [this] { return m_table->categories(); }))
        btnSearchClick();
}

void LawMaintenanceForm::btnSearchClick()
{
    reloadData();
    showCurrentRow();
}

void LawMaintenanceForm::reloadData()
{
    if (!server()) {
        // Folder entries come straight from the index each time, so a reload also shows entries
        // written elsewhere.
        ShowFolderEntries(m_model, m_folder->entries());
        return;
    }
    // The filter is read afresh on each fetch, so every reload applies what the search bar holds
    // now.
    const auto fetch = [this] {
        LawFilter filter;
        ReadSearchBar(searchBar, filter);
        return m_table->list(filter);
    };
    const auto cells = [](const LawRecord &law) -> QList<QStandardItem *> {
        return {GridCell(law.number), GridCell(law.name), GridCell(law.categoryName, true), GridCell(law.owner, true),
                GridCell(YesNo(law.valid), true), GridCell(YesNo(law.isPublic), true)};
    };
    // m_laws is passed along and is what fillFields and mayEditRecord later index by row. When no
    // rows come back, the fields are cleared so no law from an earlier list stays on screen.
    if (ShowServerRows(this, m_model, searchBar, m_laws, fetch, cells) == 0) {
        number->clear();
        name->clear();
        owner->clear();
    }
}

void LawMaintenanceForm::editStateChanged()
{
    if (EditState == EditEdit)
        name->setFocus();
}

// Folder rows are always editable. A server row is editable only when its index lies inside m_laws
// and the current user may change its owner.
bool LawMaintenanceForm::mayEditRecord(const QModelIndex &row)
{
    // Another user's law stays as it is, without a word.
    return !server() || (row.row() < m_laws.size() && m_table->mayChange(m_laws[row.row()].owner));
}

void LawMaintenanceForm::fillFields(const QModelIndex &row)
{
    if (server()) {
        // Guards against a row that has no record behind it in m_laws.
        if (row.row() >= m_laws.size())
            return;
        const LawRecord &law = m_laws[row.row()];
        number->setText(law.number);
        name->setText(law.name);
        owner->setText(law.owner);
        text->setPlainText(law.text);
        chkActive->setChecked(law.valid);
        chkSFGK->setChecked(law.isPublic);
        SelectComboByCode(cmbfgLB, law.category);
        return;
    }
    // Folder rows hold number and name in columns 0 and 1; the text is read from the file of that
    // name, and a missing file gives an empty text.
    number->setText(m_model.item(row.row(), 0)->text());
    name->setText(m_model.item(row.row(), 1)->text());
    text->setPlainText(ReadLibraryText(m_folder->library(), name->text()).value_or(QString()));
    // Marks the loaded text as unchanged, so only the user's typing sets the document's modified
    // flag.
    text->document()->setModified(false);
}

void LawMaintenanceForm::clearFields()
{
    number->clear();
    name->clear();
    text->clear();
    if (server()) {
        owner->clear();
        // A new server law starts as valid and not public.
        chkActive->setChecked(true);
        chkSFGK->setChecked(false);
    }
    // Only an insert goes on: a new server law gets the current user as owner before anything is
    // typed.
    if (EditState != EditInsert)
        return;
    if (server())
        owner->setText(m_table->user());
    number->setFocus();
}

bool LawMaintenanceForm::saveRecord(bool inserting)
{
    return server() ? saveServer(inserting) : saveFolder(inserting);
}

bool LawMaintenanceForm::saveServer(bool inserting)
{
    // Number, name and owner are trimmed; the text is kept exactly as typed.
    LawRecord law;
    law.number = number->text().trimmed();
    law.name = name->text().trimmed();
    law.text = text->toPlainText();
    law.category = ComboCodeAt(cmbfgLB, cmbfgLB->currentIndex());
    law.categoryName = cmbfgLB->currentText();
    law.owner = owner->text().trimmed();
    law.valid = chkActive->isChecked();
    law.isPublic = chkSFGK->isChecked();
    if (!RequireText(name, QStringLiteral("名称")))
        return false;
    // The name becomes a file name on every client.
    if (LibraryTextPath(LawLibrary::laws(), law.name).isEmpty()) {
        ShowMsg(12, QStringLiteral("名称"));
        name->setFocus();
        return false;
    }
    // A law without a category would never be listed.
    if (law.category.isEmpty()) {
        ShowMsg(1, QStringLiteral("所属类别"));
        cmbfgLB->setFocus();
        return false;
    }
    // On insert, the lambda stores the number the table returns into law.number, so the folder
    // copy below gets the real number; on update, the table's answer decides.
    if (!SaveOwnedRow(
            inserting, m_table->mayChange(law.owner), QStringLiteral("法规"), [&] { law.number = m_table->insert(law); },
            [&] { return m_table->update(law); }))
        return false;
    // This station's search finds the law at once; the others copy it at their next login.
    try {
        KeepSavedLawInFolder(law);
    } catch (const Error &e) {
        ShowMsg(24, e.message());
    }
    // The announcement is made even when the folder copy failed.
    LibraryChanges::announce(LawLibrary::laws());
    return true;
}

bool LawMaintenanceForm::saveFolder(bool inserting)
{
    // SaveFolderEntry gets the library's index and the three fields and does the whole folder
    // write.
    if (!SaveFolderEntry(m_folder->library().index(), inserting, number, name, text))
        return false;
    LibraryChanges::announce(m_folder->library());
    return true;
}

bool LawMaintenanceForm::deleteRecord(const QModelIndex &row)
{
    // The key comes from the number field, which fillFields set from the current row.
    const QString key = number->text().trimmed();
    // mayEditRecord(row) is passed as the permission, so another user's server law follows the
    // same rule as editing.
    const bool deleted = DeleteAfterAsking(this, key, mayEditRecord(row), [&] {
        if (server())
            m_table->remove(key);
        else
            m_folder->remove(key, name->text().trimmed());
    });
    // Only folder deletes are announced; a server delete changes nothing in the local folder.
    if (deleted && !server())
        LibraryChanges::announce(m_folder->library());
    return deleted;
}

void LawMaintenanceForm::Button1Click()
{
    if (!server())
        return;
    try {
        // The count of updated laws that importTexts returns is not shown.
        m_table->importTexts(LawLibrary::laws());
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

LawLibraryMaintenance::LawLibraryMaintenance(const Edition &edition, QWidget *parent)
    : LawMaintenanceForm(edition.isNetwork() ? Store::ServerLaws : Store::FolderLaws, parent)
{
    // The object name also follows the store: a network edition gets the server form's name,
    // otherwise the standalone one.
    setObjectName(edition.isNetwork() ? QStringLiteral("frmFLFG_GL") : QStringLiteral("frmFLFG_GL_bd"));
}

CaseLibraryMaintenance::CaseLibraryMaintenance(QWidget *parent) : LawMaintenanceForm(Store::FolderCases, parent)
{
    setObjectName(QStringLiteral("frmLAZD_GL_bd"));
}

} // namespace bilu
