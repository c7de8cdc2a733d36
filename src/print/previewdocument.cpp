/*
 * Holds what a print preview shows and does, apart from the window. It reloads the logged-in
 * user's print layout into the session and composes the open record, or a blank sheet, into a page
 * model and display pages. It then writes those pages out as PDF or JPEG files. open() runs
 * reload() and then compose(); settingsClosed() runs reload() again and composes only after a
 * save. compose() works on copies of the session layout and the preview state and commits them
 * together with the new pages, so the exports read the pages of the last composition that
 * succeeded.
 */
#include "print/previewdocument.h"

#include "core/clock.h"
#include "core/datepattern.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textutils.h"
#include "platform/report/paginator.h"
#include "platform/report/renderer.h"
#include "print/layouterrorlog.h"
#include "print/reportvalues.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace bilu {

PreviewDocument::PreviewDocument(const PreviewProfile &profile, PrintRecordReader reader,
                                 const report::TextMeasurer &measurer, std::optional<BlankSheet> blank)
    : m_profile(profile), m_reader(std::move(reader)), m_measurer(measurer), m_blank(blank)
{
}

void PreviewDocument::open()
{
    // Set before the first reload and composition; reload() clears only the snap fields, so later
    // compositions keep whatever value the composer commits here.
    m_state.FixedLineCount = 1;
    reload();
    compose();
}

void PreviewDocument::reload()
{
    SessionState &session = Session();
    // The snap is cleared before any load can fail, so a LayoutValueError below still leaves it at
    // zero.
    m_state.SnapOffset = 0;
    m_state.SnapLine = 0;
    if (m_blank) {
        // A failed load has shown its message and leaves the layout as it was.
        if (m_blank->edition == EditionKind::Network)
            LoadUserSettings(session.PrintLayout.lb);
        else
            LoadLocalSettings(session.CurrentUserNo);
        return;
    }
    LoadLocalSettings(session.CurrentUserNo);
    const QString chars = session.UserParams.print_line_zs;
    // An empty print_line_zs keeps 28. Otherwise surrounding blanks are ignored, so " 32 " gives
    // 32, while "3x" raises LayoutValueError and leaves CharsPerLine as it was.
    int charsPerLine = 28;
    if (!chars.isEmpty()) {
        bool ok = false;
        charsPerLine = chars.trimmed().toInt(&ok);
        if (!ok)
            throw LayoutValueError(QStringLiteral("print_line_zs"), chars);
    }
    m_state.CharsPerLine = charsPerLine;
}

void PreviewDocument::settingsClosed(bool saved)
{
    reload();
    if (saved)
        compose();
}

void PreviewDocument::compose()
{
    SessionState &session = Session();
    const PrintRecord shown = record();
    // values is a local that the provider captures by reference, so the provider is valid only
    // within this call; Compose and paginate both use it before it goes out of scope.
    const ReportValues values(*m_profile.values, shown, OverrideFilePath());
    const report::ValueProvider provider = [&values](const QString &name) { return values.value(name); };
    const LayoutErrorLog log(UserFolderPath());

    // The layout's write-backs and the state change only with a composition that succeeds.
    PrintLayout layout = session.PrintLayout;
    PreviewState state = m_state;
    ReportComposer composer(m_profile, m_measurer, layout, session.UserParams, state);
    composer.setBlankSheet(m_blank);
    report::PageModel model = composer.Compose({shown.bodyLines, provider, &log});
    // If Compose or paginate throws, the copies are dropped, and the session layout, m_state,
    // m_model and m_pages keep the previous composition.
    QList<report::DisplayPage> pages = report::Paginator(m_measurer, provider).paginate(model);

    // Committed only after both steps returned; the message below comes after the commit, so the
    // pages that end early are already the ones held.
    session.PrintLayout = layout;
    m_state = state;
    m_model = std::move(model);
    m_pages = std::move(pages);

    // The log has its line; the officer learns that the body shown ends early, so that
    // a record is never printed short as if complete.
    if (const std::optional<BodyLayoutFailure> &failure = composer.bodyFailure())
        ShowMsg(26, BodyFailureText(*failure));
}

