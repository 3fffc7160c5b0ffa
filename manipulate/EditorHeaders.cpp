// The header grids inside the editor: wrd shows the ~Well items of input slot 0, parg(k) the
// ~Parameter items of slot k, and the two parameter lists the ~Parameter mnemonics of slot 0
// (HeaderGrids.h). Rebuilt on every load from the headers the inputs hold.
#include "core/Records.h"
#include "core/Table.h"
#include "manipulate/Editor.h"
#include "manipulate/HeaderGrids.h"

namespace corvalet::manipulate {

void Editor::refreshHeaderGrids()
{
    m_state.fileParams.redim(3, 0);
    for (int k = 0; k < kInputSlotCount; ++k) {
        platform::Grid& parg = m_parameterGrids[std::size_t(k)];
        if (!slotUsed(k)) {
            parg.setVisible(false);
            continue;
        }
        // Each input's grids come from the header it holds since it was loaded.
        const core::FileInfoRec& input = m_state.fileInfo[std::size_t(k)];
        fillParaGrid(parg, input, m_state.fileParams, m_services.pointer);
        if (k == 0) {
            fillWellGrid(m_wellGrid, input, m_state.wellParams, m_services.pointer);
            fillParaList(m_state.fileParams, m_parameterLists[0], m_parameterLists[1]);
        }
    }
    // Without a first input the ~Well items of a file no longer loaded must not stay behind to be
    // written into the new file.
    if (!slotUsed(0)) {
        fillWellGrid(m_wellGrid, std::string(), m_state.wellParams, m_services.pointer);
        fillParaList(core::TextTable(3, 0), m_parameterLists[0], m_parameterLists[1]);
    }
}

} // namespace corvalet::manipulate
