#pragma once
// What the shell's windows ask of the Manipulate/Combine editor "mmm", in one place: the tabs it
// is switched between and the requests the file browser makes of it. The window set attaches
// the editor behind this port once the editor exists; until then nothing is attached and no
// request is made.
#include <string>

namespace corvalet::shell {

class EditorPort {
public:
    // The editor's tabs the other windows switch between.
    static constexpr int filesTab = 0;   // "Fi&les/Channels"
    static constexpr int makeLasTab = 5; // "&Make LAS From..."

    virtual ~EditorPort() = default;
    // Shows the editor window (loading it when it is not open).
    virtual void show() = 0;
    // Loads the file into the editor's lowest free slot (and applies its filter when one is due).
    virtual void loadIntoNextFreeSlot(const std::string& path) = 0;
    [[nodiscard]] virtual int currentTab() const = 0;
    virtual void setTab(int tab) = 0;
    // Loads an ASCII data file into the editor's conversion grid.
    virtual void loadAsciiToGrid(const std::string& path) = 0;
};

} // namespace corvalet::shell
