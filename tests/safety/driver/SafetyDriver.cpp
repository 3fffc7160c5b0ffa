// A small program that runs one file operation of the program by itself, so that a test can kill
// it at any moment or start it with a file-size limit:
//     corvalet-safety-driver lf FILE                       the bare-LF repair of FILE, in place
//     corvalet-safety-driver header FILE MNEMONIC VALUE    the ~W item's value edited in place
// Exit status 0 when done, 1 with the reason on standard error otherwise.
#include "core/FileKinds.h"
#include "core/HeaderWriter.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace corvalet;
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "lf" && argc == 3) {
        const core::Result r = core::convertBareLf(argv[2], argv[2]);
        if (!r.ok())
            std::cerr << r.describe() << '\n';
        return r.ok() ? 0 : 1;
    }
    if (what == "header" && argc == 5) {
        const core::Result r = core::editHeaderLine(argv[2], argv[3], 'V', argv[4], "W");
        if (!r.ok())
            std::cerr << "The item " << argv[3] << " of " << argv[2] << " was not changed: " << r.describe() << '\n';
        return r.ok() ? 0 : 1;
    }
    std::cerr << "usage: corvalet-safety-driver lf FILE | header FILE MNEMONIC VALUE\n";
    return 2;
}
