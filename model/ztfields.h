#pragma once
// Fields ("{{datum}}") and form gaps ("{{?Ort*=Berlin}}"): the rules for their
// names and values, their Markdown token, the built-in fields, and the
// whole-document transformations the exports use.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "model/ztmodel.h"

// Shown or output in place of a gap that has no value.
constexpr std::string_view ZT_GAP_BLANK = "________";

// Resolves a field name: true and the value when the name is known.
using TZTFieldResolver = std::function<bool(const std::string& AName, std::string& AValue)>;

// Where the built-in fields take the date, time and user name from; tests pin them.
struct TZTFieldEnvironment {
    std::function<std::time_t()> Now;
    std::function<std::string(const char* AName)> GetEnv;
    std::function<std::string(std::time_t)> ShortDate;
};

// Real clock, getenv and the short date of the environment's LC_TIME locale
// (dd.mm.yyyy when that locale is unusable); never touches the global C locale.
const TZTFieldEnvironment& ZTSystemFieldEnvironment();

// 1 to 40 bytes of "-._", ASCII letters and digits, or bytes from 0x80 up.
bool ZTIsValidFieldName(std::string_view AName);
// The usable form of a gap name; empty when nothing usable is left.
std::string ZTCleanGapName(std::string_view AName);
// The longest gap value, in code points.
constexpr int64_t ZT_MAX_GAP_VALUE = 500;
// Control characters become spaces; at most ZT_MAX_GAP_VALUE code points.
std::string ZTCleanGapValue(std::string_view AValue);
// datum/date, uhrzeit/time, benutzer/user, compared case-insensitively.
bool ZTBuiltinField(std::string_view AName, std::string& AValue,
                    const TZTFieldEnvironment& AEnv = ZTSystemFieldEnvironment());
// The Markdown token of a field or gap run; in a table cell "|" is escaped too.
std::string ZTFieldToken(const TZTRun& ARun, bool AInCell);
// What a field or gap stands for in output; an empty resolver resolves nothing.
std::string ZTFieldText(const TZTRun& ARun, const TZTFieldResolver& AResolver,
                        std::string_view ABlank);
// Every field and gap becomes text.
void ZTFlattenFields(TZTDocument& ADoc, const TZTFieldResolver& AResolver, std::string_view ABlank);
// Every field becomes text; gaps stay.
void ZTResolveFields(TZTDocument& ADoc, const TZTFieldResolver& AResolver);
// Removes what plain Markdown cannot hold: alignment, underline, image sizes,
// fields and gaps (which stay as their literal tokens).
void ZTStripExtensions(TZTDocument& ADoc);
