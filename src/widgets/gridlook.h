#pragma once

class QTableView;

namespace bilu {

// The look of the list screens' grids: read-only rows selected whole, blue bold titles,
// two-line rows with horizontal lines only, alternate rows tinted, columns fitted to the
// grid's width.
void ApplyListGridLook(QTableView *grid);

} // namespace bilu
