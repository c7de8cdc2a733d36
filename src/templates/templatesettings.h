#pragma once

#include "services/edition.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace bilu {

// The page "模版设置" that explains the three kinds of template and the placeholders the
// system fills: TfrmMBGL docked in the network main window ("模板设置向导", texts only),
// TfrmMBGL_bd in the standalone one ("模板管理"), which also opens the question template
// maintenance and the template folders.
class TemplateSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateSettingsPage(const Edition &edition, QWidget *parent = nullptr);

    void FlatButton1Click(); // 管理提问模版
    void Button1Click();     // 浏览导出WORD文件模版
    void btncpbmbClick();    // 浏览呈报文件模版

    QTabWidget *PageControl1 = nullptr;
    QPushButton *FlatButton1 = nullptr; // standalone only
    QPushButton *Button1 = nullptr;     // standalone only
    QPushButton *btncpbmb = nullptr;    // standalone only
    // The texts of the pages "提问模板设置", "导出WORD文件模板设置", "呈报文件模板设置".
    QPlainTextEdit *page(int index) const;
};

} // namespace bilu
