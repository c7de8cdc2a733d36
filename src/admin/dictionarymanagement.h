#pragma once

#include "admin/adminlistform.h"
#include "admin/dictionarylists.h"
#include "services/edition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace bilu {

// Dictionary management ("字典管理"), written once for both editions. The network
// edition edits the server's items: each user sees his own and the valid ones of
// "admin", "admin" sees all; a user changes only his own items and only "admin" changes
// an item's owner. The standalone edition edits the administrator's list file, from
// which new standalone users' lists are seeded. An item's code is typed when it is made
// and never changes.
class DictionaryManagementForm : public AdminListForm
{
    Q_OBJECT

public:
    explicit DictionaryManagementForm(const Edition &edition = Edition::network(), QWidget *parent = nullptr);

    const Edition &edition() const { return m_edition; }
    void btnSearchClick() override;

    QComboBox *cmbZDLB = nullptr;  // the item's list
    QLineEdit *edtLBBH = nullptr;  // code, digits only
    QLineEdit *edtLBMC = nullptr;  // text
    QLineEdit *edtYHBH = nullptr;  // owner (network)
    QCheckBox *chkActive = nullptr; // valid flag (network)
    QLabel *Label8 = nullptr;

protected:
    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void editStateChanged() override;

private:
    void buildFields();
    void loadLists();
    DictionaryTable table() const;
    DictionaryEntry entryOf(int row) const;

    Edition m_edition;
    DictionaryListFile m_file;
    DictionaryEntry m_shown;
    bool m_shownValid = false;
};

} // namespace bilu
