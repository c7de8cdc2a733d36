/*
 * Backs the print settings form. It holds key lists and helpers that convert between the form's
 * controls and the layout's INI values. SavePrintSettings checks the typed values and writes the
 * layout, item, signature and unit files; RestorePrintDefaults copies the shipped defaults.
 * SavePrintSettings checks every margin before it writes anything, builds the new layout in a
 * copy, and assigns it to the caller's layout and params only after every file save returned. The
 * uniform or per-category scope picks the file family through the suffix passed to the path
 * helpers.
 */
#include "print/printsettings.h"

#include "core/error.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/textutils.h"
#include "print/items.h"
#include "services/printlayoutfiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <array>

namespace bilu {
namespace {

const QString UnitInfoSection = QStringLiteral("UnitInfo");
const QString CategorySection = QStringLiteral("笔录类别");

// Keys of the layout sections the form has no control for: a save writes the layout's
// member; the first four of the other set it never writes (they keep what the file holds).
const QSet<QString> &memberKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("blmc_topline"), QStringLiteral("blmc_topline_top"), QStringLiteral("blmc_topline_top_d"),
        QStringLiteral("gdnr_topline"), QStringLiteral("gdnr_topline_top"), QStringLiteral("gdnr_blsy_hs"),
        QStringLiteral("thnr_hs"),      QStringLiteral("dcthnrqz"),         QStringLiteral("dyqmts"),
    };
    return keys;
}

// The save loop skips these keys. Of them, pagewidth and pageheight are written by the page block
// from the margins instead.
const QSet<QString> &unwrittenKeys()
{
    static const QSet<QString> keys = {QStringLiteral("thnr_linespace"), QStringLiteral("footer_height"),
                                       QStringLiteral("footer_fgx"), QStringLiteral("blmc_"),
                                       QStringLiteral("pagewidth"), QStringLiteral("pageheight")};
    return keys;
}

const QString CountSection = QStringLiteral("谈话次数设置");

// Pairs a margin key with the side word of its refusal message; the array order fixes which
// margin[] index holds which side.
struct Margin
{
    const char16_t *key;
    const char16_t *side;
};
// The order of the margin check.
constexpr std::array<Margin, 4> CheckedMargins = {{{u"leftmargin", u"左"},
                                                   {u"rightmargin", u"右"},
                                                   {u"topmargin", u"上"},
                                                   {u"bottommargin", u"下"}}};

QString sysFile(const QString &name)
{
    return UserFolderPath(QStringLiteral("sys/") + name);
}

QString shippedDefault(const char *name)
{
    return joinPath(ProgramFolder(), QStringLiteral("sys/") + QLatin1String(name));
}

// Turns a failed IniFile save into an Error naming the file, which ends SavePrintSettings before
// the caller's layout is updated.
void saveOrRaise(IniFile &file)
{
    if (!file.save())
        throw Error(QStringLiteral("无法写入文件“%1”").arg(file.path()));
}

} // namespace

// Position fields that a save never leaves empty: any left blank is set to "0" before the layout
// is written.
const QStringList &PositionKeys()
{
    static const QStringList keys = {
        QStringLiteral("dwmc_left"),        QStringLiteral("dwmc_top"),         QStringLiteral("dwmc_jj"),
        QStringLiteral("dwmc1_left"),       QStringLiteral("dwmc1_top"),        QStringLiteral("dwmc1_jj"),
        QStringLiteral("blmc_left"),        QStringLiteral("blmc_top"),         QStringLiteral("blmc_jj"),
        QStringLiteral("thcs_left"),        QStringLiteral("thcs_top"),         QStringLiteral("thcs_jj"),
        QStringLiteral("gdnr_left"),        QStringLiteral("gdnr_top"),         QStringLiteral("header_left"),
        QStringLiteral("header_top"),       QStringLiteral("footer_blqm_left"), QStringLiteral("footer_blqm_top"),
        QStringLiteral("footer_ym_left"),   QStringLiteral("footer_ym_top"),
    };
    return keys;
}

