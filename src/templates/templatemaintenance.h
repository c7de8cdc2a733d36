#pragma once

#include "templates/templatetable.h"

#include "core/indexedfolder.h"
#include "services/edition.h"
#include "widgets/listeditform.h"

#include <QStandardItemModel>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace bilu {

class AdminSearchBar;

// Question template maintenance, one design for both editions: the server's templates
// (TfrmTHMB_GL "笔录提问模板管理": categories, owners, valid, public and default flags) and
// the user's template folder (TfrmTHMB_GL_bd "谈话模板管理": index entries and their text
// files).
class QuestionTemplateMaintenance : public ListEditForm
{
    Q_OBJECT

public:
    explicit QuestionTemplateMaintenance(const Edition &edition, QWidget *parent = nullptr);

    bool server() const { return m_table.has_value(); }

    // "查询(&R)" and 取消: the list again (first row shown).
    void btnSearchClick();

    // The server's filter bar and fields; null in the folder form.
    AdminSearchBar *searchBar = nullptr;
    QComboBox *cmbLB = nullptr;  // 所属类别
    QLineEdit *owner = nullptr;  // 所属用户
    QCheckBox *chkSFYX = nullptr;
    QCheckBox *chkSFGK = nullptr;
    QCheckBox *chkMRBJ = nullptr;
    // The fields of both editions.
    QLineEdit *number = nullptr;
    QLineEdit *name = nullptr;
    QPlainTextEdit *text = nullptr;

    QStandardItemModel *listModel() { return &m_model; }

protected:
    void editStateChanged() override;
    bool mayEditRecord(const QModelIndex &row) override;
    void fillFields(const QModelIndex &row) override;
    void clearFields() override;
    bool saveRecord(bool inserting) override;
    bool deleteRecord(const QModelIndex &row) override;
    void reloadData() override;

private:
    void buildServerForm();
    void buildFolderForm();
    void loadCategories();
    bool saveServer(bool inserting);
    bool saveFolder(bool inserting);

    std::optional<TemplateTable> m_table;
    std::optional<IndexedFolder> m_folder;
    QList<QuestionTemplate> m_templates; // the server rows behind the list
    QStandardItemModel m_model;
};

} // namespace bilu
