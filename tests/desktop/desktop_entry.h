#pragma once
// A desktop entry's keys as the desktop reads them: the lines of its
// [Desktop Entry] group, "Name[zh_CN]" a key of its own.

#include <map>
#include <string>

namespace desktop_test {

std::map<std::string, std::string> desktopEntry(const std::string& file);

// The value of a localised key as a desktop reads it under the messages
// locale `locale` (lang_COUNTRY.ENCODING@MODIFIER): "key[lang_COUNTRY@MODIFIER]",
// then "key[lang_COUNTRY]", "key[lang@MODIFIER]", "key[lang]", then the plain
// key.
std::string localized(const std::map<std::string, std::string>& entry, const std::string& key,
                      const std::string& locale);

}  // namespace desktop_test
