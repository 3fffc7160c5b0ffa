// Loading the input slots: the checks a file passes before it is taken, the line-end repair
// offer, the one analysis of the file into the slot's records, and the rebuild of every view
// that derives from the set of loaded inputs (input grids, parameter grids, channel grid, overall
// depth range, coverage picture, section order). Also the depth boxes of the slots. A load opens
// its file once: the checks and the analysis read it through one reader, and the views are
// rebuilt from the headers the slots hold, so loading one more input reads none of the others.
#include "core/FileAnalysis.h"
#include "core/FileKinds.h"
#include "core/FileUtils.h"
#include "core/HeaderLines.h"
#include "core/SectionGrid.h"
#include "core/SectionReaders.h"
#include "core/SettingsKeys.h"
#include "core/TextUtils.h"
#include "functions/Library.h"
#include "manipulate/Editor.h"
#include "manipulate/SettingsGrid.h"
#include "platform/ByteOrderMark.h"
#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Steps.h"
#include "platform/Text.h"

namespace corvalet::manipulate {

using platform::CheckState;
using platform::Grid;
using platform::RedrawPause;

namespace {

constexpr std::size_t kHeadBytes = 4096;

// Whether converting bare line feeds can change the file open in `in`: a file whose line ends
// are carriage returns alone reads as it is, and so does one whose only odd line ends are CR CR LF.
bool hasRepairableLineFeeds(platform::LineReader& in)
{
    if (in.bytesAt(1, kHeadBytes).find('\n') == std::string_view::npos)
        return false;
    return core::hasLfOnlyLines(in) > 0;
}

std::string refusalReason(LoadRefusal why)
{
    switch (why) {
    case LoadRefusal::Unreadable:
        return "it could not be read.";
    case LoadRefusal::Empty:
        return "it is empty.";
    case LoadRefusal::Binary:
        return "it holds binary data, not LAS text.";
    case LoadRefusal::NotLasName:
        return "it is not a LAS file (its name does not end in \".las\").";
    case LoadRefusal::NotLas:
        return "it is not a LAS file (it has no ~Version and ~Well sections).";
    case LoadRefusal::NoData:
        return "it has no ~A section, so it holds no samples.";
    case LoadRefusal::Utf16Text:
        return "it is UTF-16 text, not the 8-bit text of a LAS file.";
    default:
        return {};
    }
}

} // namespace

bool Editor::slotUsed(int slot) const
{
    return manipulate::slotUsed(m_state, slot);
}

std::string Editor::runDepthUnit() const
{
    const std::string_view data = platform::trimBlanks(m_settingsGrid.cellData(prdRow::DepthUnits, kPrdSettingCol));
    return std::string(data.empty() ? platform::trimBlanks(m_settingsGrid.text(prdRow::DepthUnits, kPrdSettingCol))
                                    : data);
}

double Editor::slotDepthFactor(int slot) const
{
    if (!slotUsed(slot))
        return 1.0;
    return inputDepthFactor(m_state.fileInfo[std::size_t(slot)], runDepthUnit(), m_state.unitLibrary);
}

bool Editor::anySlotUsed() const
{
    return manipulate::anySlotUsed(m_state);
}

int Editor::lowestFreeSlot() const
{
    for (int k = 0; k < kInputSlotCount; ++k)
        if (!slotUsed(k))
            return k;
    return -1;
}

void Editor::syncFreedSlots()
{
    // A caller that frees a slot empties its path; the slot then has no earlier file to go back to.
    for (int k = 0; k < kInputSlotCount; ++k)
        if (!slotUsed(k))
            m_loaded[std::size_t(k)].clear();
}

void Editor::Open4Files(int slot)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    syncFreedSlots();
    core::FileInfoRec& record = m_state.fileInfo[std::size_t(slot)];
    if (!quiet() && record.filePath.empty() && core::fileExists(m_state.currentLASFile))
        record.filePath = m_state.currentLASFile;
    loadSlot(slot, record.filePath);
}

bool Editor::loadSlot(int slot, const std::string& path)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return false;
    syncFreedSlots();
    // `path` may be the slot's own record, which changes below: the copy is needed.
    const std::string wanted = path; // NOLINT(performance-unnecessary-copy-initialization)
    // One reader serves the checks and the analysis: the file is opened once for its load.
    platform::LineReader in;
    m_lastRefusal = checkFile(wanted, in);
    if (m_lastRefusal == LoadRefusal::None && !openLasForCombine(wanted, slot, in) &&
        m_lastRefusal == LoadRefusal::None)
        m_lastRefusal = LoadRefusal::NoData;
    if (m_lastRefusal != LoadRefusal::None) {
        // The slot keeps the file it held: its records were not touched.
        m_state.fileInfo[std::size_t(slot)].filePath = m_loaded[std::size_t(slot)];
        refuse(wanted, m_lastRefusal);
        return false;
    }
    m_loaded[std::size_t(slot)] = wanted;
    rebuildFromInputs(slot);
    return true;
}

