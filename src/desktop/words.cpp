#include "desktop/words.h"

#include <QTextBoundaryFinder>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace desktop {
namespace {

// A character that a hyphen or an apostrophe holds to its neighbour: the
// letters and digits of scripts that set words apart by spaces.
bool spacedLetter(QChar c) { return c.isLetterOrNumber() && c.script() != QChar::Script_Han; }

bool innerMark(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019); }

int lineBreakClass(QChar c) { return u_getIntPropertyValue(c.unicode(), UCHAR_LINE_BREAK); }

// A percent sign, which belongs to the number before it: no line begins
// with one.
bool percent(QChar c) { return c == QLatin1Char('%') || c == QChar(0xFF05); }

// Punctuation no line begins with, by Unicode's line-break classes and
// Qt's categories: "，" "。" "、" "；" "：" "？" "！" ")" "）" "]" "}" "”" ","
// "." ":" "%" and the like.
bool closing(QChar c) {
  if (!c.isPunct()) {
    return false;
  }
  if (c.category() == QChar::Punctuation_Close || c.category() == QChar::Punctuation_FinalQuote || percent(c)) {
    return true;
  }
  switch (lineBreakClass(c)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
      return true;
    default:
      return false;
  }
}

// Punctuation no line ends with: "(" "（" "[" "{" "“" "「" and the like.
bool opening(QChar c) {
  return c.isPunct() && (c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_InitialQuote ||
                         lineBreakClass(c) == U_LB_OPEN_PUNCTUATION);
}

enum class Side { None, Before, After };

bool quotationMark(QChar c) { return u_hasBinaryProperty(c.unicode(), UCHAR_QUOTATION_MARK) != 0; }

// The word a quotation mark at `at` belongs to. Languages turn the same
// marks either way ("„Kopie“" and "“Kopie”", "»Kopie«" and "«Kopie»"), so
// the mark goes with the side it touches without white space; touching
// both, it closes before closing punctuation ("„Kopie“."), opens after
// opening punctuation ("(»Kopie«)"), and otherwise goes the way its
// Unicode class points. Beside a Chinese character it always goes that
// way: Chinese turns its marks one way only ("点击“扫描”按钮", "。”然后",
// "是“.”").
Side quoteSide(QStringView text, qsizetype at) {
  const bool before = at > 0 && !text.at(at - 1).isSpace();
  const bool after = at + 1 < text.size() && !text.at(at + 1).isSpace();
  if (before != after) {
    return before ? Side::Before : Side::After;
  }
  if (before && text.at(at - 1).script() != QChar::Script_Han && text.at(at + 1).script() != QChar::Script_Han) {
    if (!quotationMark(text.at(at + 1)) && closing(text.at(at + 1))) {
      return Side::Before;
    }
    if (!quotationMark(text.at(at - 1)) && opening(text.at(at - 1))) {
      return Side::After;
    }
  }
  return closing(text.at(at)) ? Side::Before : opening(text.at(at)) ? Side::After : Side::None;
}

// Whether no line may begin with the character at `at`.
bool closingAt(QStringView text, qsizetype at) {
  return quotationMark(text.at(at)) ? quoteSide(text, at) == Side::Before : closing(text.at(at));
}

// Whether no line may end with the character at `at`.
bool openingAt(QStringView text, qsizetype at) {
  return quotationMark(text.at(at)) ? quoteSide(text, at) == Side::After : opening(text.at(at));
}

// What holds a number's digits together: "12:30", "2024-12-01", "1.200,50".
bool numberJoiner(QChar c) { return c == QLatin1Char('-') || lineBreakClass(c) == U_LB_INFIX_NUMERIC; }

// Whether a break at `at`, with no white space there, splits a number (its
// digits, the joiners between them, a percent sign after them) for a line
// that begins at `lineStart`.
bool splitsNumber(QStringView text, qsizetype lineStart, qsizetype at) {
  const QChar before = text.at(at - 1);
  const QChar after = text.at(at);
  if (before.isDigit()) {
    return after.isDigit() || percent(after) ||
           (numberJoiner(after) && at + 1 < text.size() && text.at(at + 1).isDigit());
  }
  return numberJoiner(before) && after.isDigit() && at - 2 >= lineStart && text.at(at - 2).isDigit();
}

// What joins a compound's parts; an underscore joins a file name's words.
bool joiningMark(QChar c) {
  return c == QLatin1Char('-') || c == QLatin1Char('_') || c == QChar(0x2010) || c == QChar(0x2011);
}

// ICU's word breaks; Qt's own, which take every Chinese character for a
// word, where ICU cannot make them.
std::vector<bool> dictionaryBoundaries(const QString& text) {
  std::vector<bool> boundary(static_cast<std::size_t>(text.size()) + 1, false);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> words(
      icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
  if (U_FAILURE(status) || !words) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    for (qsizetype at = 0; at <= text.size(); ++at) {
      finder.setPosition(at);
      boundary[static_cast<std::size_t>(at)] = finder.isAtBoundary();
    }
    return boundary;
  }
  const icu::UnicodeString utf16(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
  words->setText(utf16);
  for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next()) {
    boundary[static_cast<std::size_t>(at)] = true;
  }
  return boundary;
}

}  // namespace

