/*
 * Holds the fixed table of dictionary kinds, each a code with its name, and finds a kind's name
 * from its code.
 */
#include "services/dictionary.h"

namespace bilu {

const QList<DictionaryKind> &DictionaryKinds()
{
    // Built once, on the first call, as a function-local static, and every caller gets the same
    // list; installation writes the zdlb rows and reads the list sections in this order.
    static const QList<DictionaryKind> kinds = {
        {QStringLiteral("FB BLLB-2020"), QStringLiteral("笔录类别")},
        {QStringLiteral("FB RYLX-2020"), QStringLiteral("人员类型")},
        {QStringLiteral("FB THDD-2020"), QStringLiteral("谈话地点")},
        {QStringLiteral("FB CJHD-2020"), QStringLiteral("笔录问题常见回答")},
        {QStringLiteral("FB ZJLX-2020"), QStringLiteral("证件种类")},
        {QStringLiteral("FB JJLX-2020"), QStringLiteral("资金类型")},
        {QStringLiteral("FB TZJG-2020"), QStringLiteral("听证机关")},
        {QStringLiteral("FB FLFG-2020"), QStringLiteral("法规类别")},
        {QStringLiteral("FB SSHY-2020"), QStringLiteral("所属行业")},
        {QStringLiteral("FB AQJB-2020"), QStringLiteral("安全级别")},
        {QStringLiteral("FB AQJG-2020"), QStringLiteral("安全机构")},
        {QStringLiteral("FB FRZW-2020"), QStringLiteral("法人职务")},
        {QStringLiteral("FB CYDW-2020"), QStringLiteral("收发文单位")},
        {QStringLiteral("FB GWZL-2020"), QStringLiteral("公文种类")},
        {QStringLiteral("FB WJMJ-2020"), QStringLiteral("文件密级")},
        {QStringLiteral("FB JJCD-2020"), QStringLiteral("紧急程度")},
        {QStringLiteral("FB GDNF-2020"), QStringLiteral("归档年份")},
        {QStringLiteral("FB BGQX-2020"), QStringLiteral("保管期限")},
        {QStringLiteral("GB/T 4658-2006"), QStringLiteral("学历代码")},
        {QStringLiteral("GB/T 2261.1-2003"), QStringLiteral("性别代码")},
        {QStringLiteral("GB/T 3304-1991"), QStringLiteral("民族代码")},
        {QStringLiteral("GB/T 4762-1984"), QStringLiteral("政治面貌代码")},
        {QStringLiteral("GB/T 2261.2-2003"), QStringLiteral("婚姻状况代码")},
        {QStringLiteral("GB/T 2261.3-2003"), QStringLiteral("健康状况代码")},
        {QStringLiteral("GB/T 2659-2000"), QStringLiteral("国籍代码")},
    };
    return kinds;
}

QString DictionaryName(const QString &code)
{
    // A linear search in table order with an exact match: "FB BLLB-2020" gives "笔录类别", while "fb
    // bllb-2020" finds nothing.
    for (const DictionaryKind &k : DictionaryKinds()) {
        if (k.code == code)
            return k.name;
    }
    return {};
}

} // namespace bilu
