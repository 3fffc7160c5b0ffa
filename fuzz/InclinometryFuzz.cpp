// The inclinometry import: a survey file (the Quorl layout or any table) or pasted survey text
// into the TVD grid, then the TVD column computed and the profile drawn from it. Every depth
// the computation writes is a finite number, and the table never holds more stations than it
// has room for.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/AppState.h"
#include "manipulate/Inclinometry.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"

#include <cmath>
#include <string>

CORVALET_FUZZ_TARGET(Inclinometry)
{
    using namespace corvalet;
    auto& env = fuzz::environment();
    corvalet::fuzz::FuzzInput provider(data, size);
    const bool computeNow = provider.flag();
    const bool paste = provider.flag();
    const int metres = provider.pick(0, 1);
    const std::string text = provider.rest();

    core::AppState state;
    core::initGlobals(state);
    platform::Grid trd;
    platform::OptionGroup uopt;
    uopt.setCaptions({"Feet", "Metres"});
    uopt.setValue(metres);
    platform::ScriptedDialogs dialogs;
    dialogs.answerMsg(computeNow ? platform::MsgResult::Yes : platform::MsgResult::No);
    manipulate::InclinometryTab tab{trd, uopt, state, dialogs};
    manipulate::fillTVDGrid(tab);

    if (paste) {
        trd.setRow(manipulate::kTrdTieRow);
        trd.setCol(1);
        const int rows = manipulate::pasteSurveyText(tab, text);
        FUZZ_EXPECT(rows >= 0 && rows <= trd.rows());
    } else {
        const std::string path = env.scratch.put("survey.txt", text);
        (void)manipulate::isQuorlTVD(path);
        (void)manipulate::readTVDFile(tab, path);
    }
    FUZZ_EXPECT(trd.rows() == 5002 && trd.cols() == manipulate::kTrdCols);
    const bool built = manipulate::buildTVDTable(tab);
    FUZZ_EXPECT(state.tvdTable(0, 0) >= 0 && state.tvdTable(0, 0) <= 5000);
    if (built) {
        for (int r = manipulate::kTrdFirstStationRow; r < trd.rows(); ++r) {
            const std::string& tvd = trd.text(r, manipulate::trdCol::TVD);
            if (tvd.empty())
                break;
            double v = 0;
            FUZZ_EXPECT(platform::strictNumber(tvd, v) && std::isfinite(v));
        }
    }
    for (const manipulate::ProfilePoint& p : manipulate::surveyProfile(trd))
        FUZZ_EXPECT(std::isfinite(p.md) && std::isfinite(p.tvd) && std::isfinite(p.departure));
    return 0;
}
