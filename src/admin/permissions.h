#pragma once

#include "widgets/skinwindow.h"

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bilu {

// Permissions ("用户权限管理", network edition): the departments with their valid users
// on the left, the grantable menu items with check boxes on the right. Choosing a user
// shows his grants; 保存 replaces them by the ticked items. A department cannot be given
// rights: one with users or sub-departments disables the items.
class PermissionsForm : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit PermissionsForm(QWidget *parent = nullptr);

    // 保存: replaces the chosen user's grants by the ticked items, after asking.
    void Button1Click();
    // 取消: shows the chosen user's stored grants again.
    void btnCancelClick();

    QTreeWidget *tvUser = nullptr;
    QToolButton *sb_up = nullptr;   // collapses the user tree
    QToolButton *sb_Down = nullptr; // expands it
    QLabel *L_oper = nullptr;       // the chosen node
    QTreeWidget *tvUserPri = nullptr;
    QPushButton *btnLogin = nullptr;    // 保存(&S)
    QPushButton *FlatButton1 = nullptr; // 取消(&C)
    QPushButton *FlatButton2 = nullptr; // 退出(&Q)

private:
    void LoadMenuTree();
    void tvUserChange(QTreeWidgetItem *node);
    void ShowUserRights(const QTreeWidgetItem *node);
};

} // namespace bilu
