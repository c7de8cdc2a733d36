/*
 * Exports a table view's model to an .xlsx file. It first pulls every pending batch of rows, then
 * asks the file-dialog provider for a save path and normalises its extension. It then copies the
 * visible columns into an XlsxSheet and writes it. An Error thrown by the writer is shown as a
 * message and not passed on.
 */
#include "widgets/gridexport.h"

#include "core/error.h"
#include "core/paths.h"
#include "platform/grid/xlsxsheet.h"
#include "services/showmsg.h"
#include "widgets/filedialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace bilu {
namespace {

// The chosen name as an .xlsx file, or empty text for a name of another kind.
QString xlsxPath(const QString &chosen)
{
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffix.isEmpty())
        return chosen + QStringLiteral(".xlsx");
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return chosen;
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return chosen.left(chosen.size() - suffix.size()) + QStringLiteral("xlsx");
    return QString();
}

XlsxSheet sheetOf(const QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *header = grid->horizontalHeader();
    QList<int> columns;
    // Walks header positions rather than model columns, so a column the user dragged to the front
    // is written first; hidden columns are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            columns << logical;
    }
    XlsxSheet sheet;
    for (int column : std::as_const(columns))
        sheet.titles << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantList cells;
        for (int column : std::as_const(columns))
            cells << model->data(model->index(row, column), Qt::DisplayRole);
        sheet.rows << cells;
    }
    return sheet;
}

} // namespace

void ExportGridToExcel(QTableView *grid)
{
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    // Query models hand out their rows in batches; the file gets them all.
    while (model->canFetchMore(QModelIndex())) {
        const int rows = model->rowCount();
        model->fetchMore(QModelIndex());
        // A model that reports more rows but adds none would loop forever; stopping when the count
        // stays the same ends that loop.
        if (model->rowCount() == rows)
            break;
    }
    if (model->rowCount() == 0) {
        ShowMsg(24, QStringLiteral("数据为空不能导出！"), 0, grid);
        return;
    }

    const QString folder = ProgramFolder() + QStringLiteral("Exports/");
    if (!QDir().mkpath(folder))
        return;
    FileDialogRequest request;
    request.folder = folder;
    request.filter = QStringLiteral("*.xlsx");
    request.defaultSuffix = QStringLiteral("xlsx");
    request.parent = grid->window();
    const QString chosen = fileDialogs().saveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString path = xlsxPath(chosen);
    if (path.isEmpty())
        return;

    try {
        WriteXlsxSheet(path, sheetOf(grid));
    } catch (const Error &error) {
        ShowMsg(26, error.message(), 0, grid);
        return;
    }
    ShowMsg(24, QStringLiteral("成功导出到") + QDir::toNativeSeparators(path), 0, grid);
}

} // namespace bilu
