#pragma once

#include "platform/db/dialect.h"

#include <utility>

namespace bilu {

// A value that can differ between the network and the standalone edition.
template <class T>
struct PerEdition
{
    T network{};
    T standalone{};

    PerEdition() = default;
    PerEdition(T both) : network(both), standalone(both) {}
    PerEdition(T net, T alone) : network(std::move(net)), standalone(std::move(alone)) {}

    const T &operator[](EditionKind edition) const
    {
        return edition == EditionKind::Network ? network : standalone;
    }
};

} // namespace bilu
