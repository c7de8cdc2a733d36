#pragma once

#include "widgets/skinwindow.h"

#include <QList>

class QAbstractItemModel;
class QFrame;
class QModelIndex;
class QTableView;
class QToolButton;

namespace bilu {

// The screens that maintain one table: a toolbar of record commands, a filter bar, a grid
// on the left and an edit area beside it. The base runs the record cycle:
//
//   browse (1)  the current row is shown read-only; 增加 starts inserting, 修改 editing
//   edit (2), insert (3)  the fields are editable; 保存 saves, 取消 goes back to browse
//
// A screen gives the data and the fields:
//
//   class DepartmentManagementForm : public ListEditForm {
//   public:
//       DepartmentManagementForm() : ListEditForm(Variant::Standard, nullptr) {
//           setWindowTitle("部门管理");
//           ... build edits in editArea, addEditField(edit) for each ...
//           setDataModel(&m_model);
//           reloadData();
//           showCurrentRow();
//       }
//   protected:
//       void fillFields(const QModelIndex &row) override;   // row -> fields
//       void clearFields() override;                        // 增加
//       bool saveRecord(bool inserting) override;           // 保存: check, write, report
//       bool deleteRecord(const QModelIndex &row) override; // 删除: ask, delete
//       void reloadData() override;                         // requery the model
//   };
//
// Closing frees the form; open screens with ShowSingleForm so a closed one is made anew.
class ListEditForm : public TSkinFormmin
{
    Q_OBJECT

public:
    // The record mode.
    enum : int { EditNone = 0, EditBrowse = 1, EditEdit = 2, EditInsert = 3 };

    int editState() const { return EditState; }
    // Sets the toolbar from EditState: which record commands are enabled, and 修改 or 保存
    // on the edit button. Excel and exit are always available.
    void SetToolbarState();

    // The parts of the form. Panel3 (the filter bar) is null in the NoFilter variant.
    QFrame *RzPanel1 = nullptr;
    QWidget *tbBase = nullptr;
    QToolButton *TbtnAdd = nullptr;
    QToolButton *TbtnEdit = nullptr;
    QToolButton *TbtnDelete = nullptr;
    QToolButton *TbtnCancel = nullptr;
    QToolButton *TbtnPrint = nullptr; // never shown
    QToolButton *TbtnExcel = nullptr;
    QToolButton *TbtnExit = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel1 = nullptr;
    QTableView *DBGrid = nullptr;
    QWidget *editArea = nullptr;

    // The toolbar picture of an index (add 0, save 1, delete 2, edit 3, print 6,
    // cancel 15, exit 23, Excel 25); a null icon for any other index.
    static QIcon ImageList1(int index);

protected:
    enum class Variant {
        Standard,   // with the filter bar
        NoFilter,   // without it; the grid starts under the toolbar
        Standalone, // wider, the skin picture never sliced
    };
    ListEditForm(Variant variant, QWidget *parent);

    // The screen's part of the record cycle. The defaults do nothing.
    virtual void fillFields(const QModelIndex &row);
    virtual void clearFields();
    // Whether 修改 may start editing the row; false leaves the form browsing. Default true.
    virtual bool mayEditRecord(const QModelIndex &row);
    // Checks and writes the fields (a new row when inserting); false keeps the form editing.
    virtual bool saveRecord(bool inserting);
    // Deletes the row (after asking, as the screen sees fit); true when it did.
    virtual bool deleteRecord(const QModelIndex &row);
    // Runs the screen's query again after a change.
    virtual void reloadData();

    // Shows the model in the grid; moving to another row shows that row.
    void setDataModel(QAbstractItemModel *model);
    // The fields the cycle switches between the editable and the read-only look.
    void addEditField(QWidget *field);
    // Shows the current row (the first when none is current) read-only, in browse mode.
    // An empty table leaves the mode and the toolbar as they are.
    void showCurrentRow();
    // Sets EditState, the toolbar and the fields' look, then calls editStateChanged.
    void setEditState(int state);
    // After every change of the record mode: for what the shared field list cannot say
    // (a key editable only while inserting, buttons of the edit area, the focus).
    virtual void editStateChanged();

    int EditState = EditNone;

private:
    void onEditOrSave();
    void onAdd();
    void onDelete();
    void afterChange();

    QList<QWidget *> m_editFields;
    bool m_showingRow = false;
};

} // namespace bilu
