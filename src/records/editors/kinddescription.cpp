/*
 * Looks up a kind's fields, derives the kind's window and screen names for an edition, and lists
 * every record kind. Each lookup walks groups, then fields, in panel order, and returns the first
 * match or nullptr. The pointers point into the description's own groups.
 */
#include "records/editors/kinddescription.h"

namespace bilu {

QList<const FieldDescription *> KindDescription::fields() const
{
    QList<const FieldDescription *> result;
    for (const FieldGroup &group : groups) {
        for (const FieldDescription &f : group.fields)
            result << &f;
    }
    return result;
}

const FieldDescription *KindDescription::field(const QString &objectName) const
{
    for (const FieldGroup &group : groups) {
        for (const FieldDescription &f : group.fields) {
            // An exact, case-sensitive match on the control name.
            if (f.objectName == objectName)
                return &f;
        }
    }
    return nullptr;
}

const FieldDescription *KindDescription::fieldForColumn(const QString &column) const
{
    for (const FieldGroup &group : groups) {
        for (const FieldDescription &f : group.fields) {
            // Case-insensitive: "thdx_xm" finds column "THDX_XM". An empty column matches the
            // first field that is not stored.
            if (f.column.compare(column, Qt::CaseInsensitive) == 0)
                return &f;
        }
    }
    return nullptr;
}

namespace {
QString editionSuffix(EditionKind edition)
{
    // The network edition adds nothing and the standalone edition adds "_bd".
    return edition == EditionKind::Network ? QString() : QStringLiteral("_bd");
}
} // namespace

QString KindDescription::editorName(EditionKind edition) const
{
    // For table "BLXX_CSBL" this gives "frmBLXX_CSBL", or "frmBLXX_CSBL_bd" in the standalone
    // edition.
    return QStringLiteral("frm") + table + editionSuffix(edition);
}

QString KindDescription::viewerName(EditionKind edition) const
{
    // mid(4) drops the first four characters: "BLXX_CSBL" gives "frmBLXX_NRCK_CSBL", and plain
    // "BLXX" gives "frmBLXX_NRCK".
    return QStringLiteral("frmBLXX_NRCK") + table.mid(4) + editionSuffix(edition);
}

QString KindDescription::listName(EditionKind edition) const
{
    return QStringLiteral("frm") + table + QStringLiteral("_CX") + editionSuffix(edition);
}

QString KindDescription::recordingsScreen(EditionKind edition) const
{
    // "BLXX_CSBL" in the standalone edition gives "TfrmLYLX_CSBL_CX_bd".
    return QStringLiteral("TfrmLYLX") + table.mid(4) + QStringLiteral("_CX") + editionSuffix(edition);
}

QList<const KindDescription *> RecordKinds()
{
    return {&InquiryKind(), &StatementKind(), &InspectionKind(), &SurveyKind(), &HearingKind()};
}

const KindHooks &KindDescription::kindHooks() const
{
    // A shared default whose steps do nothing, so callers get a usable reference even when no
    // hooks are set.
    static const KindHooks none;
    return hooks ? *hooks : none;
}

} // namespace bilu