std::vector<bool> wordBoundaries(const QString& text) {
  std::vector<bool> boundary = dictionaryBoundaries(text);
  for (qsizetype at = 1; at < text.size(); ++at) {
    const QChar before = text.at(at - 1);
    const QChar after = text.at(at);
    // Before the mark ("Wi|-Fi") and after it ("Wi-|Fi").
    const bool beforeMark = innerMark(after) && spacedLetter(before) && at + 1 < text.size() &&
                            spacedLetter(text.at(at + 1));
    const bool afterMark = innerMark(before) && spacedLetter(after) && at >= 2 && spacedLetter(text.at(at - 2));
    if (beforeMark || afterMark) {
      boundary[static_cast<std::size_t>(at)] = false;
    }
  }
  return boundary;
}

std::vector<bool> compoundBreaks(const QString& text) {
  std::vector<bool> breaks(static_cast<std::size_t>(text.size()) + 1, false);
  // Qt reads an underscore as a letter; in a file name it joins words as a
  // hyphen does.
  QString hyphenated = text;
  hyphenated.replace(QLatin1Char('_'), QLatin1Char('-'));
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, hyphenated);
  for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary()) {
    breaks[static_cast<std::size_t>(at)] = hyphenated.at(at - 1) == QLatin1Char('-');
  }
  return breaks;
}

bool beginsInsideWord(const QString& text, int position) {
  if (position <= 0 || position >= text.size()) {
    return false;
  }
  return !wordBoundaries(text)[static_cast<std::size_t>(position)];
}

bool punctuationAlone(QStringView part) {
  return std::all_of(part.begin(), part.end(), [](QChar c) { return c.isPunct() || c.isSpace() || c.isMark(); });
}

namespace {

// Past the white space from `at` on.
qsizetype nextShown(QStringView text, qsizetype at) {
  while (at < text.size() && text.at(at).isSpace()) {
    ++at;
  }
  return at;
}

// Back over the white space before `at`, not before `from`.
qsizetype lastShown(QStringView text, qsizetype from, qsizetype at) {
  while (at > from && text.at(at - 1).isSpace()) {
    --at;
  }
  return at;
}

// The faults of a break at `at`, for a line that begins at `lineStart`, that
// the characters beside it show.
BreakFaults faultsBeside(QStringView text, qsizetype lineStart, qsizetype at) {
  const qsizetype end = lastShown(text, lineStart, at);
  const qsizetype next = nextShown(text, at);
  // No white space between the lines' parts.
  const bool joined = end == at && next == at && at > lineStart && at < text.size();
  BreakFaults faults;
  faults.closingFirst = next < text.size() && closingAt(text, next);
  faults.openingLast = end > lineStart && openingAt(text, end - 1);
  faults.quoteTorn = joined && ((quotationMark(text.at(at)) && faults.closingFirst) ||
                                (quotationMark(text.at(at - 1)) && faults.openingLast));
  faults.hyphenFirst = joined && joiningMark(text.at(at));
  faults.insideNumber = joined && splitsNumber(text, lineStart, at);
  return faults;
}

}  // namespace

std::vector<bool> lineStarts(const QString& paragraph, const std::vector<bool>& words) {
  std::vector<qsizetype> starts{0};
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
  for (qsizetype at = lines.toNextBoundary(); at > 0 && at < paragraph.size(); at = lines.toNextBoundary()) {
    // Qt's rules let a line begin with an underscore after a Chinese word,
    // and begin or end with a quotation mark beside white space.
    const BreakFaults faults = faultsBeside(paragraph, 0, at);
    if (words[static_cast<std::size_t>(at)] && !faults.closingFirst && !faults.openingLast && !faults.hyphenFirst) {
      starts.push_back(at);
    }
  }
  starts.push_back(paragraph.size());
  std::vector<bool> start(static_cast<std::size_t>(paragraph.size()) + 1, false);
  for (const qsizetype at : starts) {
    start[static_cast<std::size_t>(at)] = true;
  }
  // A part of punctuation alone joins the part before it, or the first
  // part that is more than punctuation where the paragraph begins with it.
  bool afterWords = false;
  for (std::size_t part = 0; part + 1 < starts.size(); ++part) {
    if (!punctuationAlone(QStringView(paragraph).mid(starts[part], starts[part + 1] - starts[part]))) {
      afterWords = true;
    } else if (afterWords) {
      start[static_cast<std::size_t>(starts[part])] = false;
    } else if (part + 2 < starts.size()) {
      start[static_cast<std::size_t>(starts[part + 1])] = false;
    }
  }
  return start;
}

BreakFaults breakFaults(const QString& paragraph, const std::vector<bool>& lineStarts, qsizetype lineStart,
                        qsizetype at) {
  const QStringView text(paragraph);
  const qsizetype next = nextShown(text, at);
  // The rest of the part that the next line begins inside.
  qsizetype restEnd = std::min(next + 1, text.size());
  while (restEnd < text.size() && !lineStarts[static_cast<std::size_t>(restEnd)]) {
    ++restEnd;
  }
  BreakFaults faults = faultsBeside(text, lineStart, at);
  faults.punctuationAlone = punctuationAlone(text.mid(lineStart, lastShown(text, lineStart, at) - lineStart)) ||
                            punctuationAlone(text.mid(next, restEnd - next));
  return faults;
}

}  // namespace desktop
