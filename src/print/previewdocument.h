#pragma once

#include "platform/report/displaylist.h"
#include "platform/report/measurer.h"
#include "platform/report/pagemodel.h"
#include "print/composition.h"
#include "print/previewprofile.h"
#include "print/printrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a preview window shows and does, without the window: it reloads the print layout,
// composes the pages from the open record, and saves and exports them.
namespace bilu {

class PreviewDocument
{
public:
    PreviewDocument(const PreviewProfile &profile, PrintRecordReader reader, const report::TextMeasurer &measurer,
                    std::optional<BlankSheet> blank = std::nullopt);

    // The creation of a preview: the layout reloaded for the logged-in user, the
    // characters per line read, the snap cleared, the pages composed. Raises
    // LayoutValueError (no pages then). A network blank sheet loads the layout of its
    // category from the server instead; a blank sheet reads no characters per line.
    void open();
    // After the print settings form closed: the layout and the characters per line are
    // read again and the snap cleared whatever the result; the pages are composed again
    // only when it was saved.
    void settingsClosed(bool saved);
    // Composes the pages again; on an error the pages shown before stay. A body paragraph
    // that could not be laid out is reported with message 26 (the pages end before it).
    void compose();

    const PreviewProfile &profile() const { return m_profile; }
    const std::optional<BlankSheet> &blankSheet() const { return m_blank; }
    const PreviewState &state() const { return m_state; }
    const report::PageModel &model() const { return m_model; }
    // The open record as it is now.
    PrintRecord record() const { return m_reader ? m_reader() : PrintRecord(); }
    const QList<report::DisplayPage> &pages() const { return m_pages; }

    // The signature prompt: the layout's sentence (or the usual one) and the date of the
    // record's end, "yyyy年M月d日" and two spaces (today when the record has none).
    QString signatureSentence() const;
    QString signatureDate() const;
    // Stores the sentence in the layout file in use for the next previews. Raises Error
    // when the file cannot be written (nothing changes then).
    void saveSignatureSentence(const QString &text);

    // <user folder>/导出文件; the program's 导出文件 for a standalone blank sheet.
    QString exportFolder() const;
    // The record name, "-", the person's name (kinds that name one) and the minute's time
    // stamp, with the extension; empty when that is no safe file name, so that the user
    // types one. A blank sheet: "空白笔录" and the time stamp.
    QString suggestedExportName(const QString &extension) const;
    // Writes the pages as a PDF file. Raises Error.
    void exportPdf(const QString &path) const;
    // Writes every page as a JPEG picture: the first under the path, the others with
    // "_2", "_3", ... before the extension. Returns the files written; raises Error.
    QStringList exportJpeg(const QString &path) const;

private:
    // The layout of the logged-in user, the characters per line; the snap cleared.
    void reload();

    const PreviewProfile &m_profile;
    PrintRecordReader m_reader;
    const report::TextMeasurer &m_measurer;
    std::optional<BlankSheet> m_blank;
    PreviewState m_state;
    report::PageModel m_model;
    QList<report::DisplayPage> m_pages;
};

// The message that names a body paragraph the layout could not place (shown with message
// 26 after the composition).
QString BodyFailureText(const BodyLayoutFailure &failure);

// Resolution of exported JPEG pages.
inline constexpr qreal JpegDotsPerInch = 150;

} // namespace bilu