// Each placed object's prefix with the key of its alignment choice. SavePrintSettings uses these
// pairs to tell whether the _left and _top of that prefix were placed by hand.
const QList<AlignedPosition> &AlignedPositions()
{
    static const QList<AlignedPosition> positions = {
        {QStringLiteral("dwmc"), QStringLiteral("dwmc_align")},
        {QStringLiteral("dwmc1"), QStringLiteral("dwmc1_align")},
        {QStringLiteral("blmc"), QStringLiteral("blmc_align")},
        {QStringLiteral("thcs"), QStringLiteral("thcs_align")},
        {QStringLiteral("footer_blqm"), QStringLiteral("footer_blqm_align")},
        {QStringLiteral("footer_ym"), QStringLiteral("footer_ym_wz")},
        {QStringLiteral("header"), QStringLiteral("header_align")},
        {QStringLiteral("gdnr"), QStringLiteral("gdnr_align")},
    };
    return positions;
}

// Values the composition computes and the form shows. A shown value equal to the computed one is
// not taken as typed unless its object is placed by hand; see kept in SavePrintSettings.
const QStringList &ComputedKeys()
{
    static const QStringList keys = {
        QStringLiteral("dwmc_left"),        QStringLiteral("dwmc_top"),        QStringLiteral("dwmc1_left"),
        QStringLiteral("dwmc1_top"),        QStringLiteral("blmc_left"),       QStringLiteral("blmc_top"),
        QStringLiteral("gdnr_left"),        QStringLiteral("gdnr_top"),        QStringLiteral("gdnr_blsy_hs"),
        QStringLiteral("header_left"),      QStringLiteral("header_top"),      QStringLiteral("footer_blqm_left"),
        QStringLiteral("footer_blqm_top"),  QStringLiteral("footer_ym_left"),  QStringLiteral("footer_ym_top"),
    };
    return keys;
}

const QStringList &DigitKeys()
{
    static const QStringList keys = PositionKeys() + QStringList{QStringLiteral("gdnr_linespace")};
    return keys;
}

const QStringList &MarginKeys()
{
    static const QStringList keys = {QStringLiteral("leftmargin"), QStringLiteral("topmargin"),
                                     QStringLiteral("rightmargin"), QStringLiteral("bottommargin")};
    return keys;
}

// Each margin is multiplied by 10 and by 3.77953 before rounding, and both results are subtracted
// from the rounded page width; a margin of 2.5 gives 94.488 before rounding. The width is
// formatted with no decimals.
QString PageWidthForMargins(double left, double right)
{
    constexpr double A4Width = 793.7013;
    constexpr double UnitsPerMillimetre = 3.77953;
    const double width = RoundToDigits(0, A4Width) - RoundToDigits(0, left * 10 * UnitsPerMillimetre)
                         - RoundToDigits(0, right * 10 * UnitsPerMillimetre);
    return QString::number(width, 'f', 0);
}

const QStringList &PageNumberStyles()
{
    static const QStringList styles = {QStringLiteral("显示第X页码值、共X页码值"), QStringLiteral("只显示第X页码值"),
                                       QStringLiteral("只显示共X页码值"), QStringLiteral("不显示第X页码值、共X页码值")};
    return styles;
}

namespace {
// Parallel to PageNumberStyles(): the style at index i is stored as the code at index i, so the
// first text maps to "3" and the second to "1".
const QStringList PageNumberCodes = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")};
}

QString PageNumberStyleCode(const QString &text)
{
    // Text not in the list gives an empty code, and the save then writes nothing for that key.
    const qsizetype i = PageNumberStyles().indexOf(text);
    return i < 0 ? QString() : PageNumberCodes[i];
}

QString PageNumberStyleText(const QString &code)
{
    const qsizetype i = PageNumberCodes.indexOf(code);
    return i < 0 ? QString() : PageNumberStyles()[i];
}

QString ItemBoxCaption(const QString &value)
{
    // The caption falls back to the suffix when the item has none; both colon forms are stripped
    // so the box label ends without one.
    QString caption = ItemCaption(value, ItemLetters::SettingsForm);
    if (caption.isEmpty())
        caption = ItemSuffix(value, ItemLetters::SettingsForm);
    caption.remove(u'：');
    caption.remove(u':');
    return caption;
}

bool ItemBoxTicked(const QString &value)
{
    // An item shows as ticked when it starts with S or W, which includes WS.
    return value.startsWith(u'S') || value.startsWith(u'W');
}

QString SavedItemValue(const QString &value, bool ticked)
{
    // An unchanged tick returns the item untouched. Otherwise "WSx" unticked becomes "Fx", "Fx"
    // ticked becomes "Sx", and "x" ticked becomes "Sx".
    if (ticked == ItemBoxTicked(value))
        return value;
    // Only the show flag changes, so the rest of the item comes back as it was: the flag
    // the item starts with ("WS", "S", "W" or "F") is replaced, an item without one gets
    // the new flag in front.
    qsizetype flag = 0;
    if (value.startsWith(u"WS"))
        flag = 2;
    else if (value.startsWith(u'S') || value.startsWith(u'W') || value.startsWith(u'F'))
        flag = 1;
    return (ticked ? QStringLiteral("S") : QStringLiteral("F")) + value.mid(flag);
}

