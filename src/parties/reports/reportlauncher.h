#pragma once

#include "services/edition.h"
#include "widgets/gridlook.h"

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;

namespace bilu {

class EnterpriseFinder;

// The launcher "文书呈请" (docked): the officer finds an enterprise, picks a template of his
// submission template index (or any Word or WPS document) and starts a report in the
// report editor. 管理文书模版 opens the submission template administration and reads the
// index again; 管理企业 opens the enterprise register.
class ReportLauncher : public QWidget
{
    Q_OBJECT

public:
    explicit ReportLauncher(const Edition &edition, QWidget *parent = nullptr);

    // The enterprise last clicked; emptied by every search and by a click on no row.
    const QString &ChosenQYBH() const { return m_chosen; }
    // The templates as listed, in the index's order.
    const QStringList &templateItems() const { return m_templates; }
    // The chosen template's position; -1 when none is chosen.
    int ItemIndex() const;
    void setItemIndex(int index);

    // 查询(&R).
    void btnSearchClick();
    // 呈请文书(&M) and 呈请其他文书(&O).
    void btnokClick();
    void FlatButton1Click();
    // 管理文书模版 and 管理企业.
    void btncpbmbClick();
    void FlatButton2Click();
    // Reads the template list from the index again; the choice is lost.
    void loadTemplates();

    EnterpriseFinder *enterprises = nullptr;
    QLabel *lblts = nullptr; // "正在生成文件，请稍后...", shown while the editor is open
    QPushButton *FlatButton2 = nullptr; // 管理企业
    QPushButton *btncpbmb = nullptr;    // 管理文书模版
    QPushButton *btnok = nullptr;       // 呈请文书(&M)
    QPushButton *FlatButton1 = nullptr; // 呈请其他文书(&O)
    // How long the notice stays after the editor closes.
    int noticeHideMs = 2000;

private:
    void rowClicked(const QModelIndex &index);
    bool enterpriseChosen();
    void openEditor(const QString &file);

    Edition m_edition;
    QString m_chosen;
    QStringList m_templates;
    QButtonGroup *m_templateButtons = nullptr;
    QWidget *m_templateArea = nullptr;
    QGridLayout *m_templateGrid = nullptr;
};

// The enterprise grid of the launcher and the report query: the picker's columns, then
// the safety organisation's.
QList<QueryColumn> ReportEnterpriseColumns();

// Whether a file is a document the report editor takes: a .doc, .docx or .wps (any
// letter case) whose content is a Word 97 compound file or an Office Open XML package.
bool IsReportDocument(const QString &path);

} // namespace bilu
