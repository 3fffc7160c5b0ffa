// One modal run of the curve-function dialog: a fresh dialog every time, so that every opening
// starts from empty lists and the defaults.
#include "functions/FunctionDialog.h"

namespace corvalet::functions {

void runFunctionDialog(core::AppState& state, const FunctionDialogServices& services,
                       const FunctionDialogPresenter& presenter, FunctionDialogChannels channels)
{
    if (!presenter.host) {
        state.funRecord.clear();
        return;
    }
    FunctionDialog dialog(state, services, std::move(channels), presenter.host);
    if (presenter.opening)
        presenter.opening(dialog);
    presenter.host->runModal(dialog);
    // A host that only hid the dialog: it closes here, as its frame's close box would.
    if (dialog.loaded())
        presenter.host->unload(dialog);
    if (!dialog.answered())
        state.funRecord.clear();
    if (presenter.closed)
        presenter.closed(dialog);
}

FunctionDialogPresenter hostedPresenter(platform::WindowHost& host)
{
    FunctionDialogPresenter presenter;
    presenter.host = &host;
    // The dialog object goes when its run ends: its frame and view must go before it.
    presenter.closed = [&host](FunctionDialog& dialog) { host.forget(dialog); };
    return presenter;
}

} // namespace corvalet::functions
