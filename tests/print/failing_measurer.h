#pragma once

#include "core/error.h"
#include "platform/report/measurer.h"

namespace bilu::test {

// A measurer that fails on one character (炸), to make a body layout fail part way.
class FailingMeasurer : public report::FixedWidthMeasurer
{
public:
    qreal width(const report::FontDescription &font, QStringView text) const override
    {
        if (text.contains(u'炸'))
            throw Error(QStringLiteral("无法测量"));
        return FixedWidthMeasurer::width(font, text);
    }
};

} // namespace bilu::test
