#pragma once
// Does a window fit: what a person would see cut, covered or broken in it.
// Shared by the window tests of both applications.
// - a part sticking out of its parent, or two visible siblings sharing a
//   pixel;
// - a part smaller than it says it needs, a label or a button narrower
//   than its text;
// - a wrapped label lower than its lines need, or a line as the label
//   draws it that is wider than the label (but a single character wider
//   than it), leaves text or a blank paragraph out, begins with white
//   space, or begins inside a word by desktop/words.h's rule, in every
//   language ("Wi-" / "Fi", "打" / "印机" are broken). Only a word wider
//   than the label may break, and then after a "/" or after the last
//   hyphen or underscore its line holds, else at a word boundary, else
//   only as late as its line allows ("Buchh" / "altung" and "12:" / "30-"
//   are broken where "Abteilung-" and "12:30-" fitted), and splits no
//   number where a place splitting none fitted ("Rechnung-2" / "024-12-01"
//   is broken); a mark after the white space a break drops may begin a
//   line. No break leaves a line of punctuation alone ("(" / "Abteilung",
//   "检查" / "，"), begins a line with closing punctuation ("%" and "％"
//   among it) or a compound's hyphen ("Abteilung" / "-Buch"), tears a
//   quotation mark from the word it touches ("„Rechnungen" / "“"), or ends
//   a line with opening punctuation, unless its line had no room for a
//   break without; an empty line stands only for a blank paragraph; each
//   paragraph is judged from its own first line;
// - a label that wraps with Qt's own line breaks, which know nothing of
//   words.h (desktop::WrappedLabel wraps by it).

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace test_support {

QStringList layoutFaults(const QWidget& window);

// A label's lines as it draws them at its width, and the faults of the
// lines alone.
struct WrappedLines {
  QStringList lines;
  QStringList faults;
};
WrappedLines wrappedLines(const QLabel& label);

// The faults of `lines` drawn for `text` in `font`, each `width` pixels
// wide, as above.
QStringList lineFaults(const QString& text, const QStringList& lines, const QFont& font, qreal width);

}  // namespace test_support
