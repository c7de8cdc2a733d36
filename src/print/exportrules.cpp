/*
 * Builds the PlaceholderRule lists that the export descriptions are made of. Small constructors
 * make text, untrimmed, joined and moment rules, and shared blocks cover the unit heading, the
 * time fields and the conversation markers. A moment part reads the start key "thkssj" or the end
 * key "thjssj" with a date pattern, or carries literal text. WithRulesOf merges two lists, and the
 * first list wins for a placeholder both have.
 */
#include "print/exportrules.h"

#include <algorithm>

namespace bilu {
namespace {

using Kind = PlaceholderRule::Kind;
constexpr int Kept = PlaceholderRule::Kept;

// The full moment pattern used by the long forms of #THSJ, #THKSSJ and #THJSSJ.
const char *const Long = "yyyy年m月d日h时n分";

QList<MomentPart> startOnly(const char *pattern)
{
    return {StartPart(pattern)};
}

QList<MomentPart> endOnly(const char *pattern)
{
    return {EndPart(pattern)};
}

} // namespace

// A trimmed Text rule on one key; `blanks` decides what stands in when that key's value is
// missing.
PlaceholderRule ColumnRule(const char16_t *placeholder, const char16_t *key, int blanks)
{
    PlaceholderRule r;
    r.placeholder = QString::fromUtf16(placeholder);
    r.keys = {QString::fromUtf16(key)};
    r.blanks = blanks;
    return r;
}

PlaceholderRule UntrimmedRule(const char16_t *placeholder, const char16_t *key)
{
    PlaceholderRule r = ColumnRule(placeholder, key, 0);
    r.trim = false;
    return r;
}

PlaceholderRule BlankRule(const char16_t *placeholder, int blanks)
{
    return ColumnRule(placeholder, u"", blanks);
}

// The first key goes in keys[0] through ColumnRule and the second is appended as keys[1], so the
// order of the two arguments is the order of the joined text.
PlaceholderRule JoinedRule(const char16_t *placeholder, const char16_t *first, const char16_t *second, int blanks,
                           const QString &separator)
{
    PlaceholderRule r = ColumnRule(placeholder, first, blanks);
    r.kind = Kind::Joined;
    r.keys.append(QString::fromUtf16(second));
    r.separator = separator;
    return r;
}

PlaceholderRule MomentRule(const char16_t *placeholder, int blanks, std::optional<QList<MomentPart>> longForm,
                           std::optional<QList<MomentPart>> shortForm, const char16_t *presence)
{
    PlaceholderRule r;
    r.placeholder = QString::fromUtf16(placeholder);
    r.kind = Kind::Moment;
    r.blanks = blanks;
    r.presence = QString::fromUtf16(presence);
    r.longForm = std::move(longForm);
    r.shortForm = std::move(shortForm);
    return r;
}

MomentPart StartPart(const char *pattern)
{
    return {QStringLiteral("thkssj"), QString::fromUtf8(pattern)};
}

MomentPart EndPart(const char *pattern)
{
    return {QStringLiteral("thjssj"), QString::fromUtf8(pattern)};
}

MomentPart LiteralPart(const char *text)
{
    return {QString(), QString::fromUtf8(text)};
}

// Both forms are the same list, so the long date-times switch changes nothing; the rule is missing
// exactly when its own key is, and then gets 7 blanks.
PlaceholderRule DateRule(const char16_t *placeholder, const char16_t *key)
{
    const QList<MomentPart> date{{QString::fromUtf16(key), QStringLiteral("yyyy年m月d日")}};
    return MomentRule(placeholder, 7, date, date, key);
}

// An empty presence means the rule is never missing, so the 0 blanks never apply.
PlaceholderRule TodayRule()
{
    const QList<MomentPart> today{{QStringLiteral("today"), QStringLiteral("yyyy年m月d日")}};
    return MomentRule(u"#yyyymmdd", 0, today, today, u"");
}

PlaceholderRule TitleRule()
{
    return UntrimmedRule(u"#BLMC", u"layout.blmc");
}

// #DW1 stays in the document when layout.dwmc1 is missing, while #DW writes the unit name
// untrimmed with no blanks.
QList<PlaceholderRule> UnitHeadingRules()
{
    return {ColumnRule(u"#DW1", u"layout.dwmc1", Kept), UntrimmedRule(u"#DW", u"unitname")};
}

// Under the talk block, #THKSSJ and #THJSSJ are added, #DTHSJ is kept rather than blanked, and the
// split fields get 3 blanks instead of 7.
QList<PlaceholderRule> TimeBlockRules(TimeBlock block)
{
    const bool talk = block == TimeBlock::Talk;
    // Without a start: the year and the whole times, then the other split fields.
    const int wide = 7;
    const int narrow = talk ? 3 : 7;
    QList<PlaceholderRule> rules{
        MomentRule(u"#THSJ", wide, QList{StartPart(Long), LiteralPart("至"), EndPart(Long)}, startOnly("yyyy年m月d日")),
    };
    if (talk) {
        rules << MomentRule(u"#THKSSJ", wide, startOnly(Long)) << MomentRule(u"#THJSSJ", Kept, endOnly(Long));
    }
    rules << MomentRule(u"#DTHSJ", talk ? Kept : wide,
                        QList{StartPart("yyyy年m月d日h:n"), LiteralPart("至"), EndPart("h:n")})
          << MomentRule(u"#KN", wide, startOnly("yyyy"));
    const struct
    {
        const char16_t *placeholder;
        bool end;
        const char *pattern;
        const char *twoDigits;
    } split[] = {
        {u"#KY", false, "m", "mm"}, {u"#KR", false, "d", "dd"}, {u"#KS", false, "h", "hh"}, {u"#KF", false, "n", "nn"},
        {u"#JY", true, "m", "mm"},  {u"#JR", true, "d", "dd"},  {u"#JS", true, "h", "hh"},  {u"#JF", true, "n", "nn"},
    };
    for (const auto &s : split) {
        const auto part = [&](const char *pattern) { return s.end ? endOnly(pattern) : startOnly(pattern); };
        PlaceholderRule rule = MomentRule(s.placeholder, narrow, part(s.pattern));
        // Under SpanTwoDigitWps each split field gets two rules limited by flavour. For example,
        // #KY writes "m" under Word and "mm" under WPS.
        if (block != TimeBlock::SpanTwoDigitWps) {
            rules << rule;
            continue;
        }
        PlaceholderRule wps = MomentRule(s.placeholder, narrow, part(s.twoDigits));
        rule.flavour = ExportFlavour::Word;
        wps.flavour = ExportFlavour::Wps;
        rules << rule << wps;
    }
    return rules;
}

// ExportBody tries the markers in this order, with both the full-width and the ASCII colon for
// each marker.
QStringList ConversationMarkers()
{
    return {QStringLiteral("问："), QStringLiteral("问:"), QStringLiteral("答:"), QStringLiteral("答：")};
}

} // namespace bilu

namespace bilu {

// Makes one Text rule per pair, and all of them share the same `blanks`.
QList<PlaceholderRule> ColumnRules(std::initializer_list<std::pair<const char16_t *, const char16_t *>> columns, int blanks)
{
    QList<PlaceholderRule> rules;
    for (const auto &[placeholder, key] : columns)
        rules << ColumnRule(placeholder, key, blanks);
    return rules;
}

// Placeholders are compared case-insensitively, so "#thsj" in `other` is dropped when `rules` has
// "#THSJ". The check only looks at `rules`, so two entries of `other` with one placeholder, such
// as a Word and WPS pair, are both added, after `rules` and in their own order.
QList<PlaceholderRule> WithRulesOf(QList<PlaceholderRule> rules, const QList<PlaceholderRule> &other)
{
    const auto has = [&rules](const QString &placeholder) {
        return std::any_of(rules.cbegin(), rules.cend(), [&](const PlaceholderRule &r) {
            return r.placeholder.compare(placeholder, Qt::CaseInsensitive) == 0;
        });
    };
    QList<PlaceholderRule> added;
    for (const PlaceholderRule &r : other) {
        if (!has(r.placeholder))
            added << r;
    }
    return rules + added;
}

} // namespace bilu