LoadRefusal Editor::checkFile(const std::string& path, platform::LineReader& in)
{
    m_lastScanProblem.clear();
    if (path.empty())
        return LoadRefusal::Missing;
    // Only a file is opened: a named pipe or a device is told for what it is.
    if (!in.open(path)) {
        if (platform::checkInput(path).kind == platform::InputKind::Missing)
            return LoadRefusal::Missing;
        m_lastScanProblem = in.error();
        return LoadRefusal::Unreadable;
    }
    // UTF-16 text would be taken for binary data, or for a file without its sections.
    if (platform::isUtf16(platform::byteOrderMarkOf(in.bytesAt(1, platform::kUtf8ByteOrderMark.size()))))
        return LoadRefusal::Utf16Text;
    // The first bytes tell binary data before any line is read: a file of NUL bytes may have no
    // line end in gigabytes.
    switch (core::checkLineEnds(in)) {
    case core::LineEnds::Missing:
        return LoadRefusal::Missing;
    case core::LineEnds::Empty:
        return LoadRefusal::Empty;
    case core::LineEnds::Binary:
        return LoadRefusal::Binary;
    default:
        break;
    }
    // May first offer the repair of the platform export's ~Curve line.
    const core::FileKind kind = core::detectFileKind(in, path, m_services.dialogs);
    if (kind == core::FileKind::NotBasicLas)
        return core::hasLasExtension(path) ? LoadRefusal::NotLas : LoadRefusal::NotLasName;
    if (kind == core::FileKind::UnixTermination) {
        // The line ends hid what the file is; only a LAS file is worth a repair.
        switch (core::sniffLas(in, path)) {
        case 1:
            return LoadRefusal::NotLasName;
        case 2:
            return LoadRefusal::NotLas;
        case 0:
            return LoadRefusal::Unreadable;
        default:
            break;
        }
        // A quiet run loads the file as it is; the readers take bare line feeds.
        if (!quiet() && !offerLineEndRepair(path, in))
            return LoadRefusal::RepairDeclined;
    }
    return LoadRefusal::None;
}

bool Editor::offerLineEndRepair(const std::string& path, platform::LineReader& in)
{
    if (!hasRepairableLineFeeds(in))
        return true;
    const int answer = m_services.dialogs.msgBox("Unix Termination. " + path + " is not usable as is. Repair Now? ",
                                                 platform::MsgStyle::YesNo + platform::MsgStyle::Critical,
                                                 kUnixTerminationTitle, platform::MsgResult::No);
    if (answer != platform::MsgResult::Yes)
        return false;
    // Only bare line feeds change, and the file is replaced only by a complete copy; when that
    // fails the file is loaded as it is, which the readers allow, and the user is told why it
    // still has its line feeds.
    if (const core::Result repaired = core::convertBareLf(path, path); !repaired)
        m_services.dialogs.notify("The line ends of " + path + " could not be repaired; the file is loaded as it is. " +
                                      repaired.describe(),
                                  platform::MsgStyle::Exclamation, core::repairFailedTitle);
    else
        (void)in.open(path); // the repaired copy took the file's place: it is the file to load
    return true;
}

void Editor::refuse(const std::string& path, LoadRefusal why)
{
    // A missing file (a free slot asked to load nothing) and a declined repair say nothing more.
    std::string reason = refusalReason(why);
    if (reason.empty())
        return;
    if (why == LoadRefusal::Unreadable && !m_lastScanProblem.empty()) {
        // The analysis's own opening says what this sentence says already.
        std::string_view problem = m_lastScanProblem;
        if (constexpr std::string_view opening = "The file could not be read: "; problem.starts_with(opening))
            problem.remove_prefix(opening.size());
        reason = "it could not be read: " + std::string(problem) + ".";
    }
    if (why == LoadRefusal::Utf16Text)
        reason = "it is " + platform::byteOrderMarkText(platform::fileByteOrderMark(path)) +
                 ", not the 8-bit text of a LAS file. Save it as ANSI or UTF-8 text and load it again.";
    else if (why != LoadRefusal::Binary) {
        std::string status;
        std::string unit;
        reason += laterVersionRemark(core::getHeaderItem(path, "VERS", "V", status, unit));
    }
    m_services.dialogs.notify("The file " + path + " was not loaded: " + reason, platform::MsgStyle::Exclamation,
                              kLoadRefusedTitle);
}

