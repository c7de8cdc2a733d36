#pragma once

#include "templates/documenttemplates.h"

#include "core/indexedfolder.h"
#include "services/edition.h"
#include "widgets/listeditform.h"

#include <QStandardItemModel>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace bilu {

class AdminSearchBar;

// Export and submission template administration, one design for three stores: the
// server's export templates (TfrmDCMB_GL "导出模板管理") and submission templates
// (TfrmCQMB_GL "呈报模板管理"), documents held in their rows, and the standalone
// submission templates (TfrmCQMB_GL_bd "呈请文书模板管理"), documents in the user's folder
// 呈报模板 listed by its index. Document submission opens the submission screen of its
// edition (SubmissionTemplateScreen) and then reads the index (ReportTemplateFiles).
class DocumentTemplateForm : public ListEditForm
{
    Q_OBJECT

public:
    enum class Store { ServerExport, ServerReport, FolderReport };

    Store store() const { return m_store; }
    bool server() const { return m_store != Store::FolderReport; }

    // "查询(&R)" and 取消: the list again.
    void btnSearchClick();
    // The server's file button: "查看" saves the row's document where the user says,
    // "选择" chooses the document of the template being added or changed.
    void btnXZClick();
    // Standalone: "选择文件(&S)" and "浏览所有呈报文件模版".
    void FlatButton1Click();
    void FlatButton2Click();

    AdminSearchBar *searchBar = nullptr;  // server only
    QLineEdit *name = nullptr;            // server only
    QCheckBox *chkSFYX = nullptr;         // server only
    QCheckBox *chkSFGK = nullptr;         // server only
    QLineEdit *owner = nullptr;           // server only, hidden
    QPushButton *btnXZ = nullptr;         // server only
    QPushButton *FlatButton1 = nullptr;   // standalone only
    QPushButton *FlatButton2 = nullptr;   // standalone only
    QLineEdit *number = nullptr;
    QLineEdit *fileName = nullptr;        // 模板文件

    QStandardItemModel *listModel() { return &m_model; }

protected:
    DocumentTemplateForm(Store store, QWidget *parent);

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
    bool saveServer(bool inserting);
    bool saveFolder(bool inserting);

    const Store m_store;
    std::optional<DocumentTemplateTable> m_table;
    std::optional<IndexedFolder> m_folder;
    QList<DocumentTemplate> m_templates;
    QString m_chosenFile; // the document chosen for the add or change under way
    QStandardItemModel m_model;
};

class ExportTemplateMaintenance : public DocumentTemplateForm
{
    Q_OBJECT

public:
    explicit ExportTemplateMaintenance(QWidget *parent = nullptr);
};

// Submission template administration of an edition.
class SubmissionTemplateMaintenance : public DocumentTemplateForm
{
    Q_OBJECT

public:
    explicit SubmissionTemplateMaintenance(const Edition &edition, QWidget *parent = nullptr);
};

} // namespace bilu
