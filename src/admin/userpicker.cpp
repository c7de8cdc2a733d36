/*
 * Shows a modal tree of departments with check boxes for their users, read from the network
 * edition's connection, and returns the ticked users as text. PickUsers either calls a runner set
 * with setUserPickerRunner or builds the dialog, ticks the preselected users, runs it and returns
 * SelectedUsers.
 */
#include "admin/userpicker.h"

#include "admin/adminui.h"
#include "admin/departmenttree.h"
#include "admin/orgtree.h"

#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/showmsg.h"

#include <QPushButton>
#include <QTreeWidget>

namespace bilu {
namespace {

UserPickerRunner &runner()
{
    // A function-local static made on first use; it starts empty and tests false, so PickUsers
    // then opens the real dialog.
    static UserPickerRunner r;
    return r;
}

} // namespace

UserPicker::UserPicker(QWidget *parent) : TSkinFormmin(parent)
{
    setWindowTitle(QStringLiteral("用户选择"));
    setObjectName(QStringLiteral("frmYHGL_XCX"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 0, 0);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    resize(256, 430);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(palette);

    tvUser = BuildPickerBody(this, FlatButton1, FlatButton2);
    tvUser->setObjectName(QStringLiteral("tvUser"));
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));

    connect(FlatButton1, &QPushButton::clicked, this, &UserPicker::btnSaveClick);
    connect(FlatButton2, &QPushButton::clicked, this, &QDialog::reject);

    // m_loaded is set only after the tree is filled, expanded and given its tick rules.
    try {
        FillOrganisationTree(tvUser, LoadDepartmentTree(Edition::network().connection(), true), true);
        tvUser->expandAll();
        InstallTickRules(tvUser);
        m_loaded = true;
    } catch (const DbError &e) {
        ShowMsg(26, e.message());
        // The reject is queued so it runs from the event loop after the constructor returns;
        // PickUsers sees loaded() false and returns empty text without calling exec.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void UserPicker::preselect(const QString &users)
{
    TickUsers(tvUser, ParseUserList(users));
}

void UserPicker::btnSaveClick()
{
    // The result is stored before accept, so SelectedUsers is ready when exec returns.
    m_selected = UserListText(TickedUsers(tvUser));
    accept();
}

QString PickUsers(QWidget *owner, const QString &preselected)
{
    if (runner())
        return runner()(owner, preselected);
    UserPicker picker(owner);
    if (!picker.loaded())
        return QString();
    picker.preselect(preselected);
    picker.exec();
    return picker.SelectedUsers();
}

void setUserPickerRunner(UserPickerRunner r)
{
    runner() = std::move(r);
}

} // namespace bilu