QList<QPoint> ItemBoxPositions(const QList<int> &widths, int groupWidth)
{
    QList<QPoint> positions;
    // Boxes flow left to right from (10, 20) and wrap to a new row 25 lower at x 10. With widths
    // 100, 100 and 100 in a group 250 wide, they land at (10,20), (110,20) and (10,45), because
    // only 40 remains after the second box.
    int left = 10;
    int top = 20;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        positions.append({left, top});
        left += widths[i];
        // The next box starts a row of its own when it would pass the group's edge.
        if (i + 1 < widths.size() && groupWidth - left < widths[i + 1]) {
            left = 10;
            top += 25;
        }
    }
    return positions;
}

QStringList PrintSettingsCategories()
{
    QStringList categories;
    // Categories are the non-empty values of the category section in the user's template index;
    // when none are found, three built-in categories are returned.
    const IniFile index(UserFolderPath(QStringLiteral("提问模板/zdxx.ini")));
    for (const auto &entry : index.entries(CategorySection)) {
        if (!entry.second.isEmpty())
            categories.append(entry.second);
    }
    if (categories.isEmpty())
        categories = {QStringLiteral("谈话笔录"), QStringLiteral("讯问笔录"), QStringLiteral("询问笔录")};
    return categories;
}

namespace {

QString scopeSuffix(LayoutScope scope, const QString &category)
{
    return scope == LayoutScope::PerCategory ? CategoryFileSuffix(category) : QString();
}

} // namespace

QString ShownLayoutSuffix(LayoutScope scope, const QString &category)
{
    return scope == LayoutScope::PerCategory ? CategorySuffix(QStringLiteral("1"), category) : QString();
}

QString SettingsItemFile(LayoutScope scope, const QString &category)
{
    return ItemFilePath(scopeSuffix(scope, category));
}

QString SettingsSignatureFile(LayoutScope scope, const QString &category)
{
    return SignatureFilePath(scopeSuffix(scope, category));
}