bool Editor::openLasForCombine(const std::string& path, int slot, platform::LineReader& in)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return false;
    if (!core::fileExists(path))
        return true;
    const platform::BusyPointer busy(m_services.pointer);
    // The analysis goes into records of its own, so that a file that cannot load leaves the slot
    // with the file it held; a new file keeps nothing of the old one.
    core::FileInfoRec record;
    m_lastScanProblem.clear();
    // The index curve's own unit governs its values, whatever unit the ~W range is given in.
    const core::UnitRatio unitRatio = [this](std::string_view from, std::string_view to) {
        return manipulate::unitRatio(from, to, m_state.unitLibrary);
    };
    if (const core::Result scanned = core::scanLasFile(record, in, path, &unitRatio); !scanned) {
        // The analysis names what is wrong (no ~A, a data line it cannot read …); the user is
        // told that rather than a bare "could not be read".
        if (record.dataStartPos == 0 && scanned.message.find("no ~A") != std::string::npos) {
            m_lastRefusal = LoadRefusal::NoData;
        } else {
            m_lastRefusal = LoadRefusal::Unreadable;
            m_lastScanProblem = scanned.message;
            if (scanned.line > 0)
                m_lastScanProblem += " (line " + std::to_string(scanned.line) + ")";
        }
        return false;
    }
    if (record.dataStartPos == 0) {
        m_lastRefusal = LoadRefusal::NoData;
        return false;
    }
    std::vector<core::CurveInfoRec>& curves = m_state.curveInfo[std::size_t(slot)];
    std::vector<core::CurveInfoRec> previous = std::move(curves);
    curves.assign(1, core::CurveInfoRec{});
    try {
        platform::LineReader header = record.header.lines();
        core::readCurveSectionsOfInputs(m_state, header, slot);
    } catch (const std::exception& error) {
        curves = std::move(previous);
        platform::logError("openLasForCombine",
                           "The ~Curve items of " + path + " could not be read: " + platform::describeError(error));
        m_lastRefusal = LoadRefusal::Unreadable;
        return false;
    }
    // Each slot's curves take the factors of their own units.
    std::string missing;
    functions::assignUnitFactors(curves, missing, m_state.unitLibrary);
    m_state.fileInfo[std::size_t(slot)] = std::move(record);
    return true;
}

void Editor::setCombineDefaults(int slot)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    const core::FileInfoRec& f = m_state.fileInfo[std::size_t(slot)];
    const bool used = !f.filePath.empty();
    const std::array<double, 2> depths{f.lowDepth, f.highDepth};
    for (int i = 0; i < 2; ++i) {
        platform::Label& label = m_depthLabels[std::size_t(2 * slot + i)];
        platform::ComboBox& box = m_depthLimitBoxes[std::size_t(2 * slot + i)];
        label.setCaption(core::formatDepthOrStep(depths[std::size_t(i)]));
        box.setText(core::formatDepthOrStep(depths[std::size_t(i)]));
        label.setVisible(used);
        box.setVisible(used);
    }
    // The new file takes the depth unit of the input loaded last; the range of all inputs is
    // given in it.
    const std::string unit = inputDepthUnit(f, m_state.unitLibrary);
    m_settingsGrid.setText(prdRow::DepthUnits, kPrdSettingCol, unit);
    m_settingsGrid.setCellData(prdRow::DepthUnits, kPrdSettingCol, unit);
    double top = 0;
    double bottom = 0;
    if (!overallDepthRangeIn(m_state, m_state.unitLibrary, unit, top, bottom))
        core::overallDepthRange(m_state, top, bottom);
    // The finest step of the inputs, so that none is read coarser than its own unless the user
    // chooses a coarser step; the range's end is found on its rows.
    setSampleRateFromInputs(m_settingsGrid,
                            core::formatDepthOrStep(finestInputStep(m_state, m_state.unitLibrary, unit)));
    setRangeFromInputs(m_settingsGrid, m_state.unitLibrary, top, bottom);
    m_depthLabels[8].setCaption(core::formatDepthOrStep(top));
    m_depthLabels[9].setCaption(core::formatDepthOrStep(bottom));

    m_settingsGrid.setText(prdRow::DepthOffset, kPrdSettingCol, "0");
    m_settingsGrid.setText(prdRow::Direction, kPrdSettingCol, outputDirection(f));
    m_settingsGrid.setText(prdRow::Wrap, kPrdSettingCol, platform::equalsNoCase(f.wrapText, "NO") ? "No" : "Yes");
    m_settingsGrid.setText(prdRow::Vers, kPrdSettingCol, outputVersText(f.versText));
    m_settingsGrid.setText(prdRow::Null, kPrdSettingCol, f.nullText);
    m_settingsGrid.setText(prdRow::HeaderFile, kPrdSettingCol, f.filePath);
    const std::array<int, 6> format{m_state.dotPos,       m_state.valuePos,  m_state.colonPos,
                                    m_state.colonPlusPos, m_state.dataWidth, m_state.dataDecimals};
    for (int i = 0; i < 6; ++i)
        m_settingsGrid.setText(prdRow::FormatDot + i, kPrdSettingCol, std::to_string(format[std::size_t(i)]));
    for (int c = 0; c < m_settingsGrid.cols(); ++c)
        m_settingsGrid.setColAlignment(c, platform::Align::LeftCenter);
    m_settingsGrid.autoSizeCols(0, m_settingsGrid.cols() - 1, 100);
}

