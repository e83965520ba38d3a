#include "window_fit.h"

#include <QAbstractButton>
#include <QDebug>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

#include "desktop/text_wrap.h"
#include "desktop/words.h"
#include "desktop/wrapped_label.h"

namespace test_support {
namespace {

QString nameOf(const QWidget& widget) {
  const QString name = widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                                     : widget.objectName();
  const auto* label = qobject_cast<const QLabel*>(&widget);
  return label != nullptr && !label->text().isEmpty() ? name + " \"" + label->text() + "\"" : name;
}

bool lineBreak(QChar c) { return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

// Each line break of a plain text ends a line.
QStringList paragraphs(const QString& text) {
  QStringList parts{QString()};
  for (const QChar c : text) {
    if (lineBreak(c)) {
      parts << QString();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Past the white space from `from` on.
qsizetype pastBlanks(QStringView text, qsizetype from) {
  while (from < text.size() && text.at(from).isSpace()) {
    ++from;
  }
  return from;
}

// A line's width as the labels draw it.
qreal measured(QStringView line, const QFont& font) {
  qsizetype end = line.size();
  while (end > 0 && line.at(end - 1).isSpace()) {
    --end;
  }
  return desktop::drawnSize(line.left(end).toString(), font).width();
}

// The lines of one paragraph (a text's part between line breaks, as drawn:
// without the white space it begins with) judged by the rule of words.h.
class ParagraphLines {
 public:
  ParagraphLines(const QString& paragraph, const QFont& font, qreal width)
      : text_(paragraph),
        font_(font),
        width_(width),
        words_(desktop::wordBoundaries(paragraph)),
        compounds_(desktop::compoundBreaks(paragraph)),
        starts_(desktop::lineStarts(paragraph, words_)) {}

  // The faults of a break between a line that begins at `previous` and
  // ends at `end` and the next line, from `start` to `stop`.
  void judgeBreak(qsizetype previous, qsizetype end, qsizetype start, qsizetype stop, QStringList& faults) const {
    const QString shown =
        text_.mid(previous, end - previous) + QLatin1Char('|') + text_.mid(start, partEnd(start) - start);
    const desktop::BreakFaults fault = desktop::breakFaults(text_, starts_, previous, start);
    if (!fault.noneButNumber()) {
      // Unless the line had no room for a better break.
      const std::vector<qsizetype> places = fittingPlaces(previous);
      if (std::any_of(places.begin(), places.end(), [&](qsizetype place) {
            return desktop::breakFaults(text_, starts_, previous, place).noneButNumber();
          })) {
        const QStringView text(text_);
        const bool alone = desktop::punctuationAlone(text.mid(previous, end - previous)) ||
                           desktop::punctuationAlone(text.mid(start, stop - start));
        faults << (alone                ? QStringLiteral("a line of punctuation alone: ")
                   : fault.quoteTorn    ? QStringLiteral("a quotation mark torn from its word: ")
                   : fault.closingFirst ? QStringLiteral("a line begins with closing punctuation: ")
                   : fault.openingLast  ? QStringLiteral("a line ends with opening punctuation: ")
                   : fault.hyphenFirst  ? QStringLiteral("a compound broken before its hyphen: ")
                                        : QStringLiteral("punctuation broken from its word: ")) +
                      shown;
      }
      return;
    }
    if (any(starts_, end, start)) {
      return;
    }
    // Inside a part no line may break: only where the part is wider than
    // a line, after a "/", else after the last hyphen or underscore that
    // fits, else, splitting no number where a place that splits none
    // fits, at a word boundary, else as late as the line allows.
    const qsizetype from = partStart(start);
    if (measured(QStringView(text_).mid(from, partEnd(start) - from), font_) <= width_) {
      faults << QStringLiteral("a line begins inside a word: ") + text_.mid(from, start - from) + QLatin1Char('|') +
                    text_.mid(start, partEnd(start) - start);
      return;
    }
    if (text_.at(end - 1) == QLatin1Char('/')) {
      return;
    }
    const std::vector<qsizetype> places = fittingPlaces(previous);
    const auto clean = [&](qsizetype place) { return desktop::breakFaults(text_, starts_, previous, place).none(); };
    const auto hyphen = std::find_if(places.rbegin(), places.rend(), [&](qsizetype place) {
      return compounds_[static_cast<std::size_t>(place)] && clean(place);
    });
    if (hyphen != places.rend()) {
      if (!within(*hyphen, end, start)) {
        faults << QStringLiteral("a long word breaks elsewhere than after the hyphen that fitted: ") + shown;
      }
      return;
    }
    const auto whole = std::find_if(places.rbegin(), places.rend(), clean);
    if (fault.insideNumber && whole != places.rend()) {
      faults << QStringLiteral("a number split where a place splitting none fitted: ") + shown;
      return;
    }
    if (any(words_, end, start)) {
      return;
    }
    // As late as the line allows, a number split only where no place
    // that fits keeps it whole.
    auto late = whole;
    if (late == places.rend()) {
      late = std::find_if(places.rbegin(), places.rend(), [&](qsizetype place) {
        return desktop::breakFaults(text_, starts_, previous, place).noneButNumber();
      });
    }
    if (!within(late != places.rend() ? *late : places.back(), end, start)) {
      faults << QStringLiteral("a long word breaks before its line is full: ") + shown;
    }
  }

 private:
  // Whether any place from `from` to `to` is one of `places` (a break
  // drops the white space there).
  static bool any(const std::vector<bool>& places, qsizetype from, qsizetype to) {
    for (qsizetype at = from; at <= to; ++at) {
      if (places[static_cast<std::size_t>(at)]) {
        return true;
      }
    }
    return false;
  }

  // Whether a break at `place` is the one from `from` to `to` (a break
  // drops the white space there).
  static bool within(qsizetype place, qsizetype from, qsizetype to) { return place >= from && place <= to; }

  qsizetype partStart(qsizetype at) const {
    while (at > 0 && !starts_[static_cast<std::size_t>(at)]) {
      --at;
    }
    return at;
  }
  qsizetype partEnd(qsizetype at) const {
    ++at;
    while (at < text_.size() && !starts_[static_cast<std::size_t>(at)]) {
      ++at;
    }
    return std::min(at, text_.size());
  }

  // Where a line beginning at `start` could end: the places a line may
  // begin that fit, else the places between characters inside the part
  // there that fit (at least one character).
  std::vector<qsizetype> fittingPlaces(qsizetype start) const {
    std::vector<qsizetype> places;
    for (qsizetype at = start + 1; at <= text_.size(); ++at) {
      if (starts_[static_cast<std::size_t>(at)]) {
        if (measured(QStringView(text_).mid(start, at - start), font_) > width_) {
          break;
        }
        places.push_back(at);
      }
    }
    if (!places.empty()) {
      return places;
    }
    const qsizetype end = partEnd(start);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text_);
    characters.setPosition(start);
    for (qsizetype at = characters.toNextBoundary();
         at > 0 && at < end && (places.empty() || measured(QStringView(text_).mid(start, at - start), font_) <= width_);
         at = characters.toNextBoundary()) {
      places.push_back(at);
    }
    return places;
  }

  const QString& text_;
  const QFont& font_;
  qreal width_;
  std::vector<bool> words_;
  std::vector<bool> compounds_;
  std::vector<bool> starts_;
};

bool shown(const QWidget& widget) { return widget.isVisible() && !widget.isWindow(); }

void collectFaults(const QWidget& parent, QStringList& faults) {
  QList<const QWidget*> children;
  for (const QObject* object : parent.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child != nullptr && shown(*child)) {
      children.append(child);
    }
  }
  for (qsizetype i = 0; i < children.size(); ++i) {
    const QWidget& child = *children.at(i);
    if (!parent.rect().contains(child.geometry())) {
      faults << QStringLiteral("%1 %2 sticks out of %3 %4")
                    .arg(nameOf(child), QDebug::toString(child.geometry()), nameOf(parent),
                         QDebug::toString(parent.rect()));
    }
    for (qsizetype j = i + 1; j < children.size(); ++j) {
      if (child.geometry().intersects(children.at(j)->geometry())) {
        faults << QStringLiteral("%1 %2 overlaps %3 %4")
                      .arg(nameOf(child), QDebug::toString(child.geometry()), nameOf(*children.at(j)),
                           QDebug::toString(children.at(j)->geometry()));
      }
    }
    const auto* label = qobject_cast<const QLabel*>(&child);
    if (label != nullptr && label->wordWrap()) {
      if (label->height() < label->heightForWidth(label->width())) {
        faults << QStringLiteral("%1 is %2 high, needs %3 at width %4")
                      .arg(nameOf(child))
                      .arg(label->height())
                      .arg(label->heightForWidth(label->width()))
                      .arg(label->width());
      }
      for (const QString& fault : wrappedLines(*label).faults) {
        faults << nameOf(child) + ": " + fault;
      }
    } else {
      const QSize least = child.minimumSizeHint();
      if (least.isValid() && (child.width() < least.width() || child.height() < least.height())) {
        faults << QStringLiteral("%1 is %2, needs %3")
                      .arg(nameOf(child), QDebug::toString(child.size()), QDebug::toString(least));
      }
      if ((label != nullptr || qobject_cast<const QPushButton*>(&child) != nullptr) &&
          child.width() < child.sizeHint().width()) {
        faults << QStringLiteral("%1 is %2 wide, narrower than its text (%3)")
                      .arg(nameOf(child))
                      .arg(child.width())
                      .arg(child.sizeHint().width());
      }
    }
    collectFaults(child, faults);
  }
}

}  // namespace

QStringList lineFaults(const QString& text, const QStringList& lines, const QFont& font, qreal width) {
  QStringList faults;
  if (text.isEmpty()) {
    if (!lines.isEmpty()) {
      faults << QStringLiteral("lines for no text: ") + lines.join(QLatin1Char('|'));
    }
    return faults;
  }
  qsizetype index = 0;  // the next line
  for (const QString& whole : paragraphs(text)) {
    const QString paragraph = whole.mid(pastBlanks(whole, 0));
    if (paragraph.isEmpty()) {
      // A blank paragraph is an empty line.
      if (index < lines.size() && lines.at(index).isEmpty()) {
        ++index;
      } else {
        faults << QStringLiteral("a blank paragraph left out before: ") +
                      (index < lines.size() ? lines.at(index) : QString());
      }
      continue;
    }
    const ParagraphLines judged(paragraph, font, width);
    qsizetype at = 0;              // where the text not yet drawn begins
    qsizetype previousStart = -1;  // where the line before began
    for (qsizetype start = 0; start < paragraph.size(); start = pastBlanks(paragraph, at)) {
      if (index >= lines.size()) {
        faults << QStringLiteral("the lines leave out: ") + paragraph.mid(start);
        return faults;
      }
      QString line = lines.at(index++);
      if (std::any_of(line.begin(), line.end(), lineBreak)) {
        faults << QStringLiteral("a line holds a line break: ") + line;
      }
      if (line.isEmpty()) {
        // Only a paragraph of nothing but white space is an empty line.
        faults << QStringLiteral("an empty line before: ") + paragraph.mid(start);
        return faults;
      }
      if (line.front().isSpace()) {
        faults << QStringLiteral("a line begins with white space: ") + line;
        line = line.mid(pastBlanks(line, 0));
      }
      if (!QStringView(paragraph).mid(start).startsWith(line)) {
        faults << QStringLiteral("the lines leave out text before: ") + line;
        return faults;
      }
      const qreal lineWidth = measured(line, font);
      QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
      if (lineWidth > width && characters.toNextBoundary() < line.size()) {
        faults << QStringLiteral("wider than the label (%1 > %2): %3").arg(lineWidth).arg(width).arg(line);
      }
      if (previousStart >= 0) {
        judged.judgeBreak(previousStart, at, start, start + line.size(), faults);
      }
      previousStart = start;
      at = start + line.size();
    }
  }
  for (; index < lines.size(); ++index) {
    faults << QStringLiteral("a line the text does not hold: ") + lines.at(index);
  }
  return faults;
}

// The lines Qt draws a word-wrapped label's text in: each paragraph
// wrapped at word boundaries, a word longer than the line left whole.
QStringList qtLines(const QLabel& label) {
  QStringList lines;
  for (const QString& paragraph : paragraphs(label.text())) {
    QTextLayout layout(paragraph, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(label.contentsRect().width());
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

WrappedLines wrappedLines(const QLabel& label) {
  WrappedLines wrapped;
  if (const auto* ours = qobject_cast<const desktop::WrappedLabel*>(&label)) {
    wrapped.lines = ours->lines();
  } else if (label.wordWrap()) {
    wrapped.faults << QStringLiteral("wraps with Qt's line breaks, which break words");
    wrapped.lines = qtLines(label);
  } else {
    wrapped.lines = paragraphs(label.text());
  }
  wrapped.faults << lineFaults(label.text(), wrapped.lines, label.font(), label.contentsRect().width());
  return wrapped;
}

QStringList layoutFaults(const QWidget& window) {
  QStringList faults;
  collectFaults(window, faults);
  return faults;
}

}  // namespace test_support