std::optional<SaveRefusal> SavePrintSettings(PrintSettingsValues &values, PrintLayout &layout, UserParams &params)
{
    // A pasted line break cannot stay in an INI value: it is stored as a space.
    auto text = [&values](const QString &key) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        // Each read copies the value, replaces every form of line break with a space and trims
        // blanks; a missing key reads as empty.
        return TrimBlanks(QString(values.texts.value(key)).replace(breaks, QStringLiteral(" ")));
    };

    // Margins: every refusal comes before the first write.
    double margin[4] = {};
    for (std::size_t i = 0; i < CheckedMargins.size(); ++i) {
        const QString key = QString::fromUtf16(CheckedMargins[i].key);
        const QString typed = text(key);
        const std::optional<double> number = MarginValue(typed);
        // Empty text and "0" are refused before parsing. A parsed value at or below zero, such as
        // "-1" or "0.0", gets the same message, and text MarginValue cannot parse, such as "abc",
        // gets the second one.
        if (typed.isEmpty() || typed == u"0" || (number && *number <= 0))
            return SaveRefusal{key, QStringLiteral("页边距'%1'不能为空，不能为0，请确认！")
                                        .arg(QString::fromUtf16(CheckedMargins[i].side))};
        if (!number)
            return SaveRefusal{key, QStringLiteral("'%1' is not a valid floating point value").arg(typed)};
        margin[i] = *number;
    }
    for (const QString &key : PositionKeys()) {
        // Blank position fields are written back into values as "0", so the caller's form values
        // change and the write loop below stores "0".
        if (text(key).isEmpty())
            values.texts[key] = QStringLiteral("0");
    }
    const bool perCategory = values.scope == LayoutScope::PerCategory;
    QString suffix;
    if (perCategory) {
        // CategoryFileSuffix may raise Error; it becomes a refusal with no key, still before any
        // file is written.
        try {
            suffix = CategoryFileSuffix(values.category);
        } catch (const Error &e) {
            return SaveRefusal{QString(), e.message()};
        }
    }

    // All changes go to this copy; the caller's layout and params are replaced only at the end,
    // after every save succeeded.
    PrintLayout written = layout;
    IniFile layoutFile(LayoutFilePath(suffix));
    // A category's first save starts its file from the uniform one, which the form showed.
    const std::optional<IniFile> startedFrom =
        layoutFile.existed() || suffix.isEmpty() ? std::nullopt : std::optional<IniFile>(LayoutFilePath(QString()));
    // The value a key keeps instead of the one shown: the stored one, for a computed value
    // shown as the last composition left it, of an object that is not placed "自定义".
    auto kept = [&](const LayoutKey &k, const QString &shown) -> std::optional<QString> {
        // For example, a shown blmc_left equal to the computed one keeps the stored value, but
        // when blmc_align reads CustomPlace the shown number is written as it stands. Keys outside
        // ComputedKeys never take the stored value.
        const auto computed = values.computed.constFind(k.key);
        if (computed == values.computed.cend() || *computed != shown || !ComputedKeys().contains(k.key))
            return std::nullopt;
        for (const AlignedPosition &p : AlignedPositions()) {
            const bool ofPair = k.key == p.prefix + QStringLiteral("_left") || k.key == p.prefix + QStringLiteral("_top");
            if (ofPair && text(p.alignKey) == CustomPlace)
                return std::nullopt;
        }
        // For a category without its own file yet, the stored value comes from the uniform file,
        // since the form was filled from it.
        return startedFrom ? startedFrom->value(k.section, k.key) : layoutFile.value(k.section, k.key);
    };
    const double left = margin[0], right = margin[1], top = margin[2], bottom = margin[3];
    written.leftmargin = left;
    written.rightmargin = right;
    written.topmargin = top;
    written.bottommargin = bottom;
    written.pagewidth = PageWidthForMargins(left, right);
    written.pageheight = QStringLiteral("854");
    // The file gets the margin texts as typed after line-break cleanup, while the layout holds the
    // parsed numbers.
    for (const QString &key : {QStringLiteral("leftmargin"), QStringLiteral("rightmargin"),
                               QStringLiteral("bottommargin"), QStringLiteral("topmargin")})
        layoutFile.setValue(PageSection, key, text(key));
    layoutFile.setValue(PageSection, QStringLiteral("pagewidth"), written.pagewidth);
    layoutFile.setValue(PageSection, QStringLiteral("pageheight"), written.pageheight);

    for (const LayoutKey &k : layoutKeys()) {
        if (unwrittenKeys().contains(k.key))
            continue;
        // Each layout key reaches its QString member through a pointer to member, so edits here
        // change the written copy directly.
        QString &member = written.*k.member;
        // Keys without a form control write the layout's current member, unless the kept rule
        // swaps in the stored value.
        if (memberKeys().contains(k.key)) {
            if (const std::optional<QString> keptValue = kept(k, member))
                member = *keptValue;
            layoutFile.setValue(k.section, k.key, member);
            continue;
        }
        if (k.key == u"footer_ym_gs") {
            // A style the list does not hold writes nothing.
            const QString code = PageNumberStyleCode(text(k.key));
            if (!code.isEmpty()) {
                layoutFile.setValue(k.section, k.key, code);
                member = code;
            }
            continue;
        }
        member = text(k.key);
        if (const std::optional<QString> keptValue = kept(k, member))
            member = *keptValue;
        QString stored = member;
        if (k.key == u"footer_ym_wz")
            stored = values.texts.value(k.key);   // written as the list shows it
        // The title the loader filled in from the record's category stays unstored, so under
        // the uniform layout every kind keeps printing its own; a typed title is kept.
        if (k.key == u"blmc" && !perCategory && member == TrimBlanks(layout.lb)
            && TrimBlanks(layoutFile.value(k.section, k.key, QString())).isEmpty())
            stored.clear();
        // Under the uniform scope the count section in the file is left as it was, although the
        // member already took the typed value.
        if (k.section == CountSection && !perCategory)
            continue;
        layoutFile.setValue(k.section, k.key, stored);
    }

    // The items numbered from 0 in the order of the boxes; a file that already holds them
    // so is left as it is, byte for byte.
    QStringList items;
    // A box without a tick entry counts as unticked.
    for (qsizetype i = 0; i < values.items.size(); ++i)
        items.append(SavedItemValue(values.items[i], i < values.ticks.size() && values.ticks[i]));
    IniFile itemFile(ItemFilePath(suffix));
    QStringList stored;
    bool numbered = true;
    // numbered stays true only while the keys read 0, 1, 2, ... in file order; any other key
    // forces a rewrite of the whole section.
    for (const auto &[key, value] : itemFile.entries(ItemSection)) {
        numbered = numbered && key == QString::number(stored.size());
        stored.append(value);
    }
    if (!numbered || stored != items) {
        itemFile.removeSection(ItemSection);
        for (qsizetype i = 0; i < items.size(); ++i)
            itemFile.setValue(ItemSection, QString::number(i), items[i]);
    }

    // A category's first save starts its signature lines as the uniform ones it printed
    // until now: once its layout file exists, the previews read its own signature file.
    const QString signatures = SignatureFilePath(suffix);
    // Checked before layoutFile is saved below, because that save creates the category's layout
    // file.
    const bool newFamily = perCategory && !QFile::exists(LayoutFilePath(suffix));
    const QString uniformSignatures = SignatureFilePath(QString());
    const bool copySignatures = newFamily && !QFile::exists(signatures) && QFile::exists(uniformSignatures);

    IniFile unitFile(sysFile(QStringLiteral("dwsz.ini")));
    // print_ys records the scope: "1" per category, "0" uniform.
    const QString printYs = perCategory ? QStringLiteral("1") : QStringLiteral("0");
    unitFile.setValue(UnitInfoSection, QStringLiteral("print_ys"), printYs);

    // The layout and its items first: print_ys chooses the category's files only once
    // they exist.
    if (copySignatures && !QFile::copy(uniformSignatures, signatures))
        throw Error(QStringLiteral("无法写入文件“%1”").arg(signatures));
    saveOrRaise(layoutFile);
    // The item file is saved only when the comparison above changed it or when it does not exist
    // yet.
    if (itemFile.isModified() || !itemFile.existed())
        saveOrRaise(itemFile);
    saveOrRaise(unitFile);
    // Reached only when every save returned; the caller then holds the written layout and scope.
    layout = written;
    params.print_ys = printYs;
    return std::nullopt;
}

