#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace bilu {

struct PickedDepartment
{
    QString number;
    QString name;
    QString name1;
};

// The department picker ("部门选择"): the organisation tree without users; 确定 or a
// double-click takes the chosen department. Opened with PickDepartment by user
// management (a user's department) and department management (a superior).
class DepartmentPicker : public QDialog
{
    Q_OBJECT

public:
    explicit DepartmentPicker(QWidget *parent = nullptr);

    // False when the tree could not be read: message 26 was shown and the picker closes.
    bool loaded() const { return m_loaded; }
    const std::optional<PickedDepartment> &picked() const { return m_picked; }

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *btnSave = nullptr;   // 确定(&D)
    QPushButton *btnCancel = nullptr; // 退出(&Q)

private:
    void btnSaveClick();

    bool m_loaded = false;
    std::optional<PickedDepartment> m_picked;
};

// Shows the picker modally over owner; the chosen department, none when it was closed.
std::optional<PickedDepartment> PickDepartment(QWidget *owner);

// What PickDepartment does, replaceable so that tests answer for the user; an empty
// function restores the picker.
using DepartmentPickerRunner = std::function<std::optional<PickedDepartment>(QWidget *owner)>;
void setDepartmentPickerRunner(DepartmentPickerRunner runner);

} // namespace bilu