void Editor::showInputFileInfo(int slot, int total, int colOffset)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    Grid& grid = m_srd[std::size_t(slot)];
    const std::vector<core::CurveInfoRec>& curves = m_state.curveInfo[std::size_t(slot)];
    const std::string& path = m_state.fileInfo[std::size_t(slot)].filePath;
    const int n = curveCount(curves);
    {
        const RedrawPause pause(grid);
        m_depthLabels[std::size_t(2 * slot)].setVisible(false);
        m_depthLabels[std::size_t(2 * slot + 1)].setVisible(false);
        // The grid starts afresh, so a file without curves never shows the curves of the last.
        grid.setCols(1);
        grid.setCols(total + 1);
        grid.setRowHidden(slotRow::Index, true);
        grid.setVisible(true);
        grid.setText(slotRow::Heading, 0, "File " + std::to_string(slot + 1));
        for (int c = 1; c <= total; ++c)
            grid.setText(slotRow::Heading, c, platform::numberText(c));
        if (n == 0)
            return;
        for (int j = 1; j <= n; ++j) {
            const core::CurveInfoRec& curve = curves[std::size_t(j)];
            const int c = colOffset + j;
            grid.setText(slotRow::Mnem, c, curve.mnem);
            grid.setText(slotRow::Unit, c, curve.unit);
            grid.setText(slotRow::Value, c, curve.value);
            grid.setText(slotRow::Desc, c, curve.descr);
            grid.setText(slotRow::Index, c, std::to_string(j));
        }
        for (int c = 0; c < grid.cols(); ++c)
            grid.setColAlignment(c, platform::Align::LeftCenter);
        grid.setToolTipText(path);
        m_srd[4].setText(srdRow::curve(slot), 0, "File " + std::to_string(slot + 1) + " :" + path);
        grid.setCol(colOffset + 1);
    }
    m_depthLabels[std::size_t(2 * slot)].setVisible(true);
    m_depthLabels[std::size_t(2 * slot + 1)].setVisible(true);
}