std::optional<RestoredDefaults> RestorePrintDefaults(const QStringList &categories, const PrintLayout &current)
{
    // Each shipped default must exist; if any is missing, nothing is copied and nullopt is
    // returned.
    const QString layoutDefaults = shippedDefault("dysz_mr.ini");
    const QString signatureDefaults = shippedDefault("dysz_thnrqm_mr.ini");
    const QString itemDefaults = shippedDefault("dysz_gdnr_mr.ini");
    for (const QString &file : {layoutDefaults, signatureDefaults, itemDefaults}) {
        if (!QFile::exists(file))
            return std::nullopt;
    }

    RestoredDefaults restored;
    // QFile::copy never replaces an existing file; a copy that fails is skipped.
    auto copyFamily = [&](const QString &suffix) {
        QFile::copy(itemDefaults, ItemFilePath(suffix));
        QFile::copy(signatureDefaults, SignatureFilePath(suffix));
        QFile::copy(layoutDefaults, LayoutFilePath(suffix));
    };
    copyFamily(QString());
    // A category whose suffix cannot be built is skipped and its message collected; the remaining
    // categories are still copied.
    for (const QString &category : categories) {
        try {
            copyFamily(CategoryFileSuffix(category));
        } catch (const Error &e) {
            restored.refusals.append(e.message());
        }
    }

    const IniFile defaults(layoutDefaults);
    PrintLayout &l = restored.layout;
    l = current;
    // The returned layout starts from current, so blmc_ and thnr_linespace keep their current
    // values. Every other key takes the default file's value, which is empty when the file lacks
    // it.
    for (const LayoutKey &k : layoutKeys()) {
        if (k.key != u"blmc_" && k.key != u"thnr_linespace")
            l.*k.member = defaults.value(k.section, k.key, QString());
    }
    // Margins missing from the defaults are parsed from "0".
    for (const MarginKey &k : marginKeys())
        l.*k.member = ParseMargin(defaults.value(PageSection, k.key, QStringLiteral("0")));
    // An empty default for these four becomes "0", never an empty string.
    for (QString *rule : {&l.blmc_topline, &l.blmc_topline_top, &l.gdnr_topline, &l.gdnr_topline_top}) {
        if (rule->isEmpty())
            *rule = QStringLiteral("0");
    }
    // Items come back in the default file's entry order, without their keys being checked.
    for (const auto &entry : IniFile(itemDefaults).entries(ItemSection))
        restored.items.append(entry.second);
    return restored;
}

} // namespace bilu
