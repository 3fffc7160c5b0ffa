#pragma once
// What the two writers of converted tables share: the services a conversion job runs with, the
// pace of its long loops, and the fixed-width fields of a LAS ~A section.
#include "core/AppState.h"
#include "core/JobPacer.h"

#include <functional>
#include <string>
#include <string_view>

namespace corvalet::platform {
class Dialogs;
class EventPump;
class PointerDisplay;
} // namespace corvalet::platform

namespace corvalet::engine {

// A conversion runs on the user-interface thread inside the progress window: it publishes
// state.progressText and state.progressFraction, lets the event loop run (unless quietMode) and
// stops when state.userCancelled is set. Its messages go through the dialogs.
struct ConversionServices {
    core::AppState& state;
    platform::Dialogs& dialogs;
    platform::EventPump& pump;
    platform::PointerDisplay& pointer;
    // The new file is written and only what is told of it follows: whatever shows the job's
    // progress may step aside before those boxes.
    std::function<void(const std::string& path)> fileWritten{};
};

// The pacer of a conversion's long loops (poll it once per line): a conversion shows itself at
// once, as its first poll already lets the event loop run, and a cancel left over from an
// earlier job is cleared as it starts.
[[nodiscard]] core::JobPacer conversionPacer(ConversionServices& services);

// Appends the text right-justified in `width` characters (blanks before it). A text as long as
// the width or longer gets one blank before it instead, so that a field never runs into the one
// before it and the columns stay readable.
void appendField(std::string& out, std::string_view text, int width);

// The ~A title line: the mnemonics laid out as the data fields below them, with "~Ascii" written
// over its first 6 characters (the whole line is "~Ascii" when it is shorter). When the first
// mnemonic begins within those 6 characters, "~Ascii" and a blank stand before it instead, so no
// mnemonic loses a letter.
[[nodiscard]] std::string asciiTitleLine(const std::string* mnemonics, std::size_t count, int width);

// The value of the first item `mnemonic` of section "~" + letter in LAS header text held in
// memory (trimmed); "" when there is none.
[[nodiscard]] std::string headerItemValue(const std::string& header, std::string_view mnemonic, char section);
// The unit of that item (trimmed); "" when there is none.
[[nodiscard]] std::string headerItemUnit(const std::string& header, std::string_view mnemonic, char section);

// Brings the ~W NULL item of a header being composed in line with the NULL value its data are
// written with, when the two differ as numbers (or the item's value is no number): a reader takes
// the header's NULL for a missing sample, and any other value for data. An absent NULL item is
// left absent.
void alignHeaderNull(std::string& header, double nullValue, std::string_view nullText);

} // namespace corvalet::engine
