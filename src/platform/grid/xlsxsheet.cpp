/*
 * Writes one XlsxSheet as an .xlsx workbook through libxlsxwriter. WriteXlsxSheet reserves a
 * hidden temporary name beside the target, and writeTo fills a workbook at that name: bold titles
 * in row 0, then each data row one row lower. Cells go through asNumber for numeric values and
 * asText for everything else. Workbook owns the libxlsxwriter handle, and check turns any failed
 * write into Error. The finished file is renamed over the target, and any exception removes the
 * temporary file.
 */
#include "platform/grid/xlsxsheet.h"

#include "core/error.h"
#include "core/gbk.h"
#include "core/librarytext.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace bilu {
namespace {

// Excel keeps 15 significant digits; longer integers (document numbers) stay text.
constexpr double LargestExactNumber = 999999999999999.0;

// Only integer and floating types count, so a numeric string stays text; NaN, infinity and
// magnitudes above the limit also fall back to text. For example, the LongLong 123456789012345678
// is written as the digits "123456789012345678".
std::optional<double> asNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isfinite(number) && std::fabs(number) <= LargestExactNumber)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString asText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return value.toString();
    }
}

class Workbook
{
public:
    explicit Workbook(const QString &path) : m_book(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book); // only after a failure: closing writes the file
    }
    lxw_workbook *get() const { return m_book; }
    // Clears m_book before closing, so the destructor does not close the same workbook a second
    // time; the returned code tells whether the file was written.
    lxw_error close()
    {
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book;
};

// Writes the sheet into the workbook at `path`; messages name the file the officer chose.
void writeTo(const QString &path, const QString &shown, const XlsxSheet &sheet)
{
    // Each libxlsxwriter call returns an error code; any failure becomes an Error naming the shown
    // path, with the library's own text attached.
    const auto check = [&shown](lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw WithLibraryText(Error(QStringLiteral("无法写入文件 %1").arg(shown)), QString::fromUtf8(lxw_strerror(error)));
    };
    Workbook book(path);
    if (!book.get())
        throw Error(QStringLiteral("无法创建文件 %1").arg(shown));
    lxw_worksheet *worksheet = workbook_add_worksheet(book.get(), nullptr);
    lxw_format *bold = workbook_add_format(book.get());
    format_set_bold(bold);

    // Column widths from the longest text, in Excel's units of one narrow character.
    QList<int> widths(sheet.titles.size(), 8);
    // Width is the GBK byte length plus 2, kept between 8 and 60. Four Chinese characters are 8
    // bytes, giving width 10. Cells in columns beyond the titles are written, but those columns
    // keep libxlsxwriter's default width.
    const auto measure = [&widths](int column, const QString &text) {
        if (column < widths.size())
            widths[column] = std::max(widths[column], std::min(60, int(Gbk::byteLength(text)) + 2));
    };

    for (int column = 0; column < sheet.titles.size(); ++column) {
        const QByteArray title = sheet.titles[column].toUtf8();
        check(worksheet_write_string(worksheet, 0, lxw_col_t(column), title.constData(), bold));
        measure(column, sheet.titles[column]);
    }
    for (int row = 0; row < sheet.rows.size(); ++row) {
        const QVariantList &cells = sheet.rows[row];
        for (int column = 0; column < cells.size(); ++column) {
            const QVariant &value = cells[column];
            // A null value leaves its cell empty, and so does a value whose text is empty.
            if (value.isNull())
                continue;
            // Data rows start at 1 because row 0 holds the titles.
            const auto excelRow = lxw_row_t(row + 1);
            const auto excelColumn = lxw_col_t(column);
            if (const auto number = asNumber(value)) {
                check(worksheet_write_number(worksheet, excelRow, excelColumn, *number, nullptr));
                // Measures Qt's text of the number, which may differ from what Excel displays.
                measure(column, value.toString());
                continue;
            }
            const QString text = asText(value);
            if (text.isEmpty())
                continue;
            check(worksheet_write_string(worksheet, excelRow, excelColumn, text.toUtf8().constData(), nullptr));
            measure(column, text);
        }
    }
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), widths[column], nullptr);
    // Only a close that succeeds leaves a complete workbook at the temporary path for the rename.
    check(book.close());
}

} // namespace

void WriteXlsxSheet(const QString &path, const XlsxSheet &sheet)
{
    const QFileInfo target(path);
    QString temporaryPath;
    {
        // Reserve a unique name beside the target; the workbook then writes over it.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                               + QStringLiteral(".XXXXXX"));
        // Keeps the reserved file when reserve goes out of scope. For a target /home/a/list.xlsx
        // the name is /home/a/.list.xlsx. with six random characters replacing XXXXXX.
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw WithLibraryText(Error(QStringLiteral("无法写入文件夹 %1").arg(target.absolutePath())), reserve.errorString());
        temporaryPath = reserve.fileName();
    }
    // The workbook creates the file anew, with the mode any new file gets.
    QFile::remove(temporaryPath);
    try {
        writeTo(temporaryPath, path, sheet);
        // Both paths are in the same directory, so the POSIX rename replaces an existing target in
        // one step.
        if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(path).constData()) != 0)
            throw WithLibraryText(Error(QStringLiteral("无法保存文件 %1").arg(path)), QString::fromLocal8Bit(std::strerror(errno)));
    } catch (...) {
        // Also runs when the rename fails, so no temporary file is left beside the target.
        QFile::remove(temporaryPath);
        throw;
    }
}

} // namespace bilu
