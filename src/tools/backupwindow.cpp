/*
 * Builds the 数据管理 window of three tabs (backup, restore, clearing of test data) and hands each
 * button's work to the functions of databackup.h. The two 选择 buttons fill read-only edits through
 * a folder dialog; 备份 backs up into the backup edit's folder under the current time, and 恢复
 * restores from the restore edit's folder. A tab change refills the restore list from the backup
 * log, and clicking a line copies it into the restore edit, so a logged set can be chosen without
 * the dialog. The clearing button is enabled only when MayClearTestData allows it for the edition.
 */
#include "tools/backupwindow.h"

#include "tools/databackup.h"

#include "core/clock.h"
#include "widgets/filedialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bilu {
namespace {

// A word-wrapped red label, used for the hint under each tab.
QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    return label;
}

} // namespace

BackupWindow::BackupWindow(const Edition &edition, QWidget *parent)
    : ToolForm(QStringLiteral("数据管理"), QSize(435, 319), parent), m_edition(edition)
{
    // The object name depends on whether the edition is the network one.
    setObjectName(edition.isNetwork() ? QStringLiteral("frmSJBF") : QStringLiteral("frmSJBF_bd"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *backupPage = new QWidget;
    auto *backup = new QGridLayout(backupPage);
    edtbackup = AddLabelledEdit(backupPage, backup, QStringLiteral("edtbackup"), QStringLiteral("文件备份位置："), 0);
    // Read-only: the folder comes only from the 选择 dialog.
    edtbackup->setReadOnly(true);
    btn1 = flatButton(QStringLiteral("btn1"), QStringLiteral("选择"));
    backup->addWidget(btn1, 0, 2);
    btnSave = flatButton(QStringLiteral("btnSave"), QStringLiteral("备份"));
    backup->addWidget(btnSave, 1, 2);
    backup->addWidget(note(QStringLiteral("提示：请不要把数据备份到操作系统安装盘。"), backupPage), 2, 0, 1, 3);
    backup->setRowStretch(3, 1);
    PageControl1->addTab(backupPage, QStringLiteral(" 备 份 "));

    auto *restorePage = new QWidget;
    auto *restore = new QGridLayout(restorePage);
    ListView1 = new QTreeWidget(restorePage);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("备份列表")});
    ListView1->setRootIsDecorated(false);
    restore->addWidget(ListView1, 0, 0, 1, 3);
    restore->addWidget(note(QStringLiteral("提示：恢复时请关闭其他页面及操作。"), restorePage), 1, 0, 1, 3);
    edtrest = AddLabelledEdit(restorePage, restore, QStringLiteral("edtrest"), QStringLiteral("恢复文件位置："), 2);
    // Read-only: filled by the 选择 dialog or by a click on a line of the backup list.
    edtrest->setReadOnly(true);
    btn2 = flatButton(QStringLiteral("btn2"), QStringLiteral("选择"));
    restore->addWidget(btn2, 2, 2);
    btnrestore = flatButton(QStringLiteral("btnrestore"), QStringLiteral("恢复"));
    restore->addWidget(btnrestore, 3, 2);
    PageControl1->addTab(restorePage, QStringLiteral(" 恢 复 "));

    auto *clearPage = new QWidget;
    auto *clear = new QVBoxLayout(clearPage);
    btnrest = flatButton(QStringLiteral("btnrest"), QStringLiteral("一键清除测试数据"));
    // The state is set once here; ClearTestData checks the right again on each click.
    btnrest->setEnabled(MayClearTestData(edition));
    clear->addWidget(btnrest, 0, Qt::AlignHCenter);
    clear->addWidget(note(QStringLiteral("提示：本功能用于一键清除软件所有测试数据，当软件正式使用后本功能慎用。"), clearPage));
    clear->addStretch(1);
    PageControl1->addTab(clearPage, QStringLiteral(" 重  置 "));

    grid()->addWidget(PageControl1, 0, 0, 1, 2);
    btnOK = flatButton(QStringLiteral("btnOK"), QStringLiteral("退出"));
    grid()->addWidget(btnOK, 1, 1, Qt::AlignRight);

    connect(btn1, &QPushButton::clicked, this, &BackupWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &BackupWindow::btn2Click);
    connect(btnSave, &QPushButton::clicked, this, &BackupWindow::btnSaveClick);
    // The list is filled only on a tab change, so it stays empty until the user first switches
    // tabs.
    connect(PageControl1, &QTabWidget::currentChanged, this, &BackupWindow::PageControl1Change);
    connect(ListView1, &QTreeWidget::itemClicked, this, &BackupWindow::ListView1Click);
    connect(btnrestore, &QPushButton::clicked, this, &BackupWindow::btnrestoreClick);
    connect(btnrest, &QPushButton::clicked, this, &BackupWindow::btnrestClick);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
}

// A chosen folder, with a separator at its end, replaces the edit's text.
void BackupWindow::chooseFolderInto(QLineEdit *edit)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("选择");
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    request.parent = this;
    const QString folder = fileDialogs().existingDirectory(request);
    // A cancelled dialog gives an empty string and leaves the edit unchanged; otherwise
    // "/home/u/bak" becomes "/home/u/bak/", while a path already ending in "/" is kept as it is.
    if (!folder.isEmpty())
        edit->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

void BackupWindow::btn1Click()
{
    chooseFolderInto(edtbackup);
}

void BackupWindow::btn2Click()
{
    chooseFolderInto(edtrest);
}

void BackupWindow::btnSaveClick()
{
    // BackupData shows its own notices and refuses an empty or missing folder, so the result is
    // not looked at here.
    BackupData(edtbackup->text(), currentDateTime());
}

void BackupWindow::PageControl1Change()
{
    // Without a log the list is left as it was; with one it is cleared and refilled one item per
    // line, and an empty log gives a single blank line.
    if (!QFileInfo::exists(BackupLogFile()))
        return;
    ListView1->clear();
    for (const QString &line : LoadBackupList())
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
}

void BackupWindow::ListView1Click()
{
    // Each logged line is a set folder as BackupData wrote it, without a trailing separator;
    // RestoreData adds one, so the line can go straight into the edit.
    if (QTreeWidgetItem *item = ListView1->currentItem())
        edtrest->setText(item->text(0));
}

void BackupWindow::btnrestoreClick()
{
    // RestoreData asks for confirmation itself and ends the program when it succeeds.
    RestoreData(edtrest->text());
}

void BackupWindow::btnrestClick()
{
    // Only a database failure closes the window; refusal, cancel, a kept window and a file failure
    // leave it open, and success ends the program inside ClearTestData.
    if (ClearTestData(m_edition) == ClearResult::DbFailed)
        close();
}

} // namespace bilu
