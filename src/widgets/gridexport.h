#pragma once

class QTableView;

namespace bilu {

// The Excel button of the list screens: saves every row of the grid as an .xlsx
// worksheet (the shown columns, in their on-screen order, under their titles).
//
// The file is chosen in a save dialog that opens in the program's "Exports" folder; a
// name typed without an extension, or with ".xls", is saved as ".xlsx", and a name with
// any other extension saves nothing. The written file is named in message 24, a failure
// reported with message 26. An empty grid gets "数据为空不能导出！"; a grid without data,
// a cancelled dialog or a missing Exports folder that cannot be made do nothing.
void ExportGridToExcel(QTableView *grid);

} // namespace bilu
