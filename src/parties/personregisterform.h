#pragma once

#include "parties/registerform.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace bilu {

class GbkLineEdit;
class NullableDateEdit;

// The person register "人员管理" over RYXX: name and ID number are required, and an ID
// number that a person has already is refused.
class PersonRegisterForm : public RegisterForm
{
    Q_OBJECT

public:
    explicit PersonRegisterForm(const Edition &edition, QWidget *parent = nullptr);

    QLineEdit *edtRYBH = nullptr; // the shown person's number (hidden)
    QComboBox *cmbRYLX = nullptr;
    GbkLineEdit *edtXM = nullptr;
    GbkLineEdit *edtCYM = nullptr;
    QComboBox *cmbXB = nullptr;
    NullableDateEdit *dtCSRQ = nullptr;
    GbkLineEdit *edtNL = nullptr;
    QComboBox *cmbXL = nullptr;
    QComboBox *cmbMZ = nullptr;
    QComboBox *cmbZZMM = nullptr;
    GbkLineEdit *edtJG = nullptr;
    QComboBox *cmbGJ = nullptr;
    QComboBox *cmbHYZK = nullptr;
    QComboBox *cmbJKZK = nullptr;
    GbkLineEdit *edtSFZH = nullptr;
    QComboBox *cmbZJLB = nullptr;
    GbkLineEdit *mDW = nullptr;
    GbkLineEdit *mZW = nullptr;
    GbkLineEdit *mHJDZ = nullptr;
    GbkLineEdit *mJTZZ = nullptr;
    GbkLineEdit *mLXFS = nullptr;
    GbkLineEdit *edtYB = nullptr;

private:
    void buildPanel();
};

} // namespace bilu
