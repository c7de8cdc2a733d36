#pragma once

#include "platform/report/displaylist.h"
#include "platform/report/measurer.h"
#include "platform/report/pagemodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace bilu::report {

// Answers the report variables of memo texts other than "[Page#]" and "[TotalPages#]";
// no answer prints as empty text.
using ValueProvider = std::function<std::optional<QString>(const QString &name)>;

// Body lines the first page and each later page hold.
struct BodyCapacity
{
    int firstPage = 0;
    int laterPage = 1;
};

// Lays a page model out on pages: the title band on the first page, the page header on
// the others (and on the first when asked), the body lines at their pitch down to the page
// footer, the footer at the foot of every page. Memo texts are expanded, measured and
// wrapped here, so the pages need nothing more to be drawn.
class Paginator
{
public:
    explicit Paginator(const TextMeasurer &measurer, ValueProvider values = {});

    QList<DisplayPage> paginate(const PageModel &model) const;
    BodyCapacity capacity(const PageModel &model) const;

private:
    struct LaidBand;
    LaidBand layBand(const Band &band, qreal bandWidth, int page, int count) const;
    DisplayItem layMemo(const Memo &memo, qreal &stackRight, int page, int count) const;

    const TextMeasurer &m_measurer;
    ValueProvider m_values;
};

// The text with its "[name]" variables replaced, in one pass over the text: a value once
// inserted is never scanned again.
QString expandVariables(const QString &text, int page, int count, const ValueProvider &values);

// The width a memo needs for its text (its widest line plus both gaps), as an auto-width
// memo takes it.
qreal memoTextWidth(const TextMeasurer &measurer, const Memo &memo, const QString &text);

// The lines a text wraps into within the width: at a space when a Latin word would cross
// the edge, else at the character that would. The lines a paragraph wraps into after its
// first start `hanging` further right, so they have that much less room; `indents` gets
// each line's start.
QStringList wrapText(const TextMeasurer &measurer, const FontDescription &font, const QString &text, qreal width,
                     qreal hanging = 0, QList<qreal> *indents = nullptr);

} // namespace bilu::report
