/*
 * Drives the dictionary management screen on top of AdminListForm for either edition. The
 * constructor builds the search bar and fields, then loadLists fills both list combos and runs the
 * first search. The grid holds server records in the network edition and itemRecord rows built
 * from the list file in the standalone one; both use the same column names, so entryOf reads
 * either. Picking a row stores it in m_shown. saveRecord and deleteRecord send the change to a
 * DictionaryTable built per call or to m_file, and m_shownValid blocks edits and deletes until a
 * row has been picked.
 */
#include "admin/dictionarymanagement.h"

#include "admin/adminui.h"
#include "admin/searchbar.h"

#include "platform/db/sql.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/gbklimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlField>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Label of the filter entry that covers every list; btnSearchClick compares the combo's text with
// it to send an empty list code.
const QString All = QStringLiteral("全部");

// A standalone item as a row of the grid.
QSqlRecord itemRecord(const QString &code, const QString &text, const QString &list)
{
    // The fields carry the server's column names, with the section name in zdmc, so grid columns
    // and entryOf need no second path.
    QSqlRecord record;
    for (const auto &[name, value] : {std::pair{"lbbh", code}, {"lbmc", text}, {"zdmc", list}}) {
        QSqlField field(QString::fromLatin1(name), QMetaType(QMetaType::QString));
        field.setValue(value);
        record.append(field);
    }
    return record;
}

bool isAdmin()
{
    // Gates the owner field in editStateChanged; it matches only the exact text admin.
    return Session().CurrentUserNo == QLatin1String("admin");
}

} // namespace

// m_file is built in both editions, but the network edition sends no reads or writes to it.
DictionaryManagementForm::DictionaryManagementForm(const Edition &edition, QWidget *parent)
    : AdminListForm(edition.isNetwork() ? Variant::Standard : Variant::Standalone, parent), m_edition(edition),
      m_file(AdministratorListFile())
{
    setWindowTitle(QStringLiteral("字典管理"));
    setObjectName(edition.isNetwork() ? QStringLiteral("frmZDGL") : QStringLiteral("frmZDGL_bd"));
    if (edition.isNetwork()) {
        resize(939, 460);
        Panel1->setFixedWidth(560);
    } else {
        resize(778, 461);
        Panel1->setFixedWidth(400);
    }

    AdminSearchBar::Options options;
    options.categoryLabel = edition.isNetwork() ? QStringLiteral("所属类别") : QStringLiteral("所属类别：");
    // Only the network bar gets a text filter capped at 20 bytes and a row limit starting at 10.
    if (edition.isNetwork()) {
        options.nameLabel = QStringLiteral("内容：");
        options.nameMaxBytes = 20;
        options.limitLabel = QStringLiteral("显示前：");
        options.initialLimit = QStringLiteral("10");
    }
    addSearchBar(options, Panel3);
    buildFields();
    // loadLists runs last because it fills cmbZDLB, which buildFields creates, and then runs a
    // search.
    loadLists();
}

void DictionaryManagementForm::buildFields()
{
    auto *outer = new QVBoxLayout(editArea);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch();
    const bool network = m_edition.isNetwork();
    cmbZDLB = new QComboBox(editArea);
    cmbZDLB->setObjectName(QStringLiteral("cmbZDLB"));
    addFieldRow(grid, QStringLiteral("所属类别："), cmbZDLB);
    edtLBBH = new QLineEdit(editArea);
    edtLBBH->setObjectName(QStringLiteral("edtLBBH"));
    edtLBBH->setMaxLength(50);
    // Digits only, however they arrive: typed, pasted or from an input method.
    edtLBBH->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtLBBH));
    addFieldRow(grid, network ? QStringLiteral("编        号：") : QStringLiteral("编         号："), edtLBBH);
    auto *text = new GbkLineEdit(editArea);
    text->setMaxBytes(400);
    edtLBMC = text;
    edtLBMC->setObjectName(QStringLiteral("edtLBMC"));
    addFieldRow(grid, network ? QStringLiteral("内       容：") : QStringLiteral("内         容："), edtLBMC);
    // The owner field and the valid flag exist only in the network edition; elsewhere they stay
    // null, and later code tests the edition or the pointer before using them.
    if (network) {
        edtYHBH = new QLineEdit(editArea);
        edtYHBH->setObjectName(QStringLiteral("edtYHBH"));
        edtYHBH->setMaxLength(20);
        addFieldRow(grid, QStringLiteral("所属用户："), edtYHBH);
        chkActive = new QCheckBox(editArea);
        chkActive->setObjectName(QStringLiteral("chkActive"));
        addFieldRow(grid, QStringLiteral("是否有效："), chkActive);
    }
    Label8 = new QLabel(network ? QStringLiteral("注：编号格式为数字或字母.") : QStringLiteral("注：编号格式为数字."),
                        editArea);
    Label8->setObjectName(QStringLiteral("Label8"));
    grid->addWidget(Label8, grid->rowCount(), 0, 1, 2);

    // Only the text and the valid flag are registered as edit fields; code and list take the key
    // look in editStateChanged, and the owner field is toggled there.
    addEditField(edtLBMC);
    if (chkActive)
        addEditField(chkActive);
    // Applied once here so the fields start in the current edit state.
    editStateChanged();
}

