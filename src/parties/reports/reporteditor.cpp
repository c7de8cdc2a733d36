/*
 * Opens a report template or a stored report in an office application, lets the user edit it
 * there, and stores it in the database or saves it as a file. ShowReportEditor passes the request
 * to a replaceable opener, or it builds a ReportEditor, copies the request fields and calls
 * FormShow. FormShow opens a template through OPENfile and loads a stored report through
 * LoadFromDB; both hand the document to showDocument, which keeps the one working copy in
 * m_document. tbSaveDBClick gets name, number and remark from ReportNamePrompt, then inserts or
 * changes the stored row, while btnSaveClick writes a copy to a chosen file. Button2Click discards
 * the working copy on reload, close and destruction.
 */
#include "parties/reports/reporteditor.h"

#include "parties/reports/reportfill.h"
#include "templates/questiontemplate.h"

#include "core/clock.h"
#include "core/paths.h"
#include "platform/office/officeerror.h"
#include "platform/office/reportcontainer.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/filedialogs.h"
#include "widgets/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

const QString NoOfficeText = QStringLiteral("请先安装最新 WPS 软件!");
const QString NoFileText = QStringLiteral("文件不存在!");

// The hourglass while the office work runs.
class BusyCursor
{
public:
    // The destructor restores the cursor when the scope ends, also when an exception leaves it.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QToolButton *toolButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(96, 32);
    return button;
}

// The report file named by an opener: a name listed in the user's template folder, else a
// document chosen by its full path; empty when neither exists.
QString locateReportFile(const QString &fileName)
{
    // A plain template name is looked up in the template folder first. A path outside it is used
    // only if it is absolute and names a file, so a relative name not in the folder gives empty.
    const QString inFolder = ReportTemplatePath(fileName);
    if (!inFolder.isEmpty() && QFileInfo(inFolder).isFile())
        return inFolder;
    const QFileInfo chosen(fileName);
    if (chosen.isAbsolute() && chosen.isFile())
        return chosen.absoluteFilePath();
    return QString();
}

} // namespace

ReportEditorOpening &ReportEditorOpener()
{
    // One opener is shared by every call, and it starts empty, so the real editor is built until a
    // test sets one.
    static ReportEditorOpening opening;
    return opening;
}

void ShowReportEditor(const Edition &edition, const ReportRequest &request, QWidget *parent)
{
    if (ReportEditorOpener()) {
        ReportEditorOpener()(edition, request, parent);
        return;
    }
    auto *editor = new ReportEditor(edition, parent);
    // After exec the close deletes the editor. When FormShow fails, the editor is deleted here
    // without ever being shown.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ReportFile = request.ReportFile;
    editor->ReportQYBH = request.ReportQYBH;
    editor->ReportMode = request.ReportMode;
    editor->ReportNo = request.ReportNo;
    if (!editor->FormShow()) {
        delete editor;
        return;
    }
    editor->exec();
}

QString ReducedReportName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Only uppercase C, F, S and ASCII digits go, so "S1abc.wps" becomes "abc.wps" while
        // lowercase letters stay.
        if (c != u'C' && c != u'F' && c != u'S' && !(c >= u'0' && c <= u'9'))
            out += c;
    }
    return out;
}

QString SaveAsFileName(const QString &reportFile, const QDateTime &now)
{
    const QString reduced = ReducedReportName(reportFile);
    const qsizetype dot = reduced.lastIndexOf(u'.');
    // A name without a dot gets the time appended and no extension.
    const QString extension = dot < 0 ? QString() : reduced.mid(dot);
    QString stem = reduced;
    if (!extension.isEmpty())
        stem.remove(extension);
    return stem + now.toString(QStringLiteral("yyyyMMddhhmmss")) + extension;
}

// ----- The name prompt

