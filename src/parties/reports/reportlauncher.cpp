/*
 * Provides the submission screen. An EnterpriseFinder grid supplies the chosen enterprise number
 * and a radio grid built from ReportTemplateFiles supplies the template; both go into a
 * ReportRequest handed to ShowReportEditor. A click on an enterprise row stores its number, every
 * search clears it, and both submit buttons refuse to go on while it is empty. The template list
 * is rebuilt after the template administration closes. Any other Word or WPS file can be picked
 * instead, and it is checked by suffix and content first.
 */
#include "parties/reports/reportlauncher.h"

#include "parties/enterprisepicker.h"
#include "parties/enterpriseregisterform.h"
#include "parties/partyui.h"
#include "parties/enterprisefinder.h"
#include "parties/reports/reporteditor.h"

#include "services/messages.h"
#include "templates/documenttemplateforms.h"
#include "templates/questiontemplate.h"
#include "widgets/filedialogs.h"
#include "widgets/screenregistry.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Number of columns the template radio buttons are spread over.
constexpr int TemplateColumns = 4;

} // namespace

QList<QueryColumn> ReportEnterpriseColumns()
{
    QList<QueryColumn> columns = EnterpriseResultColumns(false);
    // The base list's last column is dropped here, and an id column of width zero is appended
    // after the safety organisation columns.
    columns.removeLast(); // the hidden id goes last again
    columns << QueryColumn{QStringLiteral("AQGLJG"), QStringLiteral("安全管理机构"), 100}
            << QueryColumn{QStringLiteral("AQGLJG_LXDH"), QStringLiteral("电话"), 120}
            << QueryColumn{QStringLiteral("AQJG_FZR"), QStringLiteral("安全负责人"), 80}
            << QueryColumn{QStringLiteral("AQJG_FZRDH"), QStringLiteral("手机"), 80}
            << QueryColumn{QStringLiteral("id"), QString(), 0};
    return columns;
}

bool IsReportDocument(const QString &path)
{
    // The suffix test ignores letter case, and any other suffix fails before the file is opened.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("doc") && suffix != QLatin1String("docx") && suffix != QLatin1String("wps"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Up to eight bytes are read. The first signature needs all eight and the second only the
    // first four, so a shorter file can never match the first.
    const QByteArray head = file.read(8);
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    static const QByteArray package("PK\x03\x04", 4);
    return head == compound || head.startsWith(package);
}

ReportLauncher::ReportLauncher(const Edition &edition, QWidget *parent) : QWidget(parent), m_edition(edition)
{
    // The object name differs between the network and the standalone edition.
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmCQBG") : QStringLiteral("TfrmCQBG_bd"));
    setWindowTitle(QStringLiteral("文书呈请"));
    auto *layout = new QVBoxLayout(this);

    enterprises = new EnterpriseFinder(edition, QStringLiteral("查询条件（查询要呈请文书的企业）"), EditionLists(edition),
                                       ReportEnterpriseColumns(), this);
    layout->addWidget(enterprises->searchGroup);

    auto *resultLine = new QHBoxLayout;
    lblts = new QLabel(QStringLiteral("正在生成文件，请稍后..."), this);
    lblts->setObjectName(QStringLiteral("lblts"));
    lblts->setStyleSheet(QStringLiteral("color: red;"));
    lblts->hide();
    FlatButton2 = NewFlatButton(QStringLiteral("管理企业"), "FlatButton2", this, QStringLiteral("添加修改企业信息"));
    btncpbmb = NewFlatButton(QStringLiteral("管理文书模版"), "btncpbmb", this, QStringLiteral("添加修改文书模板类别及内容"));
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
    resultLine->addWidget(enterprises->lblResult, 1);
    resultLine->addWidget(lblts);
    resultLine->addWidget(FlatButton2);
    resultLine->addWidget(btncpbmb);
    layout->addLayout(resultLine);
    layout->addWidget(enterprises->listGroup, 3);

    auto *templateGroup = new QGroupBox(QStringLiteral("文书模板列表"), this);
    auto *templateLayout = new QVBoxLayout(templateGroup);
    auto *scroll = new QScrollArea(templateGroup);
    scroll->setWidgetResizable(true);
    m_templateArea = new QWidget(scroll);
    m_templateArea->setObjectName(QStringLiteral("RadioGroup1"));
    m_templateGrid = new QGridLayout(m_templateArea);
    scroll->setWidget(m_templateArea);
    templateLayout->addWidget(scroll);
    layout->addWidget(templateGroup, 2);
    m_templateButtons = new QButtonGroup(this);

    auto *bottom = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("注：呈请文书时请先选择企业，然后选择文书模板，再点击“呈请文书”按钮，"
                                           "如文书不在文书模板列表内,点击“呈请其他文书”按钮。"),
                            this);
    note->setWordWrap(true);
    btnok = NewFlatButton(QStringLiteral("呈请文书(&M)"), "btnok", this, QStringLiteral("呈请文书模板列表内的文书"));
    FlatButton1 = NewFlatButton(QStringLiteral("呈请其他文书(&O)"), "FlatButton1", this, QStringLiteral("呈请文书模板列表外的文书"));
    bottom->addWidget(note, 1);
    bottom->addWidget(btnok);
    bottom->addWidget(FlatButton1);
    layout->addLayout(bottom);

    connect(enterprises->btnSearch, &QPushButton::clicked, this, &ReportLauncher::btnSearchClick);
    connect(enterprises->DBGrid, &QTableView::clicked, this, &ReportLauncher::rowClicked);
    connect(btnok, &QPushButton::clicked, this, &ReportLauncher::btnokClick);
    connect(FlatButton1, &QPushButton::clicked, this, &ReportLauncher::FlatButton1Click);
    connect(btncpbmb, &QPushButton::clicked, this, &ReportLauncher::btncpbmbClick);
    connect(FlatButton2, &QPushButton::clicked, this, &ReportLauncher::FlatButton2Click);

    // Templates are listed and a first search is run in the constructor, so both lists are filled
    // when the screen first appears.
    loadTemplates();
    btnSearchClick();
}

