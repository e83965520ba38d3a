/*
 * Parses a desktop entry file into a key map, then looks up localised keys in that map by the
 * fallback order the header gives.
 */
#include "desktop_entry.h"

#include <fstream>
#include <vector>

namespace desktop_test {

// A file that cannot be opened yields an empty map, and a repeated key keeps its last value.
std::map<std::string, std::string> desktopEntry(const std::string& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  bool inGroup = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('[')) {
      inGroup = line == "[Desktop Entry]";
    } else if (inGroup && !line.starts_with('#')) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) {
        // The value is everything after the first '=', so "Exec=a=b" stores "a=b"; neither side is
        // trimmed.
        keys[line.substr(0, equals)] = line.substr(equals + 1);
      }
    }
  }
  return keys;
}

std::string localized(const std::map<std::string, std::string>& entry, const std::string& key,
                      const std::string& locale) {
  const std::size_t at = locale.find('@');
  const std::string modifier = at == std::string::npos ? std::string() : locale.substr(at);
  std::string name = locale.substr(0, at);
  name = name.substr(0, name.find('.'));
  const std::size_t underscore = name.find('_');
  const std::string lang = name.substr(0, underscore);
  // For "zh_CN.UTF-8@pinyin" this tries zh_CN@pinyin, zh_CN, zh@pinyin, then zh; for "C" it tries
  // only C.
  std::vector<std::string> tried;
  if (underscore != std::string::npos) {
    if (!modifier.empty()) tried.push_back(name + modifier);
    tried.push_back(name);
  }
  if (!modifier.empty()) tried.push_back(lang + modifier);
  tried.push_back(lang);
  for (const std::string& suffix : tried) {
    const auto found = entry.find(key + "[" + suffix + "]");
    if (found != entry.end()) return found->second;
  }
  const auto plain = entry.find(key);
  return plain != entry.end() ? plain->second : std::string();
}

}  // namespace desktop_test
