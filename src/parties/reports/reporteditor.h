#pragma once

#include "parties/reports/reportstore.h"

#include "platform/office/reportdocument.h"
#include "services/edition.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace bilu {

// What an opener asks of the report editor.
struct ReportRequest
{
    QString ReportFile; // a template name as the 呈报模板 index lists it, or a document's full path; empty for a stored report
    QString ReportQYBH; // the report's enterprise
    QString ReportMode; // "" new report, "2" change the stored report, "9" copy it (saves insert under ReportQYBH)
    QString ReportNo;   // the stored report's number XH ("2" and "9")
};

// Shows the report editor of the edition modally and returns when it closes. Whatever
// fails, only the editor closes (with message 26), never the program.
void ShowReportEditor(const Edition &edition, const ReportRequest &request, QWidget *parent = nullptr);

// Replaces ShowReportEditor's work (tests of the openers record the request); an empty
// function restores the editor.
using ReportEditorOpening = std::function<void(const Edition &, const ReportRequest &, QWidget *)>;
ReportEditorOpening &ReportEditorOpener();

// A name with every "C", "F", "S" and digit removed: the report names proposed for a
// template such as "CF02责令改正指令书.doc".
QString ReducedReportName(const QString &name);

// The file name 另存为 proposes: the reduced name with every occurrence of its extension
// (from the last ".") removed, then the time as "yyyyMMddhhmmss" and the extension.
QString SaveAsFileName(const QString &reportFile, const QDateTime &now);

// The name prompt "请输入要保存的文书报告名称" (TfrmCQBG_WJM, TfrmCQBG_WJM_bd): three edits
// filled from the editor's name, document number and remark when the name is not empty;
// 确定 stores them trimmed, any other way out keeps them.
class ReportNamePrompt : public QDialog
{
    Q_OBJECT

public:
    ReportNamePrompt(const Edition &edition, ReportTexts &texts, QWidget *parent = nullptr);

    QLineEdit *edtWJMC = nullptr;
    QLineEdit *edtWH = nullptr;
    QLineEdit *edtBZ = nullptr;
    QPushButton *FlatButton3 = nullptr; // 确定

private:
    void FlatButton3Click();

    ReportTexts &m_texts;
};

// The report editor "文书呈请" (TfrmCQBG_OLE, TfrmCQBG_OLE_bd): opens a template filled for
// an enterprise, or a stored report, in the office window; stores it in WSBG or saves it as
// a file. The opener sets the request's fields, then calls FormShow (ShowReportEditor does).
class ReportEditor : public QDialog
{
    Q_OBJECT

public:
    explicit ReportEditor(const Edition &edition, QWidget *parent = nullptr);
    ~ReportEditor() override;

    const Edition &edition() const { return m_edition; }

    // The open fields (see ReportRequest) and the prompt's texts.
    QString ReportFile;
    QString ReportQYBH;
    QString ReportMode;
    QString ReportNo;
    ReportTexts Report; // ReportName, ReportWH, ReportBZ

    // Opens the template or loads the stored report. False when the editor must close
    // (a missing office application or file, a template that cannot be opened): the
    // message was shown. A failed load keeps the editor open without a document.
    bool FormShow();
    bool OPENfile(const QString &fileName);
    void LoadFromDB();

    void tbSaveDBClick();  // 保存到数据库
    void btnSaveClick();   // 另存为
    void ToolButton2Click(); // 关 闭

    bool hasDocument() const { return m_document.has_value(); }
    const office::ReportDocument *document() const { return m_document ? &*m_document : nullptr; }
    qint64 reportId() const { return m_reportId; }

    QToolButton *tbSaveDB = nullptr;
    QToolButton *ToolButton3 = nullptr; // 另存为
    QToolButton *ToolButton2 = nullptr; // 关 闭
    QLabel *lblState = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showDocument(office::ReportDocument document);
    void Button2Click();
    ReportUser user() const;

    Edition m_edition;
    QWidget *Panel3 = nullptr;
    std::optional<office::ReportDocument> m_document;
    qint64 m_reportId = 0;
};

} // namespace bilu