DictionaryTable DictionaryManagementForm::table() const
{
    // Builds a fresh table on each call, bound to whoever is the session's current user at that
    // moment.
    return DictionaryTable(m_edition.connection(), Session().CurrentUserNo);
}

void DictionaryManagementForm::loadLists()
{
    {
        // Blocks the filter combo's signals while it is cleared and refilled; the blocker lives
        // until the closing brace, so it is released before the search runs.
        const QSignalBlocker quiet(searchBar->cmbZDLB1);
        cmbZDLB->clear();
        searchBar->cmbZDLB1->clear();
        if (m_edition.isNetwork()) {
            try {
                for (const DictionaryKind &kind : table().kinds()) {
                    // Both combos carry the kind's code in their item data, where ComboCodeAt and
                    // SelectComboByCode later look for it.
                    const QVariant info = QVariant::fromValue(TUserInfo{kind.code, kind.name});
                    cmbZDLB->addItem(kind.name, info);
                    searchBar->cmbZDLB1->addItem(kind.name, info);
                }
            } catch (const Error &e) {
                // Without the kinds the screen shows no list.
                ShowMsg(26, e.message());
                // kinds() fails before any item is added, so both combos stay empty and no search
                // runs.
                return;
            }
            // All goes last and carries an empty code; it is offered only in the filter combo,
            // never in the item's list combo.
            searchBar->cmbZDLB1->addItem(All, QVariant::fromValue(TUserInfo{QString(), All}));
        } else {
            for (const QString &list : m_file.lists()) {
                cmbZDLB->addItem(list);
                searchBar->cmbZDLB1->addItem(list);
            }
        }
        // The network filter starts on "全部", the standalone one on the last list.
        searchBar->cmbZDLB1->setCurrentIndex(searchBar->cmbZDLB1->count() - 1);
    }
    btnSearchClick();
}

void DictionaryManagementForm::btnSearchClick()
{
    const QString filter = searchBar->cmbZDLB1->currentText();
    QList<QSqlRecord> rows;
    if (m_edition.isNetwork()) {
        try {
            const int limit = searchBar->rowLimit();
            // All maps to an empty code, which DictionaryTable::search reads as every list.
            const QString code = filter == All ? QString() : ComboCodeAt(searchBar->cmbZDLB1, searchBar->cmbZDLB1->currentIndex());
            rows = table().search(code, searchBar->namePart(), limit);
        } catch (const Error &e) {
            ShowErrorAndClose(this, e);
            return;
        }
    } else if (!filter.trimmed().isEmpty()) {
        // The standalone edition lists one section at a time; a blank filter leaves the grid
        // empty.
        for (const auto &[code, text] : m_file.items(filter))
            rows << itemRecord(code, text, filter);
    }
    QList<GridColumn> columns = {{QStringLiteral("编号"), QStringLiteral("lbbh")},
                                 {QStringLiteral("内容"), QStringLiteral("lbmc")},
                                 {QStringLiteral("类别"), QStringLiteral("zdmc"), true}};
    if (m_edition.isNetwork())
        columns << GridColumn{QStringLiteral("所属用户"), QStringLiteral("yhbh"), true}
                << GridColumn{QStringLiteral("是否有效"), QStringLiteral("active"), true};
    showRows(std::move(rows), columns, QStringLiteral("lbbh"));
}

DictionaryEntry DictionaryManagementForm::entryOf(int row) const
{
    const QSqlRecord &r = rowAt(row);
    DictionaryEntry e;
    e.code = fieldText(r, QStringLiteral("lbbh"));
    e.text = fieldText(r, QStringLiteral("lbmc"));
    if (m_edition.isNetwork()) {
        // The network list is the code in zdbh; the standalone list is the section name that
        // itemRecord put in zdmc, and valid keeps its default there.
        e.list = fieldText(r, QStringLiteral("zdbh"));
        e.owner = fieldText(r, QStringLiteral("yhbh"));
        e.valid = r.value(QStringLiteral("sfyx")).toInt() == 1;
    } else {
        e.list = fieldText(r, QStringLiteral("zdmc"));
    }
    return e;
}