ReportNamePrompt::ReportNamePrompt(const Edition &edition, ReportTexts &texts, QWidget *parent)
    : QDialog(parent), m_texts(texts)
{
    // The object name tells the network form from the standalone one.
    setObjectName(edition.isNetwork() ? QStringLiteral("frmCQBG_WJM") : QStringLiteral("frmCQBG_WJM_bd"));
    setWindowTitle(QStringLiteral("请输入要保存的文书报告名称"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    // Each row puts a caption in column 0 and an edit with its initial placeholder text in column
    // 1.
    const auto row = [&](int at, const QString &label, QLineEdit *&edit, const QString &name, const QString &initial) {
        edit = new QLineEdit(initial, this);
        edit->setObjectName(name);
        edit->setMinimumWidth(320);
        grid->addWidget(new QLabel(label, this), at, 0);
        grid->addWidget(edit, at, 1);
    };
    row(0, QStringLiteral("文书报告名称"), edtWJMC, QStringLiteral("edtWJMC"), QStringLiteral("XXX-文书报告"));
    row(1, QStringLiteral("文                   号"), edtWH, QStringLiteral("edtWH"), QStringLiteral("XX字[202300XX]号"));
    row(2, QStringLiteral("备                   注"), edtBZ, QStringLiteral("edtBZ"), QString());
    FlatButton3 = new QPushButton(QStringLiteral("确定"), this);
    FlatButton3->setObjectName(QStringLiteral("FlatButton3"));
    FlatButton3->setDefault(true);
    grid->addWidget(FlatButton3, 3, 1, Qt::AlignRight);
    // The stored texts replace the placeholders only when a name is set, so an empty name leaves
    // all three placeholders.
    if (!m_texts.WJM.isEmpty()) {
        edtWJMC->setText(m_texts.WJM);
        edtWH->setText(m_texts.WH);
        edtBZ->setText(m_texts.BZ);
    }
    connect(FlatButton3, &QPushButton::clicked, this, &ReportNamePrompt::FlatButton3Click);
}

void ReportNamePrompt::FlatButton3Click()
{
    // The texts change only here; closing the prompt any other way keeps what the editor held.
    m_texts = {edtWJMC->text().trimmed(), edtWH->text().trimmed(), edtBZ->text().trimmed()};
    accept();
}

// ----- The editor

ReportEditor::ReportEditor(const Edition &edition, QWidget *parent) : QDialog(parent), m_edition(edition)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("frmCQBG_OLE") : QStringLiteral("frmCQBG_OLE_bd"));
    setWindowTitle(QStringLiteral("文书呈请"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(1123, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    bar->addWidget(Panel3);
    tbSaveDB = toolButton(QStringLiteral("tbSaveDB"), QStringLiteral("保存到数据库"), this);
    tbSaveDB->setToolTip(QStringLiteral("保存后的文书报告在‘文书查询’里查看。"));
    ToolButton3 = toolButton(QStringLiteral("ToolButton3"), QStringLiteral("另存为"), this);
    ToolButton2 = toolButton(QStringLiteral("ToolButton2"), QStringLiteral("关 闭"), this);
    bar->addWidget(tbSaveDB);
    bar->addWidget(ToolButton3);
    bar->addWidget(ToolButton2);
    bar->addStretch(1);
    layout->addLayout(bar);
    // The document is edited in the office window; this panel says so.
    auto *Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel = new QVBoxLayout(Panel2);
    lblState = new QLabel(Panel2);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setAlignment(Qt::AlignCenter);
    lblState->setWordWrap(true);
    panel->addWidget(lblState);
    layout->addWidget(Panel2, 1);

    connect(tbSaveDB, &QToolButton::clicked, this, &ReportEditor::tbSaveDBClick);
    connect(ToolButton3, &QToolButton::clicked, this, &ReportEditor::btnSaveClick);
    connect(ToolButton2, &QToolButton::clicked, this, &ReportEditor::ToolButton2Click);
}

ReportEditor::~ReportEditor()
{
    // The working copy is closed without saving, so deleting the dialog by any path drops unsaved
    // edits.
    Button2Click();
}

void ReportEditor::showEvent(QShowEvent *event)
{
    // Centred on the screen, not over the window that opened it.
    if (!testAttribute(Qt::WA_Moved))
        PlaceWindow(this, nullptr);
    QDialog::showEvent(event);
}

void ReportEditor::resizeEvent(QResizeEvent *event)
{
    // The spacer keeps the buttons centred.
    Panel3->setFixedWidth(std::max(0, width() / 2 - 318));
    QDialog::resizeEvent(event);
}

ReportUser ReportEditor::user() const
{
    return {Session().CurrentUserNo, Session().CurrentDeptNo};
}

bool ReportEditor::FormShow()
{
    // Only a failed template open closes the editor. A stored report loaded next replaces the
    // template's document, and a failed load still returns true.
    if (!ReportFile.isEmpty() && !OPENfile(ReportFile))
        return false;
    if (!ReportNo.isEmpty())
        LoadFromDB();
    return true;
}

bool ReportEditor::OPENfile(const QString &fileName)
{
    office::LibreOffice office;
    // An installed office application or a registered office-window factory is enough to go on.
    if (!office.available() && !office::officeWindowFactory()) {
        ShowMsg(26, NoOfficeText, 0, this);
        return false;
    }
    try {
        // The enterprise is read before the file is located, so a database error also ends in
        // message 26 and false.
        const std::optional<QSqlRecord> enterprise = ReportEnterprise(m_edition.connection(), ReportQYBH);
        const QString path = locateReportFile(fileName);
        if (path.isEmpty()) {
            ShowMsg(26, NoFileText, 0, this);
            return false;
        }
        BusyCursor busy;
        office::ReportDocument document = office::ReportDocument::fromFile(path, office);
        // The placeholders are filled from the session's unit, the enterprise record (possibly
        // absent) and today's date.
        document.fill(ReportReplacements(SessionReportUnit(), enterprise, currentDate()));
        showDocument(std::move(document));
        return true;
    } catch (const office::OfficeUnavailable &) {
        ShowMsg(26, NoOfficeText, 0, this);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
    return false;
}

void ReportEditor::showDocument(office::ReportDocument document)
{
    office::LibreOffice office;
    document.show(office::MakeOfficeWindow(), office);
    // The document is kept only after it is shown, so a show that throws leaves m_document as it
    // was.
    m_document.emplace(std::move(document));
    lblState->setText(QStringLiteral("文书已在文字处理软件中打开。编辑后请在其中保存（Ctrl+S），再点击“保存到数据库”或“另存为”。"));
}

void ReportEditor::LoadFromDB()
{
    try {
        ReportStore store(m_edition.connection(), m_edition.kind());
        const std::optional<StoredReport> row = store.loadByNumber(ReportNo);
        // When no row has the number, the method returns without a message and the editor stays
        // without a stored report.
        if (!row)
            return;
        m_reportId = row->id;
        // The stored name becomes ReportFile, so the save prompt and 另存为 propose names from it.
        ReportFile = row->texts.WJM;
        Report.WH = row->texts.WH;
        Report.BZ = row->texts.BZ;
        const office::EmbeddedDocument stored = office::UnwrapDocument(row->WJNR);
        BusyCursor busy;
        // Any document opened earlier, such as a template from FormShow, is closed before the
        // stored one is shown.
        Button2Click();
        showDocument(office::ReportDocument::fromEmbedded(stored));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

void ReportEditor::tbSaveDBClick()
{
    const QFileInfo file(ReportFile);
    // For an existing absolute path only its file name is reduced; a template name is reduced as
    // it stands.
    Report.WJM = ReducedReportName(file.isAbsolute() && file.exists() ? file.fileName() : ReportFile);
    {
        // The prompt edits Report in place. The save below runs whether the prompt was confirmed
        // or not, keeping the earlier texts when it was not.
        auto *prompt = new ReportNamePrompt(m_edition, Report, this);
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->exec();
    }
    try {
        if (!m_document)
            throw Error(QStringLiteral("没有打开的文书，无法保存"));
        const QByteArray stored = office::WrapDocument(m_document->embedded());
        ReportStore store(m_edition.connection(), m_edition.kind());
        // With a number and any mode but "9", the loaded row is changed by id. Otherwise a row is
        // inserted and ReportNo and m_reportId take its values. So with mode "" a second save
        // changes the row just inserted, while with "9" every save inserts.
        if (!ReportNo.isEmpty() && ReportMode != QLatin1String("9")) {
            // An id of 0 means LoadFromDB found no row for ReportNo.
            if (m_reportId == 0)
                throw Error(QStringLiteral("文书报告%1不存在，未能保存").arg(ReportNo));
            store.change(m_reportId, Report, stored, user());
        } else {
            const StoredReport added = store.insert(ReportQYBH, Report, stored, user());
            ReportNo = added.XH;
            m_reportId = added.id;
        }
        ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    } catch (const Error &e) {
        // The enterprise, number and texts stay: the next save tries again.
        ShowMsg(26, e.message(), 0, this);
    }
}

void ReportEditor::btnSaveClick()
{
    const QString suggested = ReducedReportName(ReportFile);
    const qsizetype dot = suggested.lastIndexOf(u'.');
    FileDialogRequest request;
    request.caption = QStringLiteral("另存为");
    request.folder = ProgramFolder() + QStringLiteral("文书另存文件");
    // The folder is created first so the dialog can open in it.
    QDir().mkpath(request.folder);
    request.fileName = SaveAsFileName(ReportFile, currentDateTime());
    request.filter = QStringLiteral("文件(*.doc,*.docx,*.wps) (*.doc *.docx *.wps)");
    // The suffix comes from the reduced name after its last dot, without the dot, and is empty
    // when there is none.
    request.defaultSuffix = dot < 0 ? QString() : suggested.mid(dot + 1);
    request.parent = this;
    const QString target = fileDialogs().saveFileName(request);
    if (target.isEmpty())
        return;
    // Replacing an existing file needs Yes; any other answer returns without writing.
    if (QFileInfo::exists(target)
        && showMessage({QStringLiteral("提示"), QStringLiteral("文件已存在,是否替换现在的文件?"), MsgButtons::YesNo,
                        MsgIcon::Warning, this})
               != IdYes)
        return;
    try {
        if (!m_document)
            throw Error(QStringLiteral("没有打开的文书"));
        BusyCursor busy;
        office::LibreOffice office;
        m_document->saveAs(target, office);
    } catch (const Error &) {
        // Every Error, including having no open document, gets the same short message.
        showPlainMessage(QStringLiteral("保存失败!"), this);
    }
}

void ReportEditor::ToolButton2Click()
{
    close();
}

void ReportEditor::Button2Click()
{
    // The document is discarded and reset, so a later call with no document does nothing.
    if (m_document) {
        m_document->closeDiscard();
        m_document.reset();
    }
}

void ReportEditor::closeEvent(QCloseEvent *event)
{
    // Nothing is asked: what was not saved is dropped with the working copy.
    Button2Click();
    // The request fields are cleared after the working copy is dropped, so an editor closed this
    // way keeps no request.
    ReportFile.clear();
    ReportQYBH.clear();
    ReportMode.clear();
    ReportNo.clear();
    QDialog::closeEvent(event);
}

} // namespace bilu
