/*
 * Answers questions about a kind's specification: its fields across all groups in group order, the
 * first field found by control name (exact match) or by column (case-insensitive), the screen
 * names built from its table with "_bd" appended in the standalone edition, and its hooks.
 * RecordKinds lists the five record kinds in a fixed order.
 */
#include "records/editors/kindspec.h"

namespace bilu {

QList<const FieldSpec *> KindSpec::fields() const
{
    // The pointers point into groups, so they stay valid only while this spec and its groups are
    // unchanged.
    QList<const FieldSpec *> result;
    for (const FieldGroup &group : groups) {
        for (const FieldSpec &f : group.fields)
            result << &f;
    }
    return result;
}

const FieldSpec *KindSpec::field(const QString &objectName) const
{
    for (const FieldGroup &group : groups) {
        for (const FieldSpec &f : group.fields) {
            if (f.objectName == objectName)
                return &f;
        }
    }
    return nullptr;
}

const FieldSpec *KindSpec::fieldForColumn(const QString &column) const
{
    for (const FieldGroup &group : groups) {
        for (const FieldSpec &f : group.fields) {
            if (f.column.compare(column, Qt::CaseInsensitive) == 0)
                return &f;
        }
    }
    return nullptr;
}

namespace {
QString editionSuffix(EditionKind edition)
{
    return edition == EditionKind::Network ? QString() : QStringLiteral("_bd");
}
} // namespace

QString KindSpec::editorName(EditionKind edition) const
{
    return QStringLiteral("frm") + table + editionSuffix(edition);
}

QString KindSpec::viewerName(EditionKind edition) const
{
    // mid(4) drops the table's first four characters: a table "BLXX_JCBL" gives
    // "frmBLXX_NRCK_JCBL", or "frmBLXX_NRCK_JCBL_bd" in the standalone edition.
    return QStringLiteral("frmBLXX_NRCK") + table.mid(4) + editionSuffix(edition);
}

QString KindSpec::listName(EditionKind edition) const
{
    return QStringLiteral("frm") + table + QStringLiteral("_CX") + editionSuffix(edition);
}

QString KindSpec::recordingsScreen(EditionKind edition) const
{
    return QStringLiteral("TfrmLYLX") + table.mid(4) + QStringLiteral("_CX") + editionSuffix(edition);
}

QList<const KindSpec *> RecordKinds()
{
    return {&InquiryKind(), &StatementKind(), &InspectionKind(), &SurveyKind(), &HearingKind()};
}

const KindHooks &KindSpec::kindHooks() const
{
    // A kind without hooks gets this shared, default-constructed one, so callers need not check
    // for null.
    static const KindHooks none;
    return hooks ? *hooks : none;
}

} // namespace bilu
