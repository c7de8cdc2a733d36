#pragma once

#include "print/gbktext.h"
#include "print/printmarks.h"

// Where a body line ends. Both rules take the rest R of a paragraph, longer than the width
// w, and give the number of bytes of R that make the next line. Every result keeps at least
// one whole character and never splits one, so a paragraph loop always moves on.
namespace bilu {

// The justified and plain bodies: a line never ends with an opening mark, never begins
// with a closing mark (the line's last character goes down with it), a run of
// single-byte characters is not split unless it is longer than about half a line, and the
// line is never longer than w.
int BreakSelection(const GbkText &r, int w, const PrintMarks &marks);

// The line pictures: up to three closing marks after the width hang in the line when a
// character that may begin a line follows them, otherwise the break moves back so that
// they start the next line together with the character before them; a single-byte word
// crossing the width may lengthen the line by a byte or two or moves down whole. The line
// may end up to five bytes past w.
int PictureBreak(const GbkText &r, int w, const MarkSet &closing);

// The break a rule proposed, made safe: cut back to a character boundary and, when that
// leaves nothing, the full width (or the first character when even that holds none).
int GuardBreak(const GbkText &r, int w, int proposed);

} // namespace bilu
