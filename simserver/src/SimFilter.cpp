/*
 * Turns the filter texts that receivers use into a list of terms, and checks frames against that
 * list. parse rewrites the text so that each "&&" stands apart, splits it at whitespace and reads
 * the words left to right. Each term is "broadcast" or a three-word "ether" term, and terms after
 * the first must be joined by "&&" or "and". Any other text throws InvalidConfig through Refuse,
 * so no filter is returned. passes needs every stored term to match.
 */
#include "SimFilter.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "flumen/communication/ServerErrors.h"

namespace Flumen::Sim {

namespace {

[[noreturn]] void Refuse(const std::string& text, const std::string& why) {
    throw Corvane::Communication::InvalidConfig("filter \"" + text + "\": " + why);
}

// Takes exactly 17 characters: six pairs of hex digits at positions 0, 3, 6 and so on, each
// followed by ':' or '-' except the last. The two kinds of separator may be mixed within one
// address, as in "aa:bb-cc:dd-ee:ff".
bool ParseMac(const std::string& word, std::array<std::uint8_t, 6>& address) {
    if (word.size() != 17) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        const char high = word[i * 3], low = word[i * 3 + 1];
        if (!std::isxdigit(static_cast<unsigned char>(high)) || !std::isxdigit(static_cast<unsigned char>(low)))
            return false;
        if (i < 5 && word[i * 3 + 2] != ':' && word[i * 3 + 2] != '-') return false;
        // The two characters were checked as hex digits above, so stoi reads them in base 16
        // without throwing and gives 0 to 255.
        address[i] = static_cast<std::uint8_t>(std::stoi(word.substr(i * 3, 2), nullptr, 16));
    }
    return true;
}

}  // namespace

SimFilter SimFilter::parse(const std::string& text) {
    // "&&" needs no blanks around it.
    std::string spaced;
    // Padding turns "ether src x&&broadcast" into "ether src x && broadcast", so the word split
    // below sees "&&" as a word of its own. The extra ++i skips the second '&'.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "&&") == 0) {
            spaced += " && ";
            ++i;
        } else {
            spaced += text[i];
        }
    }
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    SimFilter filter;
    std::size_t i = 0;
    // An empty or all-blank text leaves words empty, so the loop never runs and the returned
    // filter passes every frame.
    while (i < words.size()) {
        if (!filter.terms_.empty()) {
            if (words[i] != "&&" && words[i] != "and") Refuse(text, "expected \"&&\" before \"" + words[i] + "\"");
            if (++i == words.size()) Refuse(text, "nothing after the last \"&&\"");
        }
        // Starts out as a broadcast term with an all-zero address; an "ether" term overwrites the
        // kind below and the address in ParseMac.
        Term term{Term::Kind::Broadcast, {}};
        if (words[i] == "broadcast") {
            filter.terms_.push_back(term);
            ++i;
            continue;
        }
        if (words[i] != "ether")
            Refuse(text, "expected \"ether src|dst|host <MAC>\" or \"broadcast\" at \"" + words[i] + "\"");
        // An "ether" term needs two more words, the direction and the address, so it must begin at
        // least three words before the end.
        if (i + 2 >= words.size()) Refuse(text, "an incomplete \"ether\" term");
        const std::string& direction = words[i + 1];
        if (direction == "src") term.kind = Term::Kind::Source;
        else if (direction == "dst") term.kind = Term::Kind::Destination;
        else if (direction == "host") term.kind = Term::Kind::Host;
        else Refuse(text, "unknown direction \"" + direction + "\"");
        if (!ParseMac(words[i + 2], term.address)) Refuse(text, "\"" + words[i + 2] + "\" is no MAC address");
        filter.terms_.push_back(term);
        i += 3;
    }
    if (filter.terms_.empty() && !words.empty()) Refuse(text, "no term");
    return filter;
}

bool SimFilter::passes(const FrameShape& frame) const {
    // all_of over an empty term list is true, so a default or empty filter passes everything.
    return std::all_of(terms_.begin(), terms_.end(), [&frame](const Term& term) {
        switch (term.kind) {
            case Term::Kind::Source:
                return frame.source == term.address;
            case Term::Kind::Destination:
                return frame.destination == term.address;
            case Term::Kind::Host:
                return frame.source == term.address || frame.destination == term.address;
            case Term::Kind::Broadcast:
                return frame.broadcast;
        }
        return false;
    });
}

}  // namespace Flumen::Sim
