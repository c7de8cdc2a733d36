#pragma once

#include "laws/lawlibrary.h"
#include "laws/lawtable.h"

#include "services/edition.h"
#include "widgets/listeditform.h"

#include <QStandardItemModel>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bilu {

class AdminSearchBar;

// The maintenance of a library, one design for three stores: the server's law table
// (TfrmFLFG_GL: categories, owners, public and valid flags, the import of local texts)
// and the standalone law and case folders (TfrmFLFG_GL_bd, TfrmLAZD_GL_bd: the index
// entries and their text files).
class LawMaintenanceForm : public ListEditForm
{
    Q_OBJECT

public:
    enum class Store { ServerLaws, FolderLaws, FolderCases };

    Store store() const { return m_store; }

    // "查询(&R)" and 取消: the list again (first row shown).
    void btnSearchClick();
    // "导入数据" (server store, users other than "admin"): the texts of the local law
    // folder into the user's own laws of the same numbers.
    void Button1Click();

    // Filter bar and the server's fields; null in the folder forms.
    AdminSearchBar *searchBar = nullptr;
    QComboBox *cmbfgLB1 = nullptr; // category filter
    QLineEdit *edtMC = nullptr;    // name filter
    QLineEdit *edttk = nullptr;    // row limit
    QPushButton *btnSearch = nullptr;
    QPushButton *Button1 = nullptr; // 导入数据
    QLabel *lblResult = nullptr;
    QComboBox *cmbfgLB = nullptr; // category
    QLineEdit *owner = nullptr;
    QCheckBox *chkSFGK = nullptr; // public
    QCheckBox *chkActive = nullptr;
    // The fields of every store.
    QLineEdit *number = nullptr;
    QLineEdit *name = nullptr;
    QPlainTextEdit *text = nullptr;

    QStandardItemModel *listModel() { return &m_model; }

protected:
    LawMaintenanceForm(Store store, QWidget *parent);

    void editStateChanged() override;
    bool mayEditRecord(const QModelIndex &row) override;
    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void reloadData() override;

private:
    bool server() const { return m_store == Store::ServerLaws; }
    void buildServerFilter();
    void buildFields();
    void loadCategories();
    bool saveServer(bool inserting);
    bool saveFolder(bool inserting);

    const Store m_store;
    std::optional<LawTable> m_table;
    std::optional<LibraryFolder> m_folder;
    QList<LawRecord> m_laws; // the server rows behind the list
    QStandardItemModel m_model;
};

// Law maintenance of an edition: the server's laws, or the standalone law folder.
class LawLibraryMaintenance : public LawMaintenanceForm
{
    Q_OBJECT

public:
    explicit LawLibraryMaintenance(const Edition &edition, QWidget *parent = nullptr);
};

// Case maintenance of the standalone case folder, opened by the case viewer's "类案管理".
class CaseLibraryMaintenance : public LawMaintenanceForm
{
    Q_OBJECT

public:
    explicit CaseLibraryMaintenance(QWidget *parent = nullptr);
};

} // namespace bilu
