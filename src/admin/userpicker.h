#pragma once

#include "widgets/skinwindow.h"

#include <QString>

#include <functional>

class QPushButton;
class QTreeWidget;

namespace bilu {

// The user picker of the network edition ("用户选择"): the departments with their valid
// users, each with a check box; 确定 returns the ticked users as "[u1],[u2]". Opened with
// PickUsers by the record editors (officers), template sharing and record sharing.
class UserPicker : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit UserPicker(QWidget *parent = nullptr);

    // False when the tree could not be read: message 26 was shown and the picker closes.
    bool loaded() const { return m_loaded; }
    // Ticks the users of a list "[u1],[u2]" (and the departments they complete).
    void preselect(const QString &users);
    // After 确定 the ticked users in tree order, "[u1],[u2]" (empty when none is ticked);
    // empty after 退出 or the close button.
    const QString &SelectedUsers() const { return m_selected; }

    QTreeWidget *tvUser = nullptr;
    QPushButton *FlatButton1 = nullptr; // 确定(&D)
    QPushButton *FlatButton2 = nullptr; // 退出(&Q)

private:
    void btnSaveClick();

    bool m_loaded = false;
    QString m_selected;
};

// Shows the picker modally over owner with the users of preselected ticked and returns
// its SelectedUsers: "[u1],[u2]", or empty text when nothing was chosen.
QString PickUsers(QWidget *owner, const QString &preselected = QString());

// What PickUsers does, replaceable so that tests answer for the user; an empty function
// restores the picker.
using UserPickerRunner = std::function<QString(QWidget *owner, const QString &preselected)>;
void setUserPickerRunner(UserPickerRunner runner);

} // namespace bilu
