/*
 * Builds two settings windows on ToolForm's helpers. The unit window reads LoadUnitSettings when
 * it is built and writes SaveUnitSettings on save. The burner window reads StoredDiscBurnerPath
 * and writes SaveDiscBurnerPath. Each constructor first lays out its edits and buttons, then fills
 * them from storage, and connects the buttons last. ShowDiscBurnerSettings keeps one burner window
 * alive across calls and makes a new one only when none exists.
 */
#include "tools/unitwindows.h"

#include "tools/unitsettings.h"
#include "widgets/screenregistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace bilu {

UnitSettingsForm::UnitSettingsForm(QWidget *parent) : ToolForm(QStringLiteral("单位信息设置"), QSize(479, 333), parent)
{
    setObjectName(QStringLiteral("frmDWSZ_bd"));
    edtDWQC = addEdit(QStringLiteral("edtDWQC"), QStringLiteral("单位名称："), 0);
    edtXQMC = addEdit(QStringLiteral("edtXQMC"), QStringLiteral("县、区名称："), 1);
    edtSZMC = addEdit(QStringLiteral("edtSZMC"), QStringLiteral("市、州名称："), 2);
    edtXWDD = addEdit(QStringLiteral("edtXWDD"), QStringLiteral("谈话地点："), 3);
    edtWHJC = addEdit(QStringLiteral("edtWHJC"), QStringLiteral("文书文号简称："), 4);
    edtDWTT = addEdit(QStringLiteral("edtDWTT"), QStringLiteral("文书抬头单位："), 5);
    edtXZBH = addEdit(QStringLiteral("edtXZBH"), QStringLiteral("本地行政区划："), 6);
    // The time format switch is kept but not offered.
    QLabel *format = addLabel(QStringLiteral("询问时间格式："), 7, 0);
    rad1 = new QRadioButton(QStringLiteral("带时间：2016-01-01 10:11"), this);
    rad1->setObjectName(QStringLiteral("rad1"));
    rad2 = new QRadioButton(QStringLiteral("不带时间2016-01-01"), this);
    rad2->setObjectName(QStringLiteral("rad2"));
    // Each item is cast to QWidget * so the braced list has a single element type and can be
    // iterated. The label and both radios are hidden, but rad1 still decides the saved format.
    for (QWidget *w : {static_cast<QWidget *>(format), static_cast<QWidget *>(rad1), static_cast<QWidget *>(rad2)})
        w->hide();
    btnLogin = flatButton(QStringLiteral("btnLogin"), QStringLiteral("保存(&S)"));
    btnQuit1 = flatButton(QStringLiteral("btnQuit1"), QStringLiteral("退出(&E)"));
    addButtonRow(8, 2, {btnLogin, btnQuit1});

    const UnitSettings stored = LoadUnitSettings();
    edtDWQC->setText(stored.UnitName);
    edtXQMC->setText(stored.XQMC);
    edtSZMC->setText(stored.SZMC);
    edtXWDD->setText(stored.AskAddress);
    edtWHJC->setText(stored.FileShort);
    edtDWTT->setText(stored.FileUnit);
    edtXZBH->setText(stored.AdminNo);
    (stored.longDatetime ? rad1 : rad2)->setChecked(true);

    connect(btnLogin, &QPushButton::clicked, this, &UnitSettingsForm::btnSaveClick);
    connect(btnQuit1, &QPushButton::clicked, this, &QWidget::close);
}

void UnitSettingsForm::btnSaveClick()
{
    // The braced list fills UnitSettings by member order, so it must follow that struct's
    // declaration, with rad1's state last as the date-time flag.
    const UnitSettings typed{edtDWQC->text(), edtXQMC->text(), edtSZMC->text(), edtXWDD->text(),
                             edtWHJC->text(), edtDWTT->text(), edtXZBH->text(), rad1->isChecked()};
    // A missing unit name or administrative-division number puts the cursor in that field. The
    // other outcomes need nothing more here.
    switch (SaveUnitSettings(typed)) {
    case UnitSave::MissingName: edtDWQC->setFocus(); return;
    case UnitSave::MissingAdminNo: edtXZBH->setFocus(); return;
    case UnitSave::Saved:
    case UnitSave::WriteFailed: return;
    }
}

DiscBurnerSettingsForm::DiscBurnerSettingsForm(QWidget *parent) : ToolForm(QStringLiteral("刻盘文件设置"), QSize(528, 154), parent)
{
    setObjectName(QStringLiteral("frmKPSZ"));
    edtWJWZ = addEdit(QStringLiteral("edtWJWZ"), QStringLiteral("刻盘程序EXE文件地址："), 0);
    FlatButton2 = flatButton(QStringLiteral("FlatButton2"), QStringLiteral(">>"));
    grid()->addWidget(FlatButton2, 0, 2);
    addLabel(QStringLiteral("注：请先安装好刻盘软件，然后再进行设置。"), 1, 0, 3);
    btnKP = flatButton(QStringLiteral("btnKP"), QStringLiteral("保存(&S)"));
    FlatButton1 = flatButton(QStringLiteral("FlatButton1"), QStringLiteral("退出(&Q)"));
    addButtonRow(2, 3, {btnKP, FlatButton1});

    edtWJWZ->setText(StoredDiscBurnerPath());

    connect(FlatButton2, &QPushButton::clicked, this, &DiscBurnerSettingsForm::btnSltClick);
    connect(btnKP, &QPushButton::clicked, this, &DiscBurnerSettingsForm::btnSaveClick);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
}

void DiscBurnerSettingsForm::btnSltClick()
{
    // Linux programs carry no ".exe"; every file is offered.
    chooseFileInto(edtWJWZ, QStringLiteral("打开文件"), QStringLiteral("刻盘程序 (*)"));
}

void DiscBurnerSettingsForm::btnSaveClick()
{
    // When SaveDiscBurnerPath reports false, the cursor goes back to the path box for another try;
    // nothing else changes.
    if (!SaveDiscBurnerPath(edtWJWZ->text()))
        edtWJWZ->setFocus();
}

DiscBurnerSettingsForm *ShowDiscBurnerSettings()
{
    // The QPointer turns null once the window is deleted on close through WA_DeleteOnClose. The
    // next call then builds a fresh window instead of using a pointer to a deleted one.
    static QPointer<DiscBurnerSettingsForm> frmKPSZ;
    if (!frmKPSZ) {
        // Built without a parent, so it is a top-level window of its own.
        frmKPSZ = new DiscBurnerSettingsForm;
        frmKPSZ->setAttribute(Qt::WA_DeleteOnClose);
        frmKPSZ->setModal(false);
    }
    BringWindowForward(frmKPSZ);
    return frmKPSZ;
}

} // namespace bilu
