#pragma once
// How both programs break a text into lines: the one place that applies
// words.h's rule to drawing. A line break in the text begins a new line;
// elsewhere a line begins only where Qt's line-break rules (no line begins
// with "，" or ")", none ends with "(") and words.h both let it ("Wi-Fi"
// never becomes "Wi-" and "Fi", "设备" never "设" and "备"), no line begins
// with "%" or "％", a quotation mark stays with the word it touches however
// the language turns it ("„Kopie“ (2)" breaks after "“", "„Kopie" / "“" is
// never drawn), and punctuation set apart by spaces stays with its
// neighbour; each line is as full as these places allow. A part wider than
// a line begins a line and is broken inside rather than cut, at the last
// place that fits of the first of these kinds that has one: after a "/" (a
// folder's path); else after a hyphen or an underscore where Qt's line
// breaking allows it (a compound name); else between words; else between
// characters. The first three leave no line of punctuation alone, begin no
// line with closing punctuation (a closing quotation mark, "%" and "％"
// among it) or a compound's hyphen, end none with opening punctuation and
// split no number ("12:" / "30"); a break between characters keeps all
// these rules where a place that fits does ("(Kopi" / "e)", "Abteilun" /
// "g-", "Rechnung-" / "2024-12-01"), else all but the one on numbers (a
// number is digits with the ":" "-" "." "," between them and a "%" after
// them: "2024-12-0" / "1" in a line narrower than the date); only a line
// too narrow for that breaks after the last character that fits. The white
// space a paragraph begins with is not drawn. Each line is measured as it
// is drawn: laid out on its own by Qt's text layout in the font given.

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace desktop {

// The lines `text` is drawn in, `width` pixels wide in `font`, without the
// white space at their breaks. Every line fits `width` but a single
// character wider than it. An empty text gives no line.
QStringList wrappedLines(const QString& text, const QFont& font, int width);

// The size of one line as drawn: its width with any white space it ends
// in (the lines of wrappedLines end in none), its height that of the fonts
// it is drawn in (a fallback font for Chinese may be taller than `font`).
QSizeF drawnSize(const QString& line, const QFont& font);

// Draws one line with its top left at `topLeft`, in the painter's pen.
void drawLine(QPainter& painter, const QString& line, const QFont& font, QPointF topLeft);

// The width of the widest line of `text` when only its line breaks break
// it, rounded up.
int oneLineWidth(const QString& text, const QFont& font);

// The width of the widest part of `text` that no line may break, rounded
// up: below it, wrappedLines breaks a word inside.
int widestWord(const QString& text, const QFont& font);

}  // namespace desktop
