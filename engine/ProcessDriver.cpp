#include "engine/ProcessDriver.h"

#include "core/FileUtils.h"
#include "core/WindowHelpers.h"
#include "engine/AsciiBatch.h"
#include "functions/CurveFunctions.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Log.h"
#include "platform/Steps.h"
#include "platform/Text.h"

#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

namespace corvalet::engine {

namespace fs = std::filesystem;
namespace MsgStyle = platform::MsgStyle;
using core::Result;
using manipulate::kPrdSettingCol;
namespace prdRow = manipulate::prdRow;

namespace {

class Driver {
public:
    Driver(const ProcessServices& services, manipulate::Editor& editor, std::string outputPath)
        : m_services(services), m_state(services.combine.state), m_editor(editor), m_output(std::move(outputPath))
    {
    }

    Result run()
    {
        m_state.jobRunning = true;
        // A quiet run is the command line's, which has refused an output that names any file it
        // names before it loaded one; the combine run refuses one that names an input as well.
        if (quiet())
            return oneFileStep();
        if (m_state.mainOpen && m_services.selection)
            m_selection = m_services.selection();
        return m_selection.names.size() > 1 ? manyFiles() : oneFile();
    }

private:
    [[nodiscard]] bool quiet() const { return m_state.quietMode; }
    [[nodiscard]] platform::Dialogs& dialogs() const { return m_services.combine.dialogs; }

    [[nodiscard]] bool exportBranch() const
    {
        return m_editor.tabb().currentTab() == manipulate::editorTab::MakeLas &&
               !platform::equalsNoCase(m_selection.pattern, "*.las");
    }

    // Where the files of a batch go: the destination folder the program keeps, else the one the
    // main window shows.
    [[nodiscard]] std::string destinationFolder() const
    {
        return m_state.outDir.empty() ? m_selection.destination : m_state.outDir;
    }

    Result manyFiles()
    {
        // Both folders count: the one the main window shows and the one the files are written to.
        const std::string& source = m_selection.folder;
        if (core::sameFile(source, m_selection.destination) || core::sameFile(source, destinationFolder())) {
            dialogs().msgBox(std::string(kCantContinueText), MsgStyle::Information, std::string(kCantContinueTitle));
            return Result::failure(std::string(kCantContinueText));
        }
        if (exportBranch())
            return finish(oneFileStep());

        for (int k = 0; k < manipulate::kInputSlotCount; ++k)
            freeSlotRecord(k);
        for (const std::string& name : m_selection.names) {
            m_state.currentLASFile = core::addBackslash(source) + name;
            m_state.fileInfo[0].filePath.clear();
            m_output = core::addBackslash(destinationFolder()) + name;
            m_state.outputFile = m_output;
            m_state.procInFile = m_state.currentLASFile;
            m_state.procOutFile = m_output;
            // The editor loads the file into its first free slot and re-applies the filter.
            m_editor.loadIntoNextFreeSlot(m_state.currentLASFile);
            Result step = loaded();
            if (step.ok())
                step = oneFileStep();
            if (!step.ok())
                return errorExit(std::move(step));
        }
        return normalEnd(Result::done());
    }

    // Whether the editor loaded the batch's current file and applied its filter. Otherwise the
    // editor has said why, and its grids still describe the file before: nothing is written.
    Result loaded()
    {
        const bool inSlot = m_editor.lastRefusal() == manipulate::LoadRefusal::None &&
                            core::sameFile(m_state.fileInfo[0].filePath, m_state.currentLASFile);
        Result result = Result::done();
        if (!inSlot)
            result =
                Result::failure("The file " + m_state.currentLASFile + " could not be loaded.", m_state.currentLASFile);
        else if (m_editor.filterDueOnLoad() && !m_editor.lastFilterResult().ok())
            result = m_editor.lastFilterResult();
        if (result.failed())
            tellProblemWriting();
        return result;
    }

