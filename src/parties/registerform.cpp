/*
 * Runs the shared list/edit cycle of the party registers. The subclass constructor builds m_panel
 * and calls finishSetup, and RefreshList then loads every row into m_model in id order. fillFields
 * shows a row in the panel. saveRecord and deleteRecord write through a RegisterTable built afresh
 * on each call from the setup's description and the edition's connection.
 */
#include "parties/registerform.h"

#include "parties/partytables.h"
#include "parties/partyui.h"

#include "core/textutils.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/enterfocus.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace bilu {

RegisterForm::RegisterForm(const Edition &edition, Variant variant, Setup setup, QWidget *parent)
    : ListEditForm(variant, parent), m_edition(edition), m_setup(std::move(setup))
{
    // 取消 drops the panel's changes by reading the list again, back on its first row.
    disconnect(TbtnCancel, nullptr, this, nullptr);
    connect(TbtnCancel, &QToolButton::clicked, this, &RegisterForm::RefreshList);
}

void RegisterForm::finishSetup(QLineEdit *numberEdit, const QList<QPair<QLineEdit *, QString>> &required,
                               QLineEdit *uniqueInput)
{
    m_number = numberEdit;
    m_required = required;
    m_uniqueInput = uniqueInput;
    // Every panel input becomes an edit field of the base form and passes the focus on with Enter.
    for (QWidget *input : m_panel.inputs()) {
        addEditField(input);
        MoveFocusOnEnter(input);
    }
    m_model.setMidnightTime(MidnightTime::Shown);
    setDataModel(&m_model);
}

RegisterTable RegisterForm::table() const
{
    return RegisterTable(m_setup.table, m_edition.connection(), m_edition.kind());
}

void RegisterForm::reloadData()
{
    try {
        m_model.load(m_edition.connection(), QStringLiteral("SELECT a.* FROM %1 a ORDER BY a.id").arg(m_setup.table.table));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    ShowGridColumns(DBGrid, m_setup.columns, m_setup.fitColumns);
}

void RegisterForm::RefreshList()
{
    reloadData();
    showCurrentRow();
}

void RegisterForm::fillFields(const QModelIndex &row)
{
    m_number->setText(m_model.text(row.row(), m_setup.table.keyColumn));
    m_panel.show(m_model.record(row.row()));
}

void RegisterForm::clearFields()
{
    m_number->clear();
    m_panel.clearEdits();
}

bool RegisterForm::saveRecord(bool inserting)
{
    // Checked in the order given: with {edtXM 姓名, edtSFZH 身份证号}, a blank name reports 姓名 and takes
    // the focus without checking the ID number. Text of blanks alone counts as blank.
    for (const auto &[input, word] : std::as_const(m_required)) {
        if (TrimBlanks(input->text()).isEmpty()) {
            ShowMsg(1, word, 0, this);
            input->setFocus();
            return false;
        }
    }
    try {
        if (!inserting) {
            table().change(TrimBlanks(m_number->text()), m_panel.values());
        } else if (table().add(m_panel.values(), m_panel.text(m_setup.table.uniqueColumn), CurrentRegisterUser()).isEmpty()) {
            // Reached when add returns an empty result, which is taken to mean the unique value is
            // already in use.
            ShowNotice(m_setup.duplicateMessage, MsgIcon::Stop, this);
            m_uniqueInput->setFocus();
            return false;
        }
    } catch (const Error &e) {
        // Nothing was written; the panel keeps what was typed.
        ShowMsg(26, e.message(), 0, this);
        return false;
    }
    ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    afterSave();
    return true;
}

bool RegisterForm::deleteRecord(const QModelIndex &)
{
    // The row argument is not used; the number comes from the hidden number edit, and an empty one
    // deletes nothing.
    const QString number = TrimBlanks(m_number->text());
    if (number.isEmpty() || !ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return false;
    try {
        table().remove(number);
    } catch (const DbError &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return false;
    } catch (const Error &e) {
        // Another officer's row: refused, the register stays open.
        ShowMsg(26, e.message(), 0, this);
        return false;
    }
    return true;
}

} // namespace bilu
