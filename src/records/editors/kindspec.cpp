#include "records/editors/kindspec.h"

namespace bilu {

QList<const FieldSpec *> KindSpec::fields() const
{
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

const KindHooks &KindSpec::kindHooks() const
{
    static const KindHooks none;
    return hooks ? *hooks : none;
}

} // namespace bilu