void Editor::rebuildFromInputs(int lastSlot)
{
    // Everything is rebuilt from the inputs, so nothing stays of a filter applied earlier.
    forgetFilter();
    m_srd[4].setVisible(true);
    {
        RedrawPause p0(m_srd[0]);
        RedrawPause p1(m_srd[1]);
        RedrawPause p2(m_srd[2]);
        RedrawPause p3(m_srd[3]);
        if (lastSlot >= 0) {
            const core::FileInfoRec& input = m_state.fileInfo[std::size_t(lastSlot)];
            m_settingsGrid.setText(prdRow::HeaderFile, kPrdSettingCol, input.filePath);
            setCombineDefaults(lastSlot);
            m_settingsGrid.setText(prdRow::FilterFile, kPrdSettingCol, input.filePath);
            m_otherSectionText.setText(input.header.sectionText('O'));
        }
        const int total = totalCurveCount(m_state);
        for (int k = 0; k < kInputSlotCount; ++k) {
            if (slotUsed(k)) {
                showInputFileInfo(k, total, slotColumnOffset(m_state, k));
            } else {
                // A free slot's grid keeps the shared column count, hidden and empty.
                Grid& grid = m_srd[std::size_t(k)];
                grid.setCols(1);
                grid.setCols(total + 1);
                grid.setToolTipText({});
                grid.setVisible(false);
                for (int i : {2 * k, 2 * k + 1}) {
                    m_depthLabels[std::size_t(i)].setVisible(false);
                    m_depthLimitBoxes[std::size_t(i)].setVisible(false);
                }
            }
            m_depthLabels[std::size_t(2 * k)].setToolTipText(m_state.fileInfo[std::size_t(k)].filePath);
        }
        refreshHeaderGrids();
        fillNewGrid();
        setGridColWid(m_state.gridColWidth);
        double top = 0;
        double bottom = 0;
        if (overallDepthRangeIn(m_state, m_state.unitLibrary, runDepthUnit(), top, bottom))
            setRangeFromInputs(m_settingsGrid, m_state.unitLibrary, top, bottom);
        drawVisual();
        m_settingsGrid.setCheckState(prdRow::MergeParameters, kPrdSettingCol,
                                     slotUsed(1) ? CheckState::Checked : CheckState::Unchecked);
        m_settingsGrid.setCheckState(prdRow::ApplyTvd, kPrdSettingCol, CheckState::Unchecked);
        followLoadedDepthUnit();
    }
    // The section order follows the header of the first input, as it holds it.
    for (int k = 0; k < kInputSlotCount; ++k) {
        if (slotUsed(k)) {
            platform::LineReader header = m_state.fileInfo[std::size_t(k)].header.lines();
            core::loadSectionGrid(m_state, m_sectionOrderGrid, header, core::IndexExtent::ThroughAsciiTitle);
            break;
        }
    }
}

void Editor::freeSlot(int slot)
{
    if (!slotUsed(slot))
        return;
    m_state.fileInfo[std::size_t(slot)] = core::FileInfoRec{};
    m_state.curveInfo[std::size_t(slot)].assign(1, core::CurveInfoRec{});
    m_loaded[std::size_t(slot)].clear();
    // The current file becomes one that is still loaded, so that no later load brings the
    // removed one back into a free slot.
    std::string current;
    for (int k = 0; k < kInputSlotCount && current.empty(); ++k)
        if (slotUsed(k))
            current = m_state.fileInfo[std::size_t(k)].filePath;
    m_state.currentLASFile = current;
    core::saveSetting(m_services.settings, core::key::lasFile, current);
    bool rebuilt = false;
    for (int k = 0; k < kInputSlotCount; ++k)
        if (slotUsed(k))
            rebuilt = loadSlot(k, m_state.fileInfo[std::size_t(k)].filePath) || rebuilt;
    if (!rebuilt) {
        rebuildFromInputs(-1);
        if (!anySlotUsed()) {
            m_settingsGrid.setText(prdRow::HeaderFile, kPrdSettingCol, {});
            m_settingsGrid.setText(prdRow::FilterFile, kPrdSettingCol, {});
            m_otherSectionText.setText({});
        }
    }
}

void Editor::drawVisual()
{
    m_coverage = coveragePicture(m_state, m_state);
    m_coverageArea.requestRedraw();
}

void Editor::allowStuff(bool enable)
{
    m_editLasButton.setEnabled(enable);
    setTool("ID_EditLAS", enable);
    m_conversionGrid.setToolTipText(enable ? std::string() : std::string("New Channels"));
}

void Editor::onDepthBoxKey(int index, int& key)
{
    const int slot = index / 2;
    if (key != platform::keys::Enter) {
        key = core::filterKeyAscii(key, 1);
        return;
    }
    key = 0;
    if (!slotUsed(slot))
        return;
    platform::ComboBox& box = m_depthLimitBoxes[std::size_t(index)];
    const double snapped =
        computeNearestDepth(platform::leadingNumber(box.text()), m_state.fileInfo[std::size_t(slot)]);
    const std::string text = platform::formatMask(snapped, "0.00000000");
    box.setText(text);
    // The box is the slot's limit in its own depth unit: every channel the slot feeds takes it, in
    // the unit of the new file's range.
    const std::string limit = core::trimZeros(platform::formatMask(snapped / slotDepthFactor(slot), "0.00000000"));
    Grid& channels = m_srd[4];
    const int row = index % 2 == 0 ? srdRow::from(slot) : srdRow::to(slot);
    for (int c = 1; c < channels.cols(); ++c)
        if (!channels.text(srdRow::curve(slot), c).empty())
            channels.setText(row, c, limit);
}

} // namespace corvalet::manipulate
