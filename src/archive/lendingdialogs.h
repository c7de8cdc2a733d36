#pragma once

#include "archive/archivegrid.h"
#include "archive/lendings.h"

#include "services/edition.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace bilu {

class NullableDateEdit;

// What the lending and return dialogs share: the lending's fields, the lists from the
// user's list file, and the lending they work on. The opener sets RowId (empty for a new
// lending) and shows the dialog modally; the lending is loaded when the dialog is first
// shown (or by setData), and a successful save closes it. Both work on the database of the
// edition they are made with, the one of the list that opens them.
class LendingDialogBase : public RowDialog
{
    Q_OBJECT

public:
    const Edition &edition() const { return m_edition; }

    QLineEdit *edtJYBH = nullptr;
    NullableDateEdit *dtJYRQ = nullptr;
    QLineEdit *edtXM = nullptr;
    QPushButton *Button2 = nullptr; // ">": the borrower picker
    QComboBox *cmbXB = nullptr;
    QComboBox *cmbZJLX = nullptr;
    QLineEdit *edtZJHM = nullptr;
    QLineEdit *edtLXDH = nullptr;
    QLineEdit *edtLXDZ = nullptr;
    QComboBox *cmbDW = nullptr;
    QComboBox *cmbJDR = nullptr;
    QLineEdit *edtWJJH = nullptr;
    QPushButton *Button1 = nullptr; // ">": the archived-file picker
    QLineEdit *edtWJZH = nullptr;
    QLineEdit *edtWJTM = nullptr;
    QLineEdit *edtBZ = nullptr;

protected:
    LendingDialogBase(const Edition &edition, const QString &caption, QWidget *parent);

    // Places the dialog's own part between the fields and the buttons.
    void finishLayout(QWidget *middle);
    virtual void showStored(const StoredLending &stored);
    LendingStore store() const;
    // Message 1 for "姓名" when the borrower's name is empty.
    bool checkName();

    void load() override;

    // The lent document's row, kept from the load or the last pick.
    QVariant m_documentId;

private:
    const Edition m_edition;
};

// The lending dialog TfrmJYDJ_bd "档案借阅": registers or changes a lending; the ">" buttons
// take the document from the archived-file picker and the borrower from an earlier lending.
class LendingDialog : public LendingDialogBase
{
    Q_OBJECT

public:
    explicit LendingDialog(const Edition &edition, QWidget *parent = nullptr);

    // 保存(&S): the borrower's name is required; a new lending takes the next number.
    void btnSaveClick();
    // Takes the document of that row (of the officer's archived documents).
    void setData_WJ(qint64 documentId);
    // Takes the borrower of the officer's lending with that number.
    void setData_RY(const QString &number);

    void Button1Click();
    void Button2Click();
};

// The return dialog TfrmJYGHDJ_bd "档案归还": the lending read-only, the return day and the
// officer who registered it.
class ReturnDialog : public LendingDialogBase
{
    Q_OBJECT

public:
    explicit ReturnDialog(const Edition &edition, QWidget *parent = nullptr);

    // 保存(&S): writes the return alone.
    void btnSaveClick();

    QGroupBox *returnGroup = nullptr; // 归还信息
    NullableDateEdit *dtGHRQ = nullptr;
    QComboBox *cmbGHDJR = nullptr;

protected:
    void showStored(const StoredLending &stored) override;
};

} // namespace bilu
