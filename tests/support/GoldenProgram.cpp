// corvalet-golden <written file> <golden file>: the golden-file comparison for the command-line
// tests. Exit status 0 when the written file is byte for byte the golden file; 1, with the reason
// on standard error, when it is not, when either file is missing, and in an update run, which
// writes the golden file instead; 2 for a call with other arguments.
#include "GoldenFiles.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: corvalet-golden <written file> <golden file>\n";
        return 2;
    }
    const corvalet::test::GoldenCheck check = corvalet::test::checkGoldenFile(argv[1], argv[2]);
    if (check.passed())
        return 0;
    std::cerr << check.message << '\n';
    return 1;
}