    Result oneFile()
    {
        if (Result refused = refuseDuplicate(); !refused.ok())
            return errorExit(std::move(refused));
        const platform::Grid& frd = m_editor.filterGrid();
        if (frd.checkState(manipulate::kFrdSettingsRow, manipulate::frdCol::ApplyWhenProcessing) ==
                platform::CheckState::Checked &&
            !frd.text(manipulate::kFrdSettingsRow, manipulate::frdCol::FilterFile).empty()) {
            // A filter that cannot be applied has said why; the file is not written without it.
            if (Result filtered = m_editor.openFilter(); !filtered.ok())
                return errorExit(std::move(filtered));
        }
        Result step = oneFileStep();
        if (!step.ok())
            return errorExit(std::move(step));
        if (m_services.afterProcessing)
            m_services.afterProcessing(m_output);
        return normalEnd(std::move(step));
    }

    // A new file never takes the place of one of the editor's inputs: refused before a filter
    // is applied.
    Result refuseDuplicate()
    {
        if (refuseOutputOverInput(m_state, dialogs(), m_output))
            return Result::cancellation(std::string(kDuplicateNameText));
        return Result::done();
    }

    void freeSlotRecord(int k)
    {
        core::FileInfoRec& record = m_state.fileInfo[std::size_t(k)];
        record.filePath.clear();
        record.firstDataDepth = 0;
        record.lastDataDepth = 0;
        m_state.curveInfo[std::size_t(k)].assign(1, core::CurveInfoRec{});
    }

    Result oneFileStep()
    {
        m_state.jobRunning = true;
        m_services.combine.pump.doEvents();
        Result result;
        try {
            result = exportBranch() ? convertExports() : combine();
        } catch (const std::exception& error) {
            return runError(platform::describeError(error));
        }
        if (result.failed())
            tellProblemWriting();
        return result;
    }

    Result convertExports()
    {
        ConversionServices conversion{m_state, dialogs(), m_services.combine.pump, m_services.combine.pointer};
        std::vector<std::string> inputs;
        inputs.reserve(m_selection.names.size());
        for (const std::string& name : m_selection.names)
            inputs.push_back(core::addBackslash(m_selection.folder) + name);
        if (!inputs.empty())
            m_state.asciiInputFile = inputs.back();
        const std::string templatePath(platform::trimBlanks(m_editor.headerTemplateBox().text()));
        std::vector<std::string> written;
        Result result = convertAsciiExportBatch(conversion, inputs, destinationFolder(), templatePath, &written);
        if (!written.empty())
            m_state.outputFile = written.back();
        return result;
    }

    [[nodiscard]] CombineServices combineServices(std::unique_ptr<functions::CountRateSource>& countRates) const
    {
        CombineServices services = m_services.combine;
        if (m_services.countRatesFor) {
            countRates = m_services.countRatesFor(m_state.fileInfo[0].filePath);
            services.countRates = countRates.get();
        }
        return services;
    }

    Result combine()
    {
        std::unique_ptr<functions::CountRateSource> countRates;
        bool needTvd = false;
        Result result = doitmastnew(combineServices(countRates), m_editor, m_output, false, needTvd);
        if (result.ok() && needTvd)
            result = trueVerticalDepthPass();
        return result;
    }

