#pragma once
// The system's spell-checking dictionaries through Hunspell: the .aff/.dic pairs in the
// folders desktops install them to, loaded in the background and shared by every
// editor of the process. Words reach Hunspell in the dictionary's own encoding.
// A build without Hunspell finds no dictionaries.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "assist/ztspellcheck.h"

// Where dictionaries are looked for, first match wins: $DICPATH (a colon-separated
// list), $XDG_DATA_HOME/hunspell, hunspell/ in each of $XDG_DATA_DIRS (default
// /usr/local/share and /usr/share), /usr/share/myspell and /usr/share/myspell/dicts.
std::vector<std::string> ZTSpellFolders();
// The languages with a dictionary ("de_DE", "en_US"), sorted, each once.
std::vector<std::string> ZTSpellLanguages();
// German when a German dictionary is installed ("de_DE" first), else "".
std::string ZTDefaultSpellLanguage();
// Loads a dictionary now (about a second for German); nullptr when the language has
// none or its name is not a plain language name.
std::shared_ptr<TZTSpeller> ZTLoadHunspell(const std::string& ALanguage);
// The dictionary of a language, loading on a background thread the first time it is
// asked for; the result is shared by the whole process, its calls are serialised.
std::shared_future<std::shared_ptr<TZTSpeller>> ZTSpellerFor(const std::string& ALanguage);
