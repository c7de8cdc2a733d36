#pragma once

#include "print/documentexport.h"

#include <optional>
#include <utility>

// Builders of the placeholder rules the record kinds' Word exports are described with.
namespace bilu {

// The value of a column (or setting) key, trimmed; `blanks` ASCII blanks when it is missing
// (PlaceholderRule::Kept: the placeholder stays).
PlaceholderRule ColumnRule(const char16_t *placeholder, const char16_t *key, int blanks);
// The same, untrimmed, and nothing when it is empty: the unit's names, the layout's title.
PlaceholderRule UntrimmedRule(const char16_t *placeholder, const char16_t *key);
// A placeholder the kind's template holds for another of the kind's exports: `blanks`
// blanks in this one.
PlaceholderRule BlankRule(const char16_t *placeholder, int blanks);
// Two trimmed values, the separator between them when both are present.
PlaceholderRule JoinedRule(const char16_t *placeholder, const char16_t *first, const char16_t *second, int blanks = 4,
                           const QString &separator = QStringLiteral("、"));

// A date value: missing when `presence` is; its long form under long date-times, else its
// short form (none: the placeholder stays).
PlaceholderRule MomentRule(const char16_t *placeholder, int blanks, std::optional<QList<MomentPart>> longForm,
                           std::optional<QList<MomentPart>> shortForm = std::nullopt,
                           const char16_t *presence = u"thkssj");
MomentPart StartPart(const char *pattern);   // of the start time thkssj
MomentPart EndPart(const char *pattern);     // of the end time thjssj
MomentPart LiteralPart(const char *text);

// A date column as "yyyy年m月d日", 7 blanks when empty.
PlaceholderRule DateRule(const char16_t *placeholder, const char16_t *key);
// "#yyyymmdd": today as "yyyy年m月d日".
PlaceholderRule TodayRule();
// "#BLMC": the layout's record title, untrimmed.
PlaceholderRule TitleRule();
// The shipped templates' heading: "#DW1" the second unit line, trimmed, only when there is
// one (else kept, never read as "#DW" and "1"); "#DW" the unit name as stored.
QList<PlaceholderRule> UnitHeadingRules();

// The time placeholders of the kinds' exports.
enum class TimeBlock {
    // The inquiry's: also "#THKSSJ" and "#THJSSJ"; without a start "#THSJ", "#THKSSJ" and
    // "#KN" 7 blanks, the other split fields 3, "#THJSSJ" and "#DTHSJ" kept.
    Talk,
    // Eleven placeholders, each 7 blanks without a start.
    Span,
    // Span, with two-digit split fields (month to minute) in the WPS flavour.
    SpanTwoDigitWps,
};
QList<PlaceholderRule> TimeBlockRules(TimeBlock block);

// The question and answer markers of the records' conversations, in the order tried.
QStringList ConversationMarkers();

} // namespace bilu

namespace bilu {

// Columns with the same number of blanks: {placeholder, key} pairs.
QList<PlaceholderRule> ColumnRules(std::initializer_list<std::pair<const char16_t *, const char16_t *>> columns, int blanks);

// The rules followed by those of `other` for the placeholders they lack (in any case): a
// kind's exports share one template, each filling the others' placeholders as they do.
QList<PlaceholderRule> WithRulesOf(QList<PlaceholderRule> rules, const QList<PlaceholderRule> &other);

} // namespace bilu

namespace bilu {

// The on-site inspection list's placeholders: the inquiry's, with the inspected unit and
// the inspection's document number, the second unit line kept when there is none.
QList<PlaceholderRule> InspectionListRules();

} // namespace bilu
