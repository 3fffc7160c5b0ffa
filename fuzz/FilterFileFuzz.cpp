// The filter reader, with the bracketed requests it may hold and the delimited table such a
// request reads, and the library files that a filter's units and curves are looked up in. A
// refused filter is refused whole: nothing of it is kept.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "functions/Library.h"
#include "manipulate/FilterFile.h"
#include "manipulate/FilterLookups.h"
#include "platform/LineReader.h"

#include <string>

namespace {

using namespace corvalet;

} // namespace

CORVALET_FUZZ_TARGET(FilterFile)
{
    auto& env = fuzz::environment();
    corvalet::fuzz::FuzzInput provider(data, size);
    static const char* const kWords[] = {"UWI", "well-a", "ELEV", "KB", "", "#", "Key"};
    const std::string key = kWords[provider.pick(0, 6)];
    const std::string column = kWords[provider.pick(0, 6)];
    const std::string text = provider.rest();
    const std::string path = env.scratch.put("filter.fil", text);

    manipulate::FilterFile filter;
    const core::Result read = manipulate::readFilterFile(path, filter);
    if (read.ok()) {
        FUZZ_EXPECT(filter.path == path);
        (void)manipulate::filterItemTable(filter.parameters);
        (void)manipulate::filterItemTable(filter.well);
    } else {
        FUZZ_EXPECT(read.failed() && !read.message.empty());
        FUZZ_EXPECT(filter.path.empty() && filter.channels.empty() && filter.parameters.empty() && filter.well.empty());
    }

    platform::LineReader lines(text);
    platform::Line line;
    int n = 0;
    while (lines.next(line) && n++ < 64) {
        const manipulate::FilterRequest request = manipulate::parseFilterRequest(line.text);
        (void)manipulate::isFilterRequest(line.text);
        (void)request;
    }
    std::string value;
    manipulate::getDBValue(path, key, column, value);

    core::TextTable groups;
    core::TextTable library;
    functions::parseCurveLibrary(text, groups, library);
    functions::parseUnitLibrary(text, groups, library);
    return 0;
}
