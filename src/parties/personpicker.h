#pragma once

#include "parties/partypicker.h"

class QComboBox;

namespace bilu {

class PersonRegisterForm;

// The person picker "人员查询": finds persons of the register by parts of their name, ID
// number and employer (standalone: also by type) and hands back the chosen one's number
// in SelectedRYBH. The standalone picker opens listing the newest persons, the network
// one empty. 人员管理(&M) opens the person register.
class PersonPicker : public PartyPicker
{
    Q_OBJECT
    Q_PROPERTY(QString SelectedRYBH READ selected WRITE setSelected)

public:
    explicit PersonPicker(const Edition &edition, QWidget *parent = nullptr);

    QLineEdit *edtXM = nullptr;
    QLineEdit *edtSFZH = nullptr;
    QLineEdit *edtGZDW = nullptr;    // "edtDW" in the standalone edition
    QComboBox *cmbRYLX = nullptr;    // standalone only

protected:
    BoundSql searchSql(int rowLimit) const override;
    QList<QueryColumn> gridColumns() const override;
    QString numberField() const override { return QStringLiteral("RYBH"); }
    void openRegister() override;
};

} // namespace bilu