    // The first pass wrote the samples at their true vertical depths, which are no longer evenly
    // spaced. The second reads that file back as the editor's only input and writes it again at a
    // regular step, the gaps filled linearly, into a temporary file beside it that then takes its
    // name. Whatever happens, the current file and the user's gap filling are as they were before
    // the pass, and no temporary file is left.
    Result trueVerticalDepthPass()
    {
        class Restore {
        public:
            Restore(core::AppState& state, platform::Grid& prd)
                : m_state(state), m_prd(prd), m_current(state.currentLASFile),
                  m_nullFill(prd.text(prdRow::NullFill, kPrdSettingCol))
            {
            }
            Restore(const Restore&) = delete;
            Restore& operator=(const Restore&) = delete;
            ~Restore()
            {
                m_state.currentLASFile = m_current;
                m_prd.setText(prdRow::NullFill, kPrdSettingCol, m_nullFill);
            }

        private:
            core::AppState& m_state;
            platform::Grid& m_prd;
            std::string m_current;
            std::string m_nullFill;
        } restore{m_state, m_editor.settingsGrid()};

        const std::string& firstPass = m_output;
        m_state.currentLASFile = firstPass;
        m_state.fileInfo[0].filePath = firstPass;
        for (int k = 1; k < manipulate::kInputSlotCount; ++k)
            m_state.fileInfo[std::size_t(k)].filePath.clear();
        m_editor.Open4Files(0);
        if (m_editor.lastRefusal() != manipulate::LoadRefusal::None)
            return Result::failure(
                "The new file " + firstPass + " could not be read back for its true vertical depths.", firstPass);
        m_editor.settingsGrid().setText(prdRow::NullFill, kPrdSettingCol, "Linear");
        // The true vertical depths go onto the rows of the step the first pass was written at:
        // that resampling is what Apply TVD asks, so the step counts as chosen, and the first
        // pass's step is the step its samples come at (their true vertical depths lie closer
        // together than it, not at a rate the user is to be asked about).
        manipulate::chooseSampleRate(m_editor.settingsGrid());
        m_state.fileInfo[0].stepProblem.clear();

        const fs::path temp = fs::path(firstPass).parent_path() / std::string(kTvdTempName);
        std::unique_ptr<functions::CountRateSource> countRates;
        bool again = false;
        CombineServices services = combineServices(countRates);
        services.reportInputs = false;
        Result result = doitmastnew(services, m_editor, temp.string(), false, again);
        std::error_code ec;
        if (fs::exists(temp, ec) && fs::file_size(temp, ec) > 0 && !ec) {
            // One rename over the first pass's file: it is never deleted before its replacement
            // is in place.
            fs::rename(temp, firstPass, ec);
            if (ec && result.ok())
                result = Result::failure("The new file could not take the place of " + firstPass + ": " + ec.message(),
                                         firstPass);
        }
        if (fs::exists(temp, ec)) {
            fs::remove(temp, ec);
            if (ec)
                platform::logError("processMMM",
                                   "the temporary file " + temp.string() + " could not be deleted: " + ec.message());
        }
        return result;
    }

    void tellProblemWriting() const
    {
        if (!quiet())
            dialogs().msgBox(std::string(kProblemWritingText), MsgStyle::OkOnly + MsgStyle::Exclamation,
                             std::string(kProblemWritingTitle));
    }

    // An unexpected error ends the request with its own message instead of the one about the
    // new file.
    Result runError(const std::string& description)
    {
        const std::string text = "The new file " + m_output + " was not written: " + description + ".";
        if (!quiet())
            dialogs().msgBox(text, MsgStyle::OkOnly + MsgStyle::Critical, std::string(kRunFailedTitle));
        else
            platform::logError("new file", text);
        return Result::failure(text);
    }

    Result errorExit(Result result)
    {
        core::setMousePointer(m_services.combine.pointer, core::kPointerDefault);
        refresh();
        return result;
    }

    Result normalEnd(Result result)
    {
        m_state.jobRunning = false;
        refresh();
        core::setMousePointer(m_services.combine.pointer, core::kPointerDefault);
        return result;
    }

    Result finish(Result result) { return result.ok() ? normalEnd(std::move(result)) : errorExit(std::move(result)); }

    void refresh()
    {
        if (m_state.mainOpen && m_services.refreshFileList)
            m_services.refreshFileList();
    }

    const ProcessServices& m_services;
    core::AppState& m_state;
    manipulate::Editor& m_editor;
    std::string m_output; // the new file of a one-file request; of the file at hand in a batch
    FileSelection m_selection;
};

} // namespace

Result processMMM(const ProcessServices& services, manipulate::Editor& editor, const std::string& outputPath)
{
    return Driver(services, editor, outputPath).run();
}

} // namespace corvalet::engine
