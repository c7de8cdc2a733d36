#pragma once

#include "services/session.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

// What the print settings form "笔录样式设置" does with files, without the window: the
// categories it offers, the item check boxes it makes, the save of its values into the
// user's layout files and the restore of the shipped defaults. Every file lies in the
// user's sys folder; nothing is written to the server.
namespace bilu {

enum class LayoutScope { Uniform, PerCategory };

// The form's values when Save is pressed.
struct PrintSettingsValues
{
    LayoutScope scope = LayoutScope::Uniform;
    // The record category whose files the per-category scope writes (taken as it is).
    QString category;
    // What each control shows, by the layout key it edits (the margins included): edit
    // boxes their text, lists their shown entry, check boxes "1" or "0". Untrimmed.
    QHash<QString, QString> texts;
    // The item lines' values in file order and whether each item's box is ticked.
    QStringList items;
    QList<bool> ticks;
    // What the last composition wrote back for the positions it computes (ComputedKeys),
    // by key. A position shown as computed is no choice of the officer's unless the object
    // is placed "自定义": the file keeps its own value for it, so a save never stores the
    // place a composition worked out from a page width the save itself replaces.
    QHash<QString, QString> computed;
};

// Why a save wrote nothing: the key of the control to put the focus on, and the message.
struct SaveRefusal
{
    QString key;
    QString message;
};

// The save. Checks the margins (left, right, top, bottom: empty, zero and text that is
// no number are refused) and, in the per-category scope, the category; fills empty
// position values with "0" (in `values`, so the form can show them); then writes the
// layout file and the item file of the scope, each whole (an item file that already
// holds the items, numbered from 0, is left untouched), and print_ys of dwsz.ini. A
// category's first save also copies the uniform signature file for it when it has none.
// Members without a control (rules, item rows, body lines per page, ...) are written
// from `layout`. A computed value left as the composition gave it keeps the file's value
// (PrintSettingsValues::computed), so a layout saved again unchanged is written byte for
// byte as before. layout and params then hold what the files hold. A refusal writes nothing
// and changes neither; a file that cannot be written raises Error.
std::optional<SaveRefusal> SavePrintSettings(PrintSettingsValues &values, PrintLayout &layout, UserParams &params);

// The position values a save fills with "0" when empty, in that order.
const QStringList &PositionKeys();

// The objects placed by an alignment list: the prefix of their position keys (prefix_left,
// prefix_top) and the key of the list. Under "自定义" the object stands at its position;
// under any other alignment the composition computes the position.
struct AlignedPosition
{
    QString prefix;
    QString alignKey;
};
const QList<AlignedPosition> &AlignedPositions();
inline const QString CustomPlace = QStringLiteral("自定义");

// The keys whose values a composition computes and writes back into the layout: the
// positions of the aligned objects and the first page's line count (gdnr_blsy_hs).
const QStringList &ComputedKeys();
// The text edits that take digits only, and the margins (digits and one ".").
const QStringList &DigitKeys();
const QStringList &MarginKeys();

// The page width a save stores: the A4 width less both margins (cm), in report units.
QString PageWidthForMargins(double left, double right);

// The page-number styles in list order and the code each stores ("3", "1", "2", "0").
const QStringList &PageNumberStyles();
QString PageNumberStyleCode(const QString &text);   // empty for any other text
QString PageNumberStyleText(const QString &code);   // empty for any other code

// An item's check box: its caption (the caption, else the suffix, without S, F, C, L, R,
// W and colons), ticked for a value starting with "S" or "W".
QString ItemBoxCaption(const QString &value);
bool ItemBoxTicked(const QString &value);
// The item as a save writes it: unchanged when the box shows what the item says, else
// with its show flag alone replaced ("S" ticked, "F" not).
QString SavedItemValue(const QString &value, bool ticked);
// Where the item boxes go in their group: from (10, 20), each box right after the one
// before, a new row 25 lower when the next box would pass the group's width.
QList<QPoint> ItemBoxPositions(const QList<int> &widths, int groupWidth);

// The record categories of the user's question-template index (<user folder>/提问模板/
// zdxx.ini, section 笔录类别), or "谈话笔录", "讯问笔录", "询问笔录" without one.
QStringList PrintSettingsCategories();

// The layout family the form shows for a scope and category, as a CategorySuffix: the
// category's own files in the per-category scope when its layout file exists, else the
// uniform ones (empty), which a save in that scope starts the category's files from.
QString ShownLayoutSuffix(LayoutScope scope, const QString &category);

// The item and signature files the form's editor buttons open: the category's own in the
// per-category scope, the uniform ones otherwise. Raises Error for a category that cannot
// name a file.
QString SettingsItemFile(LayoutScope scope, const QString &category);
QString SettingsSignatureFile(LayoutScope scope, const QString &category);

// The shipped defaults, read for the form after a restore.
struct RestoredDefaults
{
    PrintLayout layout;     // the current layout with every key of the defaults file
    QStringList items;      // the default item values
    QStringList refusals;   // why a category got no copies (one message each)
};

// Copies the shipped default layout, item and signature files into the user's sys folder
// where a file is missing (uniform, then per category), never replacing one, and reads the
// defaults. Returns nothing, and copies nothing, when a shipped file is missing. The
// session's user folder is left as it is.
std::optional<RestoredDefaults> RestorePrintDefaults(const QStringList &categories, const PrintLayout &current);

} // namespace bilu
