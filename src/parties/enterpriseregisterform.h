#pragma once

#include "parties/licencegrid.h"
#include "parties/registerform.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bilu {

class GbkLineEdit;
class NullableDateEdit;

// The enterprise register "企业管理" over QYXX: the name is required, and a credit code that
// an enterprise has already (an empty one too) is refused; after a save the five lists
// keep their typed values for the next time. Below the panel, the licences of the
// enterprise last clicked in the grid are added ("+"), edited in their cells and written
// ("v"), and deleted ("-"), each change at once; only the enterprise's owner (or admin)
// changes them.
class EnterpriseRegisterForm : public RegisterForm
{
    Q_OBJECT

public:
    explicit EnterpriseRegisterForm(const Edition &edition, QWidget *parent = nullptr);
    // The enterprise whose licences the licence grid shows and gets.
    const QString &LicenceOwnerQYBH() const { return m_licenceOwner; }

    QLineEdit *edtQYBH = nullptr; // the shown enterprise's number (hidden)
    GbkLineEdit *edtQYMC = nullptr;
    NullableDateEdit *dtDJRQ = nullptr;
    QComboBox *cmbSSHY = nullptr;
    QComboBox *cmbJJLX = nullptr;
    QComboBox *cmbAQJB = nullptr;
    GbkLineEdit *edtQYFR = nullptr;
    QComboBox *cmbQYFR_ZW = nullptr;
    GbkLineEdit *edtQYFR_LXDH = nullptr;
    NullableDateEdit *dtCLRQ = nullptr;
    GbkLineEdit *edtJGDM = nullptr;
    GbkLineEdit *edtZGRS = nullptr;
    GbkLineEdit *edtTSGZRS = nullptr;
    GbkLineEdit *edtQYDZ = nullptr;
    QComboBox *cmbAQGLJG = nullptr;
    GbkLineEdit *edtAQGLJG_RS = nullptr;
    GbkLineEdit *edtAQGLJG_LXDH = nullptr;
    GbkLineEdit *edtAQJG_FZR = nullptr;
    GbkLineEdit *edtAQJG_FZRDH = nullptr;
    GbkLineEdit *edtAQJG_FZRGZNX = nullptr;
    LicenceGrid *DBGridEh1 = nullptr;
    QPushButton *btn_CFZXBG_QD1ZJ = nullptr; // "+" / "v"
    QPushButton *btn_CFZXBG_QD1SC = nullptr; // "-"

    // The licence commands.
    void btn_CFZXBG_QD1ZJClick();
    void btn_CFZXBG_QD1SCClick();
    void DBGridEh1DblClick();
    void DBGridCellClick(const QModelIndex &index);

protected:
    void clearFields() override;
    // Keeps the five lists' values for the next time.
    void afterSave() override;

private:
    QWidget *buildPanel();
    QWidget *buildLicences();
    void LoadLicences();
    void setLicenceOwner(const QString &number);
    void setLicenceEditing(bool editing);
    bool postLicence();

    LicenceModel m_licences;
    QString m_licenceOwner;
};

} // namespace bilu
