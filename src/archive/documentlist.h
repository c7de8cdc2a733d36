#pragma once

#include "archive/documents.h"

#include "archive/archivegrid.h"

#include "services/edition.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bilu {

class PagingBar;

// The officer's documents of one direction (收文管理, 发文管理), docked in the main window:
// filters, one page of rows at a time newest first, and the commands that register, change,
// archive and delete documents and export the page. One class for both directions and
// editions; a failing statement shows message 26 and closes the list.
class DocumentList : public ArchiveList
{
    Q_OBJECT

public:
    DocumentList(DocumentDirection direction, const Edition &edition, QWidget *parent = nullptr);

    void btnSearchClick() override;
    void btnNewClick();         // 登记(&N)
    void btnEditClick();        // 修改(&M)
    void btnDeleteClick();      // 删除(&D)
    void FlatButton5Click();    // 归档

    QComboBox *cmbDW = nullptr;
    std::unique_ptr<DayRange> days;
    QLineEdit *edtWJZH = nullptr;
    QComboBox *cmbGWZL = nullptr;
    QComboBox *cmbWJMJ = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *FlatButton5 = nullptr; // 归档

private:
    QList<TableColumn> columns() const;
    void doubleClicked();

    const DocumentDirection m_direction;
};

} // namespace bilu
