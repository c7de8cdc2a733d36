#pragma once

#include "records/editors/peredition.h"

#include "widgets/recordtable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace bilu {

struct DocumentExportDescription;

// The record list of a kind, as data: what the one list engine (src/records/lists) shows
// and which commands it offers. A kind's description fills it beside its editor's fields;
// the engine reads nothing else of the kind but its table, its editor and its viewer.

// A text filter: a label and an edit whose text, when it is not blank, must occur in the
// column as typed (blanks around it included).
struct ListFilter
{
    QString objectName;        // "edtBLMC"
    PerEdition<QString> label; // "笔录名称："
    QString column;            // "BLMC"
    int maxLength = 0;         // characters; 0: no limit
};

// A file export of the list (导出WORD文件, 导出笔录文件, ...). The command refuses, reads the
// current row's record again by its id, proposes a file name in the user's export folder
// and hands the record and the chosen path to the writer registered under `id`
// (records/lists/listexports.h); its button stays disabled until one is.
struct ListExport
{
    QString id;                    // the writer's name: "word", "bl", "xml", "json"
    QString objectName;            // "btnWORD"
    QString caption;               // "导出WORD文件"
    bool shown = true;             // the XML and JSON buttons are never shown
    PerEdition<QString> noRowText; // the refusal without a (clicked) row
    // The proposed name before the time stamp: {COLUMN} stands for the column's value
    // without leading and trailing blanks.
    QString nameTemplate = QStringLiteral("{BLMC}-{THDX_XM}");
    QString extension;             // "doc": the proposal's and the dialog's default
    QStringList patterns;          // the dialog's patterns as the system names them ("*.BL")
    QString filterLabel = QStringLiteral("文件");
    int pauseMs = 2000;            // "正在导出，请稍后..." stays this long after the writer
    PerEdition<QString> doneText;  // shown (message 24) after a successful export; empty: none
};

// A value of a record written into an exchange document or a JSON export: the element or
// member name and the column it comes from, and the form of its text.
struct RecordField
{
    enum class Form {
        Text,     // as stored (untrimmed); empty when blank up to the space
        DateTime, // "yyyy-MM-dd hh:mm:ss"; empty when NULL
        Date,     // "yyyy-MM-dd"; empty when NULL
    };
    QString name;
    QString column;
    Form form = Form::Text;
    // What a message calls it; empty: the caption of the kind's editor control for the
    // column, else the name.
    QString word = {};

    bool operator==(const RecordField &) const = default;
};

struct ListDescription
{
    bool built = false;          // the list exists: registered as a screen of the main windows
    PerEdition<QString> caption; // the form's caption ("笔录查询")
    // The first filter stands before the dates, the others after them.
    QList<ListFilter> filters;
    PerEdition<QString> dateLabel;     // "询问日期(起)："
    PerEdition<QString> dateOrderText; // the end day lies before the begin day
    PerEdition<int> beginDaysBack = 30; // the begin picker's first day: today minus this
    // The grid. Every row also carries its id and BLBH, unseen.
    QList<TableColumn> columns;
    // The command bar's buttons left to right, by name: btnNew, btnEdit, btnZcwh, btnDelete,
    // FlatButton8, the exports' buttons, btnImpBl, btntbrowse.
    PerEdition<QStringList> commands;

    // Refusals (caption "提示", error icon).
    PerEdition<QString> noRowText;             // 修改, 删除, 浏览录音录像文件
    PerEdition<QString> noRowAskAgainText;     // 再次询问
    PerEdition<QString> editorOpenText;        // 删除, the exports, the import, and 新建, 修改,
                                               // 再次询问, while the kind's editor shows
    PerEdition<QString> editorOpenRecordingsText; // 浏览录音录像文件

    // What the list offers and checks.
    PerEdition<bool> askAgain;   // 再次询问 (btnZcwh) is shown
    PerEdition<bool> blankRecord; // 新建空白笔录 (FlatButton8) is shown; it opens TfrmKBBL
    PerEdition<bool> sharing;    // 笔录分享 (FlatButton6) opens TfrmBLXX_FX
    PerEdition<bool> handover;   // 笔录接收移交 (FlatButton7) opens TfrmBLXX_YJ
    // 修改, 再次询问, 删除 and the exports need a row clicked since the kind's selected id was
    // last cleared (by 新建 or the editor's closing), not only a current row.
    PerEdition<bool> clickedRowGuard;
    // The exports and the import refuse while the kind's editor shows.
    PerEdition<bool> exportsCheckEditor;
    // 导出WORD文件: what it fills, and whether it reads the category's print settings for the
    // export (else it takes the session's layout as it stands).
    PerEdition<const DocumentExportDescription *> documentExport;
    PerEdition<bool> exportLoadsLayout = true;
    QList<ListExport> exports;
    // The record XML document's elements in order (exchange file, and the XML export unless
    // it has its own order), and the JSON export's members.
    PerEdition<QList<RecordField>> xmlFields;
    PerEdition<QList<RecordField>> xmlExportFields; // empty: xmlFields
    PerEdition<QList<RecordField>> jsonFields;
    // The import (导入笔录文件): the schema of the kind's documents in the program's "sys"
    // folder; columns that take a fixed text whatever the document holds (column, text);
    // whether imports number in a series of their own, without the kind letters, instead
    // of the editor's.
    QString importSchema;
    PerEdition<QList<std::pair<QString, QString>>> importFixed;
    PerEdition<bool> importOwnSeries;
};

} // namespace bilu
