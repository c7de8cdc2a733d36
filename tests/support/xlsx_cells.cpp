/*
 * Turns the first worksheet of an .xlsx file into a grid of text, taking its XML parts out of the
 * zip with the unzip tool. readXlsxCells loads the shared string table only when some cell has
 * type s, then walks the sheet: a row element pads the list up to its number, a c element sets the
 * current type and column, and a v element writes its text into the last row at that column.
 */
#include "support/xlsx_cells.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>

namespace bilu::test {
namespace {

QByteArray unzipMember(const QString &path, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // A timeout after 30 seconds or a nonzero exit, such as for a missing member, throws.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        throw std::runtime_error("unzip failed for " + member.toStdString());
    return unzip.readAllStandardOutput();
}

QStringList sharedStrings(const QString &path)
{
    QStringList strings;
    QXmlStreamReader xml(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inString = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            inString = true;
            current.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inString) {
            // Several t runs inside one si, as in rich text, are joined into one string; a t
            // outside an si is skipped.
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            strings << current;
            inString = false;
        }
    }
    return strings;
}

// "C12" -> column 2 (from 0).
int columnOf(QStringView ref)
{
    int column = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        // Letters count as base-26 digits with A as 1: "AB3" gives 1*26+2 = 28, returned as 27.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

} // namespace

QList<QStringList> readXlsxCells(const QString &path)
{
    const QByteArray sheet = unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QStringList strings;
    if (sheet.contains("t=\"s\""))
        strings = sharedStrings(path);

    QList<QStringList> rows;
    QXmlStreamReader xml(sheet);
    QString type;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int number = xml.attributes().value(QLatin1String("r")).toInt();
            // Rows are numbered from 1, so row r lands at index r-1 and skipped rows stay empty
            // lists.
            while (rows.size() < number)
                rows.append(QStringList());
        } else if (xml.name() == QLatin1String("c")) {
            type = xml.attributes().value(QLatin1String("t")).toString();
            column = columnOf(xml.attributes().value(QLatin1String("r")));
        } else if (xml.name() == QLatin1String("v") && !rows.isEmpty() && column >= 0) {
            const QString value = xml.readElementText();
            QStringList &row = rows.last();
            while (row.size() <= column)
                row.append(QString());
            // An s cell's value indexes the shared strings; value() gives empty text for an index
            // out of range.
            row[column] = type == QLatin1String("s") ? strings.value(value.toInt()) : value;
        }
    }
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    for (QStringList &row : rows) {
        while (row.size() < width)
            row.append(QString());
    }
    return rows;
}

} // namespace bilu::test
