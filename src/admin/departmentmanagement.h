#pragma once

#include "admin/adminlistform.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bilu {

// Department management ("部门管理", network edition): the units and departments of
// table BMXX with their superiors. A department's number is its key, typed when it is
// made; its superior comes from the department picker and may be neither the department
// itself nor one below it; a department that has users or sub-departments stays.
class DepartmentManagementForm : public AdminListForm
{
    Q_OBJECT

public:
    explicit DepartmentManagementForm(QWidget *parent = nullptr);

    void btnSearchClick() override;
    // >>>: the department picker fills the superior.
    void btnBMClick();

    QLineEdit *edtSJBMBH = nullptr;
    QPushButton *btnBM = nullptr;
    QLineEdit *edtSJBMMC = nullptr;
    QLineEdit *edtSJBMMC1 = nullptr;
    QLineEdit *edtBMBH = nullptr;
    QLineEdit *edtDWMC = nullptr;
    QLineEdit *edtDWMC1 = nullptr;
    QLineEdit *edtXWDD = nullptr;
    QRadioButton *rad1 = nullptr; // documents headed with the superior's names
    QRadioButton *rad2 = nullptr; // with the department's own
    QCheckBox *chkActive = nullptr;
    QLineEdit *edtXZQH = nullptr; // hidden

protected:
    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void editStateChanged() override;

private:
    void buildFields();

    QString m_shownNumber;
};

} // namespace bilu