void DictionaryManagementForm::fillFields(const QModelIndex &index)
{
    // m_shown keeps the values as read, untrimmed, because update and delete match on them; only
    // the fields show them trimmed.
    m_shown = entryOf(index.row());
    m_shownValid = true;
    edtLBBH->setText(m_shown.code.trimmed());
    edtLBMC->setText(m_shown.text.trimmed());
    if (m_edition.isNetwork()) {
        SelectComboByCode(cmbZDLB, m_shown.list);
        edtYHBH->setText(m_shown.owner.trimmed());
        chkActive->setChecked(m_shown.valid);
    } else {
        SelectComboByText(cmbZDLB, m_shown.list);
    }
}

void DictionaryManagementForm::clearFields()
{
    // Once cleared, an edit or delete is refused until a row is picked again.
    m_shownValid = false;
    edtLBBH->clear();
    edtLBMC->clear();
    if (m_edition.isNetwork()) {
        // A new item belongs to the user who makes it.
        edtYHBH->setText(EditState == EditInsert ? Session().CurrentUserNo : QString());
        chkActive->setChecked(EditState == EditInsert);
    }
}

void DictionaryManagementForm::editStateChanged()
{
    const bool inserting = EditState == EditInsert;
    const bool editing = EditState == EditEdit;
    // Entering edit on another owner's item is refused at once and drops back to browse, returning
    // before the key look and the owner field are set.
    if (editing && m_edition.isNetwork() && m_shownValid && !table().mayChange(m_shown)) {
        ShowRefusal(QStringLiteral("不能修改其他用户的字典项!"));
        setEditState(EditBrowse);
        return;
    }
    // The code and the list are the item's key: chosen once, when it is made.
    applyKeyLook(edtLBBH);
    applyKeyLook(cmbZDLB);
    if (edtYHBH) {
        // Only admin may retype the owner, and only while editing; on insert the field stays
        // locked at the prefilled current user.
        if (editing && isAdmin())
            EnableEditControl(edtYHBH);
        else
            DisableEditControl(edtYHBH);
    }
    if (inserting)
        edtLBBH->setFocus();
    else if (editing)
        edtLBMC->setFocus();
}

bool DictionaryManagementForm::saveRecord(bool inserting)
{
    const bool network = m_edition.isNetwork();
    if (!RequireText(edtLBBH, QStringLiteral("编号")) ||
        !RequireText(edtLBMC, network ? QStringLiteral("内容") : QStringLiteral("名称")))
        return false;
    DictionaryEntry entry;
    entry.code = LineText(edtLBBH).trimmed();
    entry.text = LineText(edtLBMC).trimmed();
    if (network) {
        entry.list = ComboCodeAt(cmbZDLB, cmbZDLB->currentIndex());
        entry.owner = LineText(edtYHBH).trimmed();
        entry.valid = chkActive->isChecked();
    } else {
        entry.list = cmbZDLB->currentText();
    }
    // An edit keeps the shown list and code whatever the fields hold, so the item's key never
    // changes.
    if (!inserting) {
        if (!m_shownValid)
            return false;
        entry.list = m_shown.list;
        entry.code = m_shown.code;
    } else if (entry.list.isEmpty()) {
        ShowMsg(1, QStringLiteral("所属类别"));
        cmbZDLB->setFocus();
        return false;
    }

    DictionaryWrite result;
    try {
        // update gets the shown row for its ownership check and WHERE match, and entry for the new
        // values.
        if (network)
            result = inserting ? table().insert(entry) : table().update(m_shown, entry);
        else
            result = inserting ? m_file.insert(entry.list, entry.code, entry.text)
                               : m_file.update(entry.list, entry.code, entry.text);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    switch (result) {
    case DictionaryWrite::Done:
        keepRow(entry.code);
        return true;
    case DictionaryWrite::Duplicate:
        ShowRefusal(network ? QStringLiteral("编号重复，请重新输入!") : QStringLiteral("编号或内容重复，请确认！"));
        edtLBBH->setFocus();
        return false;
    case DictionaryWrite::NotOwner:
        ShowRefusal(QStringLiteral("不能修改其他用户的字典项!"));
        return false;
    case DictionaryWrite::WriteFailed:
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(m_file.path()));
        return false;
    case DictionaryWrite::NotFound:
        // NotFound falls through to the shared message below the switch.
        break;
    }
    ShowRefusal(QStringLiteral("该字典项已不存在!"));
    return false;
}

bool DictionaryManagementForm::deleteRecord(const QModelIndex &)
{
    // Requires a picked row and a non-blank code field.
    if (!m_shownValid || edtLBBH->text().trimmed().isEmpty())
        return false;
    // Another owner's item stays, without a word, as it always did.
    if (m_edition.isNetwork() && !table().mayChange(m_shown))
        return false;
    if (!ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return false;
    DictionaryWrite result;
    try {
        result = m_edition.isNetwork() ? table().remove(m_shown) : m_file.remove(m_shown.list, m_shown.code);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    // Any result other than WriteFailed, NotFound included, returns true.
    if (result == DictionaryWrite::WriteFailed) {
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(m_file.path()));
        return false;
    }
    return true;
}

} // namespace bilu