QString BodyFailureText(const BodyLayoutFailure &failure)
{
    // The rest of the failing paragraph is trimmed and cut to 20 characters plus an ellipsis, and
    // the zero-based index is shown one-based: paragraph 2 with a 30-character rest reads 第3段 with
    // its first 20 characters.
    constexpr qsizetype Shown = 20;
    QString rest = failure.rest.trimmed();
    if (rest.size() > Shown)
        rest = rest.left(Shown) + QStringLiteral("…");
    return QStringLiteral("笔录内容第%1段（%2）无法排版：%3。预览中的笔录内容到此段之前为止，不完整。")
        .arg(failure.paragraph + 1)
        .arg(rest, failure.message);
}

QString PreviewDocument::signatureSentence() const
{
    // A blank sheet's prompt keeps the form's own texts.
    if (m_blank)
        return QStringLiteral("以上笔录我已看过，与我所说的相符。");
    // An empty sentence in the layout falls back to the same fixed sentence a blank sheet uses.
    const QString sentence = Session().PrintLayout.dyqmts;
    return sentence.isEmpty() ? QStringLiteral("以上笔录我已看过，与我所说的相符。") : sentence;
}

QString PreviewDocument::signatureDate() const
{
    if (m_blank)
        return QStringLiteral("2017年1月1日  ");
    const PrintRecord shown = record();
    // When the record's moment for the profile's date control formats to an empty string, the
    // current date is used instead; either result gets two trailing spaces.
    QString date = FormatDatePattern(QStringLiteral("yyyy年M月d日"), shown.moment(m_profile.signatureDateControl));
    if (date.isEmpty())
        date = FormatDatePattern(QStringLiteral("yyyy年M月d日"), currentDateTime());
    return date + QStringLiteral("  ");
}

void PreviewDocument::saveSignatureSentence(const QString &text)
{
    const QString file = LayoutFilePath(CategorySuffix());
    // The file is written before the session is touched, so a failed write raises Error and the
    // session keeps its old sentence.
    if (!WriteIniString(file, QStringLiteral("其他设置"), QStringLiteral("dyqmts"), text))
        throw Error(QStringLiteral("无法写入文件%1").arg(file));
    Session().PrintLayout.dyqmts = text;
}

QString PreviewDocument::exportFolder() const
{
    if (m_blank && m_blank->edition == EditionKind::Standalone)
        return ProgramFolder() + QStringLiteral("导出文件");
    return UserFolderPath(QStringLiteral("导出文件"));
}

QString PreviewDocument::suggestedExportName(const QString &extension) const
{
    if (m_blank)
        return QStringLiteral("空白笔录") + currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")) + extension;
    const PrintRecord shown = record();
    QString name = TrimBlanks(shown.text(m_profile.recordNameControl)) + QLatin1Char('-');
    if (!m_profile.personNameControl.isEmpty())
        name += TrimBlanks(shown.text(m_profile.personNameControl));
    name += currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")) + extension;
    // The name joins the trimmed record name, a dash, the optional person name and a twelve-digit
    // minute stamp. If IsSafeFileName rejects it, the caller gets an empty string, not an altered
    // name.
    return IsSafeFileName(name) ? name : QString();
}

void PreviewDocument::exportPdf(const QString &path) const
{
    report::writePdf(path, m_pages);
}

QStringList PreviewDocument::exportJpeg(const QString &path) const
{
    const QFileInfo info(path);
    QStringList written;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        // Page 1 keeps the path as given; page i+1 goes beside it as base_(i+1).suffix, so
        // out.page.jpg yields out.page.jpg, out.page_2.jpg, out.page_3.jpg.
        const QString file = i == 0 ? path
                                    : info.dir().filePath(info.completeBaseName() + QStringLiteral("_%1.").arg(i + 1)
                                                          + info.suffix());
        const QImage image = report::renderPageImage(m_pages[i], JpegDotsPerInch, report::RenderTarget::Print);
        // QSaveFile replaces the target only on commit, so a failed page leaves no partial file
        // under its name. Pages already written stay, and the Error ends the loop.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPEG", 90) || !out.commit())
            throw Error(QStringLiteral("无法写入文件%1").arg(file));
        written.append(file);
    }
    return written;
}

} // namespace bilu
