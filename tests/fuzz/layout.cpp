// The print layout files on any bytes: the layout, its fixed-content items and its
// signature lines read as a preview reads them, the item syntax parsed as the previews and
// the print settings form parse it, and a record composed and paginated from them.
#include "fuzz_support.h"

#include "core/error.h"
#include "core/gbk.h"
#include "platform/report/measurer.h"
#include "print/composition.h"
#include "print/items.h"
#include "print/previewprofile.h"
#include "print/printsettings.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/usersettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace bilu;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::fail("write", path);
}

void parseItem(const QString &item)
{
    for (const ItemLetters letters : {ItemLetters::Preview, ItemLetters::SettingsForm}) {
        ItemCaption(item, letters);
        ItemSuffix(item, letters);
    }
    ItemBracedText(item);
    ItemVarNames(item);
    ItemWidth(item);
    ItemFlag(item);
    ItemAlignment(item);
    ItemBoxCaption(item);
    // An unchanged box writes the item back as it was; a changed one is read back changed.
    const bool ticked = ItemBoxTicked(item);
    FUZZ_CHECK(SavedItemValue(item, ticked) == item, item);
    const QString toggled = SavedItemValue(item, !ticked);
    FUZZ_CHECK(ItemBoxTicked(toggled) == !ticked, toggled);
}

} // namespace

int FuzzInitialize()
{
    LoadLocalSettings(QString());
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 4);
    parseItem(Gbk::decode(parts[0]));

    writeFile(LayoutFilePath(QString()), parts[1]);
    writeFile(ItemFilePath(QString()), parts[2]);
    writeFile(SignatureFilePath(QString()), parts[3]);
    LoadLocalSettings(QString());
    for (const QString &item : ReadItemLines(QString()))
        parseItem(item);
    ReadSignatureLines(QString());

    const report::FixedWidthMeasurer measurer;
    PrintLayout layout = Session().PrintLayout;
    PreviewState state;
    ReportComposer composer(InquiryPreviewProfile(), measurer, layout, Session().UserParams, state);
    CompositionSources sources;
    sources.paragraphs = {QStringLiteral("问：你好？"), QStringLiteral("答：好。")};
    for (int i = 0; i < 30; ++i)
        sources.paragraphs.append(QStringLiteral("答：第%1行，一段足够长的回答，让正文跨过一页纸的末尾。").arg(i));
    sources.values = [](const QString &) { return std::optional<QString>(QStringLiteral("值")); };
    try {
        const report::PageModel model = composer.Compose(sources);
        const QList<report::DisplayPage> pages = report::Paginator(measurer, sources.values).paginate(model);
        fuzz::note(QStringLiteral("composed, %1 body lines on %2 pages").arg(model.body.lines.size()).arg(pages.size()));
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("refused: ") + e.message());
    }
    return 0;
}
