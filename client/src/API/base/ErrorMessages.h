// The one table of the API's error messages: a template per error code, with
// at most one "%s" for the additional information.
#pragma once

#include <string>

namespace API {

// The code's template; the code itself when the table has none.
std::string GetErrorMessage(const std::string& code);

// The code's template filled with `info`:
// - with information: every "%s" becomes it, or, when the template has none,
//   ". Info: " and it are appended;
// - without: every ": %s" is removed, then any "%s" left becomes "(null)".
// Inserted text is never searched again.
std::string GetErrorMessage(const std::string& code, const std::string& info);

// True when `text` (a template) holds "%s".
bool ErrorMessageHasArgument(const std::string& text);

}  // namespace API
