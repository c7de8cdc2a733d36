#pragma once

#include "recording/editorreader.h"

#include "platform/db/dialect.h"

namespace bilu {

struct RecordingKind;
class RecordingWindow;

// The one recording window of each kind and edition (frmLYLX, frmLYLX_bd, ...), as the
// editors' 录像拍照 and exit use it.

// The window of a kind and edition; null when there is none.
RecordingWindow *RecordingWindowOf(const RecordingKind &kind, EditionKind edition);

// 录像拍照 after its save: makes the window when there is none (it takes the editor's
// record number and names then) and shows it; a window that exists is shown again as it
// was, restored when minimised. A window whose editor is gone is closed and replaced.
RecordingWindow *ShowRecordingWindow(const RecordingKind &kind, EditionKind edition, const EditorReader &editor);

// The editor's exit: the window ends what runs, closes and is forgotten.
void CloseRecordingWindow(const RecordingKind &kind, EditionKind edition);

// 退出(&X): the window is forgotten, so the next 录像拍照 makes a new one.
void ForgetRecordingWindow(RecordingWindow *window);

// Every window ends what runs and closes: the program is ending.
void CloseRecordingWindows();

} // namespace bilu
