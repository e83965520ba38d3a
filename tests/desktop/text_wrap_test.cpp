// Texts break into lines only between words, in English and in Chinese; a
// line break in a text begins a line; a word too long for its line breaks
// inside, after a "/" where it holds one, else after a hyphen or an
// underscore, else between words, else between characters, never leaving
// punctuation alone on a line, beginning a line with "，" ")" or "%", ending
// one with "(", tearing a quotation mark from its word however the language
// turns it, or breaking "12:30" or any number that fits a line whole. The
// window checker judges lines by the same words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <cmath>
#include <string>

#include "desktop/text_wrap.h"
#include "desktop/words.h"
#include "scan/message_keys.h"
#include "scanner/scanner_model.h"
#include "scanner_app/string_table.h"
#include "window_fit.h"

namespace {

const QString kWifi = QStringLiteral("The printer has taken the Wi-Fi settings");
const QString kChinese = QStringLiteral("当前wifi模式不支持");

int at(const QString& text, const char* word) { return static_cast<int>(text.indexOf(QLatin1String(word))); }

// The width a line needs for `text`.
int widthOf(const QString& text, const QFont& font) {
  return static_cast<int>(std::ceil(desktop::drawnSize(text, font).width()));
}

std::string joined(const QStringList& lines) { return lines.join(QStringLiteral(" | ")).toStdString(); }

// A broken scan's alert as the scanner's tables word it in `language`: the
// pages kept in `folder`.
QString keptPagesAlert(const char* language, const std::string& folder) {
  QObject owner;
  EXPECT_TRUE(scanner_app::installStringTable(owner, {QString::fromLatin1(language)})) << language;
  return scan::keptPagesMessage(scan::keys::kScannerNetworkError, 2, folder);
}

TEST(TextWrap, LinesBeginOnlyBetweenWords) {
  const struct {
    const char* name;
    QString text;
    int start;
    bool insideWord;
  } cases[] = {
      {"text start", kWifi, 0, false},
      {"after a space", kWifi, at(kWifi, "Wi-Fi"), false},
      {"after the hyphen", kWifi, at(kWifi, "Fi "), true},
      {"inside a word", kWifi, at(kWifi, "ken"), true},
      {"after an apostrophe", QStringLiteral("The printer's reply"), 12, true},
      {"inside a number", QStringLiteral("Scanned 1200 pages"), 10, true},
      {"Chinese before a Latin word", kChinese, 2, false},
      {"Chinese after a Latin word", kChinese, 6, false},
      {"between Chinese characters", kChinese, 8, false},
      {"inside the Latin word", kChinese, 4, true},
      {"after Chinese punctuation", QStringLiteral("请检查，然后刷新"), 4, false},
      {"between Chinese words", QStringLiteral("没有连接的设备"), 5, false},
      {"inside a Chinese word", QStringLiteral("没有连接的设备"), 6, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::beginsInsideWord(c.text, c.start), c.insideWord) << c.name;
  }
}

// The lines a text gives at the width of `widthOf`, and at every width no
// fault as the window checker sees them (no line wider than its width, none
// beginning inside a word that would fit a line, none left out, no
// punctuation alone on a line or cut from its word where the line had room
// to keep it).
TEST(TextWrap, GivesTheLinesAndBreaksNoWordAtAnyWidth) {
  const QFont font = QApplication::font();
  const QString letters(10, QLatin1Char('x'));
  const struct {
    const char* name;
    QString text;
    QString widthOf;
    QStringList lines;
  } cases[] = {
      // Qt alone would end the line with "Wi-".
      {"a hyphen", QStringLiteral("Turn on Wi-Fi now"), QStringLiteral("Turn on Wi-"), {"Turn on", "Wi-Fi now"}},
      {"an apostrophe", QStringLiteral("Open the printer's cover"), QStringLiteral("the printer'"),
       {"Open the", "printer's", "cover"}},
      // Qt alone would end the line with "连".
      {"Chinese words", QStringLiteral("设备已连接"), QStringLiteral("设备已连"), {"设备已", "连接"}},
      {"spaces", QStringLiteral("Cannot reach the scanner"), QStringLiteral("Cannot reach the"),
       {"Cannot reach the", "scanner"}},
      // Wide enough for the whole text as one line, were the break a space.
      {"a line break", QStringLiteral("Scan failed.\nPages kept: 2"), QStringLiteral("Scan failed. Pages kept: 2 x"),
       {"Scan failed.", "Pages kept: 2"}},
      {"a word longer than the line", QStringLiteral("in ") + letters + letters + QStringLiteral("xxxx"), letters,
       {"in", letters, letters, "xxxx"}},
      {"a long word with a slash", QStringLiteral("on 2024/01/02"), QStringLiteral("2024/01/0"),
       {"on", "2024/01/", "02"}},
      // A folder's name wider than the line breaks after a hyphen, as a
      // reader expects, not between two letters ("Buchha" / "ltung").
      {"a hyphenated folder", QStringLiteral("in /home/Abteilung-Buchhaltung-zweites-Halbjahr"),
       QStringLiteral("Abteilung-Buchhaltung-zw"), {"in /home/", "Abteilung-Buchhaltung-", "zweites-Halbjahr"}},
      {"an underscored folder", QStringLiteral("in accounting_department_quarterly_scans"),
       QStringLiteral("accounting_department_qu"), {"in", "accounting_department_", "quarterly_scans"}},
      // Not an empty first line.
      {"leading white space", QStringLiteral("  ") + letters + letters, letters, {letters, letters}},
      // A word too wide for its line with a hyphen in it breaks there
      // rather than leave a bracket or a quotation mark alone.
      {"a bracketed compound", QStringLiteral("(Abteilung-Buchhaltung)"), QStringLiteral("(Abteilung-Buch"),
       {"(Abteilung-", "Buchhaltung)"}},
      {"a quoted compound", QStringLiteral("“Abteilung-Buchhaltung”"), QStringLiteral("“Abteilung-Buch"),
       {"“Abteilung-", "Buchhaltung”"}},
      {"a bracket in a folder's name", QStringLiteral("in /home/user/(Kopie)Abteilung-Buchhaltung-zweites-Halbjahr"),
       QStringLiteral("(Kopie)Abteilung-Buch"),
       {"in /home/user/", "(Kopie)Abteilung-", "Buchhaltung-zweites-", "Halbjahr"}},
      // Qt lets no line begin with digits after a hyphen.
      {"digits after two hyphens", QStringLiteral("Lieferanten--2024-Abteilung"),
       QStringLiteral("Lieferanten--2024-Ab"), {"Lieferanten--2024-", "Abteilung"}},
      {"a time of day", QStringLiteral("Scans 12:30-Abteilung-Buchhaltung"), QStringLiteral("Scans 12:30-Abteilung"),
       {"Scans", "12:30-Abteilung-", "Buchhaltung"}},
      // A number that fits a line whole begins the next one rather than
      // break: a date's digits and the hyphens between them, a time of
      // day, a percentage.
      {"a date after a hyphen", QStringLiteral("Rechnung-2024-12-01"), QStringLiteral("Rechnung-2"),
       {"Rechnung-", "2024-12-01"}},
      {"a date broken at its own hyphen", QStringLiteral("Rechnung-2024-12-01"), QStringLiteral("Rechnung-2024-"),
       {"Rechnung-", "2024-12-01"}},
      {"a time of day inside a word", QStringLiteral("Beleg12:30Uhr"), QStringLiteral("12:30Uhr"),
       {"Beleg", "12:30Uhr"}},
      {"a percentage", QStringLiteral("Rabatt-10%-Aktion"), QStringLiteral("10%-Aktion"), {"Rabatt-", "10%-Aktion"}},
      {"a percent sign after a number", QStringLiteral("backup10%e"), QStringLiteral("backup10"), {"backup", "10%e"}},
      // No line begins with a percent sign, a full-width one either.
      {"a full-width percent sign after letters", QStringLiteral("Auslastung％Stand"), QStringLiteral("Auslastung"),
       {"Auslastun", "g％Stand"}},
      // A quotation mark stays with the word it touches, however the
      // language turns it.
      {"German quotation marks", QStringLiteral("„Rechnungen“ (Kopie)"), QStringLiteral("„Rechnungen“"),
       {"„Rechnungen“", "(Kopie)"}},
      {"German guillemets", QStringLiteral("»Rechnungen« (Kopie)"), QStringLiteral("»Rechnungen«"),
       {"»Rechnungen«", "(Kopie)"}},
      {"straight quotation marks", QStringLiteral("\"Rechnungen\" (Kopie)"), QStringLiteral("\"Rechnungen"),
       {"\"Rechnunge", "n\" (Kopie)"}},
      // Chinese quotation marks touch words on both sides and go the one
      // way Chinese turns them.
      {"Chinese quotation marks", QStringLiteral("请确认扫描仪已开机并已连接，然后点击“刷新”。"),
       QStringLiteral("然后点击“刷新”。"), {"请确认扫描仪已", "开机并已连接，", "然后点击“刷新”。"}},
      {"a Chinese closing quotation mark before a word", QStringLiteral("他说：“你好。”然后"),
       QStringLiteral("说：“你好。"), {"他", "说：", "“你好。”", "然后"}},
      // "检查，" just too wide: no line "，".
      {"a Chinese comma", QStringLiteral("请检查，然后刷新"), QStringLiteral("检查"), {"请", "检", "查，", "然后", "刷新"}},
      {"a Chinese full stop after digits", QStringLiteral("位于 /home/user/20240101120000。"),
       QStringLiteral("20240101120000"), {"位于 /home/user/", "2024010112000", "0。"}},
      // No hyphen fits: the hyphen stays with the part before it, the
      // bracket with the letter before it.
      {"a compound no hyphen of which fits", QStringLiteral("Abteilung-Buchhaltung"), QStringLiteral("Abteilung"),
       {"Abteilun", "g-", "Buchhalt", "ung"}},
      {"a bracket after a word too wide", QStringLiteral("Abteilungsbuchhaltung)"),
       QStringLiteral("Abteilungsbuchhaltung"), {"Abteilungsbuchhaltun", "g)"}},
      // A broken scan's alert in each language, the folder named with
      // brackets, hyphens, underscores and digits.
      {"the kept-pages alert in English",
       keptPagesAlert("en-GB",
                      "/home/user/Scans (Kopie)/(Kopie)Abteilung-Buchhaltung_zweites-Halbjahr_2024/20240101120000"),
       QStringLiteral("(Kopie)Abteilung-Buchhaltung_zw"),
       {"Cannot reach the scanner over", "the network.", "Complete pages kept: 2, in /", "home/user/Scans (Kopie)/",
        "(Kopie)Abteilung-Buchhaltung_", "zweites-Halbjahr_2024/", "20240101120000."}},
      {"the kept-pages alert in Chinese",
       keptPagesAlert("zh-CN", "/home/user/扫描（副本）/（副本）会计部-第二季度_2024年/20240101120000"),
       QStringLiteral("（副本）会计部-第二"),
       {"无法通过网络连接", "扫描仪。", "已保留完整页面：2", "页，位于 /home/", "user/扫描（副本）/", "（副本）会计部-第二",
        "季度_2024年/", "2024010112000", "0。"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined(desktop::wrappedLines(c.text, font, widthOf(c.widthOf, font))), joined(c.lines)) << c.name;
    // From the widest character up, where every line can fit.
    int widest = 1;
    for (const QChar character : c.text) {
      widest = std::max(widest, widthOf(character, font));
    }
    for (int width = widest; width <= widthOf(c.text, font) + 1; ++width) {
      const QStringList lines = desktop::wrappedLines(c.text, font, width);
      const QStringList faults = test_support::lineFaults(c.text, lines, font, width);
      EXPECT_TRUE(faults.isEmpty()) << c.name << " at " << width << ": " << joined(lines) << ": " << joined(faults);
    }
  }
}

// The checker judges drawn lines by the same words, Chinese ones too.
TEST(TextWrap, TheWindowCheckerFindsEveryBrokenLine) {
  const QFont font = QApplication::font();
  const QString letters(10, QLatin1Char('x'));
  const struct {
    const char* name;
    QString text;
    QStringList lines;
    QString widthOf;
    const char* fault;  // empty: none
  } cases[] = {
      {"a Chinese word broken", QStringLiteral("打印机已连接"), {"打", "印机已连接"}, QStringLiteral("打印机已连接"),
       "a line begins inside a word: 打|印"},
      // More than one character of the broken word on the next line.
      {"a long Chinese word broken", QStringLiteral("多功能一体机"), {"多", "功能一体机"}, QStringLiteral("多功能一体机"),
       "a line begins inside a word: 多|功能"},
      {"Chinese between words", QStringLiteral("打印机已连接"), {"打印机已", "连接"}, QStringLiteral("打印机已连接"), ""},
      {"a hyphenated word broken", QStringLiteral("Turn on Wi-Fi"), {"Turn on Wi-", "Fi"}, QStringLiteral("Turn on Wi-"),
       "a line begins inside a word: Wi-|Fi"},
      {"a line too wide", QStringLiteral("Turn on Wi-Fi"), {"Turn on Wi-Fi"}, QStringLiteral("Turn on"),
       "wider than the label"},
      {"a long word broken where its line is full", letters + letters, {letters, letters}, letters, ""},
      {"a long word broken early", letters + letters, {letters.left(9), letters, "x"}, letters,
       "a long word breaks before its line is full"},
      {"text left out", QStringLiteral("Cannot reach the scanner"), {"Cannot reach", "scanner"},
       QStringLiteral("Cannot reach the"), "the lines leave out"},
      {"a compound broken between letters", QStringLiteral("Abteilung-Buchhaltung"), {"Abteilung-Buchh", "altung"},
       QStringLiteral("Abteilung-Buchh"),
       "a long word breaks elsewhere than after the hyphen that fitted: Abteilung-Buchh|altung"},
      {"an empty first line", QStringLiteral("  ") + letters + letters, {"", letters, letters}, letters,
       "an empty line before"},
      {"an empty line for a blank paragraph", QStringLiteral("Scan failed.\n \nPages kept: 2"),
       {"Scan failed.", "", "Pages kept: 2"}, QStringLiteral("Pages kept: 2"), ""},
      {"a blank paragraph left out", QStringLiteral("Scan failed.\n\nPages kept: 2"), {"Scan failed.", "Pages kept: 2"},
       QStringLiteral("Pages kept: 2"), "a blank paragraph left out"},
      {"white space kept on a first line", QStringLiteral("  Scan failed."), {"  Scan failed."},
       QStringLiteral("  Scan failed."), "a line begins with white space"},
      // A word too wide for its line broken where a reader minds it.
      {"a bracket alone", QStringLiteral("(Abteilung-Buchhaltung)"), {"(", "Abteilung-", "Buchhaltung)"},
       QStringLiteral("(Abteilung-Buch"), "a line of punctuation alone: (|Abteilung-Buchhaltung)"},
      {"a Chinese comma alone", QStringLiteral("请检查，然后刷新"), {"请", "检查", "，", "然后", "刷新"}, QStringLiteral("检查"),
       "a line of punctuation alone: 检查|，"},
      {"a Chinese full stop alone at the end", QStringLiteral("位于 /home/user/20240101120000。"),
       {"位于 /home/user/", "20240101120000", "。"}, QStringLiteral("20240101120000"),
       "a line of punctuation alone: 20240101120000|。"},
      {"a line beginning with a Chinese comma", QStringLiteral("请检查，然后刷新"), {"请检查", "，然后", "刷新"},
       QStringLiteral("请检查"), "a line begins with closing punctuation: 请检查|，"},
      {"a line ending with a bracket", QStringLiteral("Scan(Kopie)"), {"Scan(", "Kopie)"}, QStringLiteral("Scan(Kop"),
       "a line ends with opening punctuation: Scan(|Kopie)"},
      {"a compound broken before its hyphen", QStringLiteral("Abteilung-Buchhaltung"),
       {"Abteilung", "-Buchhalt", "ung"}, QStringLiteral("Abteilung"),
       "a compound broken before its hyphen: Abteilung|-Buchhaltung"},
      {"a time of day broken where a hyphen fitted", QStringLiteral("Scans 12:30-Abteilung-Buchhaltung"),
       {"Scans", "12:", "30-Abteilung-", "Buchhaltung"}, QStringLiteral("Scans 12:30-Abteilung"),
       "a long word breaks elsewhere than after the hyphen that fitted: 12:|30-Abteilung-Buchhaltung"},
      {"two hyphens broken from digits where a hyphen fitted", QStringLiteral("Lieferanten--2024-Abteilung"),
       {"Lieferanten--", "2024-Abteilung"}, QStringLiteral("Lieferanten--2024-Ab"),
       "a long word breaks elsewhere than after the hyphen that fitted: Lieferanten--|2024-Abteilung"},
      // A number broken where it fitted the next line whole.
      {"a date broken where it fitted whole", QStringLiteral("Rechnung-2024-12-01"), {"Rechnung-2", "024-12-01"},
       QStringLiteral("Rechnung-2"), "a number split where a place splitting none fitted: Rechnung-2|024-12-01"},
      {"a date broken at its own hyphen", QStringLiteral("Rechnung-2024-12-01"), {"Rechnung-2024-", "12-01"},
       QStringLiteral("Rechnung-2024-"), "a number split where a place splitting none fitted: Rechnung-2024-|12-01"},
      {"a time of day broken", QStringLiteral("Beleg12:30Uhr"), {"Beleg12:", "30Uhr"}, QStringLiteral("12:30Uhr"),
       "a number split where a place splitting none fitted: Beleg12:|30Uhr"},
      {"a percentage broken", QStringLiteral("Rabatt-10%-Aktion"), {"Rabatt-1", "0%-Aktion"},
       QStringLiteral("10%-Aktion"), "a number split where a place splitting none fitted: Rabatt-1|0%-"},
      {"a line beginning with a percent sign", QStringLiteral("backup10%e"), {"backup10", "%e"},
       QStringLiteral("backup10"), "a line begins with closing punctuation: backup10|%e"},
      {"a line beginning with a full-width percent sign", QStringLiteral("Auslastung％Stand"), {"Auslastung", "％Stand"},
       QStringLiteral("Auslastung"), "a line begins with closing punctuation: Auslastung|％Stand"},
      // A quotation mark torn from the word it touches.
      {"a German closing quotation mark torn", QStringLiteral("„Rechnungen“ (Kopie)"), {"„Rechnungen", "“ (Kopie)"},
       QStringLiteral("„Rechnungen“"), "a quotation mark torn from its word: „Rechnungen|“"},
      {"a German closing guillemet torn", QStringLiteral("»Rechnungen« (Kopie)"), {"»Rechnungen", "« (Kopie)"},
       QStringLiteral("»Rechnungen«"), "a quotation mark torn from its word: »Rechnungen|«"},
      {"a straight quotation mark torn", QStringLiteral("\"Rechnungen\" (Kopie)"), {"\"Rechnungen", "\" (Kopie)"},
       QStringLiteral("\"Rechnungen"), "a quotation mark torn from its word: \"Rechnungen|\""},
      // What the wrap may do.
      {"a number wider than the label", QStringLiteral("Rechnung-2024-12-01"), {"Rechnung-", "2024-12-0", "1"},
       QStringLiteral("Rechnung-"), ""},
      // The no-break space a break drops after an underscore.
      {"a no-break space after an underscore", QStringLiteral("Abteilung_\u00a0Buchhaltung_2024"),
       {"Abteilung_", "Buchhaltung_2024"}, QStringLiteral("Buchhaltung_2024"), ""},
      {"a character wider than the label", QStringLiteral("设备"), {"设", "备"}, QStringLiteral("i"), ""},
      {"a mark after dropped white space", letters + QStringLiteral(" \u0301") + letters,
       {letters, QStringLiteral("\u0301") + letters}, letters, ""},
      // Judged from its own first line, not from the paragraph before.
      {"a paragraph after a word too wide", QStringLiteral("x.\n \u0301\u00ad"), {"x", ".", "\u0301\u00ad"},
       QStringLiteral("x"), ""},
  };
  for (const auto& c : cases) {
    const QStringList faults = test_support::lineFaults(c.text, c.lines, font, widthOf(c.widthOf, font));
    if (*c.fault == '\0') {
      EXPECT_TRUE(faults.isEmpty()) << c.name << ": " << joined(faults);
    } else {
      EXPECT_EQ(faults.size(), 1) << c.name << ": " << joined(faults);
      EXPECT_TRUE(!faults.isEmpty() && faults.front().startsWith(QString::fromUtf8(c.fault)))
          << c.name << ": " << joined(faults);
    }
  }
}

}  // namespace
