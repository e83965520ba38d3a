#pragma once
// Where a text's words begin and end, for breaking it into lines: the one
// rule of both programs' windows and alerts. Words are as ICU's
// dictionary-based word breaks give them (Chinese words from its dictionary,
// "设备" one word, not two characters), and a hyphen or an apostrophe
// between letters or digits holds its neighbours in one word ("Wi-Fi",
// "printer's"), where Qt would break after it. text_wrap.h breaks lines by
// this rule. A word too long for any line has places a reader still
// expects it broken at: after the hyphens and underscores of a compound
// name ("Abteilung-" / "Buchhaltung", "accounting_" / "department"), and
// breaks a reader minds anywhere in it (a bracket or a "，" alone on a line,
// a line beginning with "%" or "％", a quotation mark torn from the word it
// touches, "12:" / "30"). A quotation mark goes with what it touches,
// whichever way round the language uses it ("„Kopie“", "»Kopie«",
// "“Kopie”"): the side without white space; touching both, the word
// before closing punctuation ("„Kopie“."), the word after opening
// punctuation ("(»Kopie«)"), else, and always beside a Chinese character,
// the way its Unicode class points ("点击“扫描”按钮", "是“.”"). A number
// is digits with the ":" "-" "." "," between them and a "%" or "％" after
// them ("2024-12-01", "12:30", "10%").

#include <QString>
#include <QStringView>
#include <vector>

namespace desktop {

// One entry for each position of `text`, its end included: true where a
// line may begin as far as words go (between words, or at the ends).
std::vector<bool> wordBoundaries(const QString& text);

// One entry for each position of `text`, its end included: true right
// after a hyphen or an underscore where Qt's line breaking lets a line
// begin, an underscore taken for a hyphen ("scans-" / "2024" is no such
// place, as a hyphen before digits may be a minus sign).
std::vector<bool> compoundBreaks(const QString& text);

// True when a line of `text` beginning at `position` would begin inside a
// word.
bool beginsInsideWord(const QString& text, int position);

// Nothing but punctuation, with the white space and the marks on it.
bool punctuationAlone(QStringView part);

// One entry for each position of `paragraph` (a text without line breaks
// that begins with no white space), its end included: true where a line
// may begin, where Qt's line breaking (no line begins with "，" or ")", none
// ends with "(") and the words both let it. A part between two such places
// that is punctuation alone goes with the part before it ("Scan failed -"),
// or with the part after it at the paragraph's start: no line is that
// punctuation alone.
// `words` are the paragraph's wordBoundaries.
std::vector<bool> lineStarts(const QString& paragraph, const std::vector<bool>& words);

// What a reader minds in breaking `paragraph` at `at` inside a part no line
// may break (between two `lineStarts`), for a line that begins at
// `lineStart`; the next line begins after the white space at `at`.
struct BreakFaults {
  // The line, or the rest of the part on the next, is punctuation alone
  // ("(" / "Abteilung", "检查" / "，").
  bool punctuationAlone = false;
  // The next line begins with closing punctuation ("，" "。" ")" ":" "!"
  // "%" "％", a closing quotation mark and the like).
  bool closingFirst = false;
  // The line ends with opening punctuation ("(" "（" an opening quotation
  // mark and the like).
  bool openingLast = false;
  // Of these two, a quotation mark broken from the word it touches
  // ("„Rechnungen" / "“").
  bool quoteTorn = false;
  // The next line begins with a compound's hyphen or underscore, broken
  // from the part before it ("Abteilung" / "-Buchhaltung").
  bool hyphenFirst = false;
  // The break splits a number ("12:" / "30", "2024-" / "12-01", "10" /
  // "%").
  bool insideNumber = false;

  bool none() const { return !insideNumber && noneButNumber(); }
  // None but a break inside a number, which a number wider than its line
  // needs.
  bool noneButNumber() const { return !punctuationAlone && !closingFirst && !openingLast && !hyphenFirst; }
};
BreakFaults breakFaults(const QString& paragraph, const std::vector<bool>& lineStarts, qsizetype lineStart,
                        qsizetype at);

}  // namespace desktop
