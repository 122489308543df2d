// Shapes of the entries' doc strings (reStructuredText): a blank line, the
// description, the fields, and trailing blank lines.
#pragma once

// A method without arguments: what it does, what it returns.
#define FLUMEN_GETTER_DOC(description, returns, rtype) \
    "\n\n" description "\n\n:return: " returns "\n:rtype: " rtype "\n\n\n"
// The same, for a getter that raises `raises` ("Class: when ...").
#define FLUMEN_RAISING_GETTER_DOC(description, returns, rtype, raises) \
    "\n\n" description "\n\n:return: " returns "\n:rtype: " rtype "\n:raises " raises "\n\n\n"
// A method without arguments or result.
#define FLUMEN_ACTION_DOC(description) "\n\n" description "\n\n\n"
// A method of one argument, `name`: what it does, what the argument means, its type.
#define FLUMEN_PARAM_DOC(description, name, meaning, type) \
    "\n\n" description "\n\n:param " name ": " meaning "\n:type " name ": " type "\n\n\n"
// A setter, whose one argument is `value`.
#define FLUMEN_SETTER_DOC(description, meaning, type) FLUMEN_PARAM_DOC(description, "value", meaning, type)

// The connection getters that the service information of a test server and
// of a Rallyhub share.
namespace connectionDoc {
constexpr const char* HostGet = FLUMEN_GETTER_DOC("Returns the host the connection was made to.",
                                                  "The host as given", "str");
constexpr const char* IPAddressGet = FLUMEN_GETTER_DOC("Returns the IPv4 address the host resolved to.", "The address",
                                                       "str");
constexpr const char* PortNumberGet = FLUMEN_GETTER_DOC("Returns the TCP port of the connection.", "The port", "int");
}  // namespace connectionDoc
