#pragma once

#include "tools/toolform.h"

#include "services/edition.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace bilu {

// "数据管理": backup, restore and clearing of test data (databackup.h). The clearing
// button is enabled for the users who may clear.
class BackupWindow : public ToolForm
{
    Q_OBJECT

public:
    explicit BackupWindow(const Edition &edition, QWidget *parent = nullptr);

    void btn1Click();         // 选择 (backup folder)
    void btn2Click();         // 选择 (restore folder)
    void btnSaveClick();      // 备份
    void PageControl1Change(); // fills the restore list from the backup log
    void ListView1Click();    // the chosen line becomes the restore folder
    void btnrestoreClick();   // 恢复
    void btnrestClick();      // 一键清除测试数据

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtbackup = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btnSave = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QLineEdit *edtrest = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btnrestore = nullptr;
    QPushButton *btnrest = nullptr;
    QPushButton *btnOK = nullptr; // 退出

private:
    void chooseFolderInto(QLineEdit *edit);

    const Edition m_edition;
};

} // namespace bilu