void ReportLauncher::loadTemplates()
{
    // Old buttons are removed from the group and deleted before the list is read again; deleting
    // each one also takes it out of the grid.
    for (QAbstractButton *b : m_templateButtons->buttons()) {
        m_templateButtons->removeButton(b);
        delete b;
    }
    m_templates = ReportTemplateFiles();
    // Filled column by column, as a radio group of four columns lists its items.
    const int rows = (int(m_templates.size()) + TemplateColumns - 1) / TemplateColumns;
    // Rows per column are rounded up. For example, 10 templates give (10+3)/4 = 3 rows, so item 4
    // lands in row 1, column 1 and item 9 in row 0, column 3. With no templates the loop never
    // runs, so the zero row count is never divided by.
    for (int i = 0; i < m_templates.size(); ++i) {
        auto *item = new QRadioButton(m_templates.at(i), m_templateArea);
        // The button's id is its position in m_templates, which ItemIndex and btnokClick rely on.
        m_templateButtons->addButton(item, i);
        m_templateGrid->addWidget(item, i % rows, i / rows);
    }
}

int ReportLauncher::ItemIndex() const
{
    // checkedId gives -1 when no button is checked, which is the case right after loadTemplates.
    return m_templateButtons->checkedId();
}

void ReportLauncher::setItemIndex(int index)
{
    // An index with no button is ignored.
    if (QAbstractButton *item = m_templateButtons->button(index))
        item->setChecked(true);
}

void ReportLauncher::btnSearchClick()
{
    m_chosen.clear();
    enterprises->search();
}

void ReportLauncher::rowClicked(const QModelIndex &index)
{
    // With no rows, the click chooses nothing.
    m_chosen = enterprises->hasRows() ? enterprises->numberAt(index.row()) : QString();
}

bool ReportLauncher::enterpriseChosen()
{
    if (enterprises->hasRows() && !m_chosen.isEmpty())
        return true;
    ShowNotice(QStringLiteral("请先选择企业，然后选择文书模板！"), MsgIcon::Stop, this);
    return false;
}

void ReportLauncher::btnokClick()
{
    if (!enterpriseChosen())
        return;
    const int chosen = ItemIndex();
    if (chosen < 0) {
        ShowNotice(QStringLiteral("请选择文书模板！"), MsgIcon::Stop, this);
        return;
    }
    // The name is trimmed before it becomes ReportFile.
    openEditor(m_templates.at(chosen).trimmed());
}

void ReportLauncher::FlatButton1Click()
{
    if (!enterpriseChosen())
        return;
    FileDialogRequest request;
    request.caption = QStringLiteral("选择文件");
    request.filter = QStringLiteral("文件(*.doc *.docx *.wps)");
    request.parent = this;
    const QString path = fileDialogs().openFileName(request);
    // A cancelled dialog gives an empty path; a path that is not a regular file is also dropped
    // without a notice.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!IsReportDocument(path)) {
        ShowNotice(QStringLiteral("请选择Word或WPS文书文件(*.doc,*.docx,*.wps)！"), MsgIcon::Stop, this);
        return;
    }
    // The editor always gets an absolute path.
    openEditor(QFileInfo(path).absoluteFilePath());
}

void ReportLauncher::openEditor(const QString &file)
{
    lblts->show();
    // repaint paints the notice immediately, rather than at a later pass of the event loop.
    lblts->repaint();
    ReportRequest opening;
    opening.ReportFile = file;
    opening.ReportQYBH = m_chosen;
    // The guard tells whether the launcher was destroyed during the editor call; only a launcher
    // that still exists schedules hiding the notice.
    const QPointer<ReportLauncher> self = this;
    ShowReportEditor(m_edition, opening, this);
    // lblts is the timer's context object, so the hide call is dropped if the label is destroyed
    // first.
    if (self) // the notice goes a little later; the screen stays usable meanwhile
        QTimer::singleShot(noticeHideMs, lblts, &QWidget::hide);
}

void ReportLauncher::btncpbmbClick()
{
    ExecAndFree(new SubmissionTemplateMaintenance(m_edition));
    // The list is read again once the administration closes, so the template choice is lost.
    loadTemplates();
}

void ReportLauncher::FlatButton2Click()
{
    ExecAndFree(new EnterpriseRegisterForm(m_edition));
}

} // namespace bilu
