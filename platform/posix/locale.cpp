// Whether the user's locale expects UTF-8, asked without touching the global locale (or strerror's language).
#include "console/platform.hpp"

#include <cctype>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <string_view>

namespace numeriad::platform {
namespace {

// "UTF-8", "utf8", "UTF8" and the like, in any case, anywhere in a codeset or locale name.
bool names_utf8(std::string_view text)
{
    std::string squeezed;
    for (const char c : text) {
        if (c != '-' && c != '_') squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return squeezed.find("utf8") != std::string::npos;
}

// The locale name the environment gives LC_CTYPE, as setlocale would choose it.
std::string_view ctype_name()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

} // namespace

bool locale_is_utf8()
{
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) {
        // A locale that is named but not installed: its name still says what the terminal expects.
        return names_utf8(ctype_name());
    }
    const bool utf8 = names_utf8(::nl_langinfo_l(CODESET, user));
    ::freelocale(user);
    return utf8;
}

} // namespace numeriad::platform
