#pragma once

#include "widgets/screenregistry.h"

#include <QPointer>

#include <utility>

namespace bilu {

// Opens the one instance of a screen: made when the pointer is empty (never opened, or
// closed and freed since), shown and brought to the front.
template <class Form, class... Args>
Form *ShowSingleForm(QPointer<Form> &instance, Args &&...args)
{
    if (!instance)
        instance = new Form(std::forward<Args>(args)...);
    BringWindowForward(instance);
    return instance;
}

} // namespace bilu
