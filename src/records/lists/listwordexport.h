#pragma once

namespace bilu {

// 导出WORD文件 of the record lists: the record read again by the list is filled into the
// export template of its category on the one document-export path, with the layout the
// kind's list description names (the category's own print settings, read for this export
// alone, or the session's as they stand), and the finished file is opened on the desktop.
// A missing template is told and the list stays; a failed fill writes nothing, is told
// with message 26 and closes the list. Registers the lists' "word" writer.
void RegisterListWordExport();

} // namespace bilu
