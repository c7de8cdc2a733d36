/*
 * Builds the read-only text of a record's content viewer from its database row and shows it.
 * ContentViewLines joins the kind's heading, or the record name plus blank lines, with the
 * conversation lines, masking enciphered content by SFJM. RecordContentView fetches the row of the
 * kind's selected id through RecordStore and publishes SFJM in the shared ViewEnciphered.
 * SharedContentView skips the database and shows the lines handed over in the process-wide
 * ShareView, one window at a time.
 */
#include "records/editors/contentviewer.h"

#include "records/editors/editorregistry.h"
#include "records/editors/recordform.h"
#include "records/editors/recordstore.h"

#include "core/fontnames.h"
#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/showmsg.h"
#include "widgets/screenregistry.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace bilu {

namespace {

const QString ShortMaskLine = QStringLiteral("****************内容已加密*******************");

// Values are trimmed of blanks, so a field holding only blanks counts as empty in the pieces
// below.
QString text(const QSqlRecord &row, const char *column)
{
    return TrimBlanks(fieldText(row, QLatin1String(column)));
}

// The conversation's lines; a line break at its end starts no further line.
QStringList contentLines(const QSqlRecord &row)
{
    QString content = RecordStore::editorText(fieldText(row, QStringLiteral("THNR")));
    // Example: "问：好\n答：是\n" gives ["问：好", "答：是"], with no trailing empty line.
    if (content.endsWith(QLatin1Char('\n')))
        content.chop(1);
    return content.split(QLatin1Char('\n'));
}

} // namespace

QString ParticularsSentence(const QSqlRecord &row)
{
    QString sentence = text(row, "thdx_xm");
    // A piece is added only when its column is non-empty, with its prefix before and optional
    // suffix after: an xl of "高中" adds "，高中文化程度".
    const auto piece = [&](const char *column, const QString &before, const QString &after = QString()) {
        const QString value = text(row, column);
        if (!value.isEmpty())
            sentence += before + value + after;
    };
    piece("thdx_cym", QStringLiteral("，曾用名"));
    piece("thdx_xb", QStringLiteral("，"));
    // Only the first ten characters are parsed, so a stored "1980-05-03 00:00:00" still gives
    // "1980年05月03日出生"; any other form fails isValid and is left out.
    const QDate birth = QDate::fromString(text(row, "thdx_csrq").left(10), QStringLiteral("yyyy-MM-dd"));
    if (birth.isValid())
        sentence += QStringLiteral("，") + birth.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("出生");
    piece("thdx_mz", QStringLiteral("，"));
    piece("thdx_zzmm", QStringLiteral("，"));
    piece("thdx_xl", QStringLiteral("，"), QStringLiteral("文化程度"));
    piece("thdx_jg", QStringLiteral("，籍贯"));
    piece("thdx_zw", QStringLiteral("，职务"));
    piece("thdx_jtzz", QStringLiteral("，家住"));
    piece("thdx_lxfs", QStringLiteral("，联系方式"));
    return sentence;
}

QStringList InquiryViewHeading(const QSqlRecord &row)
{
    return {text(row, "BLMC"), QString(), text(row, "thdx_xm") + QLatin1Char(':') + text(row, "bllb"),
            QString(), ParticularsSentence(row), QString()};
}

QStringList ContentViewLines(const KindDescription &kind, const QSqlRecord &row)
{
    bool ok = false;
    // An empty or non-numeric SFJM leaves ok false and counts as not enciphered, so the
    // conversation is shown.
    const int flag = text(row, "SFJM").toInt(&ok);
    if (ok && flag == 1)
        return {ShortMaskLine};
    QStringList lines;
    // A kind with its own heading function replaces the record name and blank lines entirely.
    if (kind.viewerHeading) {
        lines = kind.viewerHeading(row);
    } else {
        lines << text(row, "BLMC");
        for (int i = 0; i < kind.viewerBlankLines; ++i)
            lines << QString();
    }
    // Content marked enciphered in any other way is not shown either.
    return lines + (ok && flag != 0 ? QStringList{ShortMaskLine} : contentLines(row));
}

RecordContentView::RecordContentView(const KindDescription &kind, EditionKind edition, QWidget *parent)
    : TSkinFormmin(parent)
{
    setObjectName(kind.viewerName(edition));
    setUp(kind.viewerFontPixels[edition]);
    EditorShared &values = EditorRegistry::shared(kind, edition);
    // Reset before loading, so a missing row or a failed fetch leaves the view reported as not
    // enciphered.
    values.ViewEnciphered = 0;
    if (!values.SelectedId.isEmpty())
        LoadRecordView(kind, edition);
}

RecordContentView::RecordContentView(int fontPixels, QWidget *parent) : TSkinFormmin(parent)
{
    setUp(fontPixels);
}

void RecordContentView::setUp(int fontPixels)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("笔录内容查看"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("myMemo"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(fontFamilyForName(QStringLiteral("宋体")));
    font.setPixelSize(fontPixels);
    m_memo->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    resize(601, 442);
}

void RecordContentView::LoadRecordView(const KindDescription &kind, EditionKind edition)
{
    EditorShared &values = EditorRegistry::shared(kind, edition);
    try {
        const RecordStore store(kind, Edition(edition).connection(), edition);
        const std::optional<QSqlRecord> row = store.fetch(values.SelectedId);
        if (!row)
            return;
        bool ok = false;
        const int flag = text(*row, "SFJM").toInt(&ok);
        // A non-numeric SFJM is published as 0, matching ContentViewLines, which then shows the
        // content.
        values.ViewEnciphered = ok ? flag : 0;
        m_memo->setPlainText(ContentViewLines(kind, *row).join(QLatin1Char('\n')));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

SharedView &ShareView()
{
    static SharedView view;
    return view;
}

SharedContentView::SharedContentView(QWidget *parent) : RecordContentView(16, parent)
{
    setObjectName(QStringLiteral("frmBLXX_NRCK_W"));
    // Handed over as it is stored: enciphered content shows its cipher text.
    if (!ShareView().ShareViewBLBH.isEmpty())
        myMemo()->setPlainText(ShareView().ShareViewLines.join(QLatin1Char('\n')));
}

SharedContentView *SharedContentView::openShared()
{
    // The window deletes itself on close, and the QPointer then turns null, so the next call makes
    // a fresh viewer.
    static QPointer<SharedContentView> instance;
    if (!instance)
        instance = new SharedContentView;
    BringWindowForward(instance);
    return instance;
}

} // namespace bilu
