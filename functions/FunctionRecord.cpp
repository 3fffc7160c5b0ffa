#include "functions/FunctionRecord.h"

#include "core/AppState.h"
#include "functions/CurveFunctionTable.h"
#include "platform/Dialogs.h"
#include "platform/Fields.h"
#include "platform/Grid.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cmath>

namespace corvalet::functions {

namespace {

using platform::leadingNumber;

// Compares after trimming blanks and without regard to case, so " from_log " also means the rate
// comes from the log and is left out of the numeric comparison.
bool isFromLog(std::string_view text)
{
    return platform::equalsNoCase(platform::trimBlanks(text), fromLogText);
}

// A list index written like the function number: " 0", " 2", "-1".
std::string indexText(int index)
{
    return platform::numberText(index);
}

// A box value shown in a unit, stored in the internal unit with two decimals.
std::optional<std::string> internalText(const std::string& box, const core::UnitPair& unit)
{
    // The negated test also catches NaN. A zero, negative, NaN or infinite factor gives no text,
    // and that fails the whole request instead of storing a divided value. Example: box "5.30"
    // with factor 2 stores "2.65".
    if (!(unit.factor > 0) || !std::isfinite(unit.factor))
        return std::nullopt;
    return platform::formatMask(leadingNumber(box) / unit.factor, "0.00");
}

// The rock name of a matrix list entry such as "Sand: 2.650".
std::optional<std::string> rockName(const std::string& entry)
{
    const std::size_t colon = entry.find(':');
    // An entry without ":" has no rock name, which makes functionDescription, and so the request,
    // fail.
    if (colon == std::string::npos)
        return std::nullopt;
    return entry.substr(0, colon);
}

// NEUTCR2PORO's calibration: the high count rate above the low one (unless either is taken from
// the log) and the high porosity above a low porosity that is itself above 0, since the
// conversion takes the logarithm of both porosities.
bool calibrationAccepted(const FunctionRequestInput& in, platform::Dialogs& dialogs)
{
    // Index 0 is the high rate and 1 the low one. High "200" with low "500" is refused, and so are
    // equal rates. When either box holds From_Log, this test is skipped.
    if (!isFromLog(in.ncr[0]) && !isFromLog(in.ncr[1]) && leadingNumber(in.ncr[1]) >= leadingNumber(in.ncr[0])) {
        dialogs.msgBox("Count rates must not be equal and High must be greater than Low",
                       platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, "Invalid Court Rate Values");
        return false;
    }
    const double high = leadingNumber(in.ncr[2]);
    const double low = leadingNumber(in.ncr[3]);
    // Blank or non-numeric porosities read 0 and are refused. Low "0.05" with high "0.40" passes;
    // low "0" or low equal to high does not.
    if (low >= high || low <= 0) {
        dialogs.msgBox(
            "Porosities must not be equal and High must be greater than Low, and neither can be less than 0. ",
            platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, "Invalid Porosity Values");
        return false;
    }
    return true;
}

// The kind of the function the dialog's list names; None for no function.
FunctionParameters kindOf(const FunctionRequestInput& in)
{
    const CurveFunction* function = curveFunction(in.function);
    return function ? function->parameters : FunctionParameters::None;
}

// The density and slowness conversions run between a matrix and a fluid value: equal values
// would divide by zero (every sample NULL) or make every sample the same.
bool matrixAndFluidAccepted(const FunctionRequestInput& in, platform::Dialogs& dialogs)
{
    const FunctionParameters kind = kindOf(in);
    const bool pair = kind == FunctionParameters::Density || kind == FunctionParameters::Slowness;
    // Only Density and Slowness are checked; every other kind passes. The comparison uses leading
    // numbers, so "2.65" and "2.650" count as equal.
    if (!pair || leadingNumber(in.parT[0]) != leadingNumber(in.parT[1]))
        return true;
    dialogs.msgBox("Matrix and Fluid values must not be equal",
                   platform::MsgStyle::OkOnly + platform::MsgStyle::Critical, "Invalid Matrix Values");
    return false;
}

// Gives p1..p4 for the function's kind. It yields nullopt when a unit factor cannot be used, or
// for a kind value that no case names.
std::optional<std::array<std::string, 4>>
requestParameters(const FunctionRequestInput& in, const core::UnitPair& densityUnit, const core::UnitPair& sonicUnit)
{
    using P = FunctionParameters;
    switch (kindOf(in)) {
    case P::None:
        return std::array<std::string, 4>{};
    case P::Density:
    case P::Slowness: {
        // Slowness converts through the sonic unit and Density through the density unit, so the
        // two box values share one factor.
        const core::UnitPair& unit = kindOf(in) == P::Slowness ? sonicUnit : densityUnit;
        auto matrix = internalText(in.parT[0], unit);
        auto fluid = internalText(in.parT[1], unit);
        if (!matrix || !fluid)
            return std::nullopt;
        // The matrix list indexes go into p3 and p4, "-1" when a list has no selection;
        // reloadRequest reads them back with storedIndex and selects them only when the list has
        // that entry.
        return std::array<std::string, 4>{*matrix, *fluid, indexText(in.matrixIndex[0]), indexText(in.matrixIndex[1])};
    }
    case P::DensityMatrix:
    case P::NeutronMatrix:
        return std::array<std::string, 4>{in.parT[0], in.parT[1], indexText(in.matrixIndex[0]),
                                          indexText(in.matrixIndex[1])};
    case P::CountRates:
        // Stored in box order: high rate, low rate, high porosity, low porosity.
        return in.ncr;
    case P::Coefficients:
        return in.fT;
    case P::Limits:
    case P::CurvePair:
    case P::Replacement:
        return std::array<std::string, 4>{in.parT[0], in.parT[1], "", ""};
    case P::Averaging:
        // "1" marks the weighted average and "2" the plain one. On reload, "1" selects option 0
        // and any other text selects option 1.
        return std::array<std::string, 4>{in.weightedAverage ? "1" : "2", in.aveT, "", ""};
    case P::Scale:
        // A log scale is marked by a "-" in front of the old right track, e.g. "12" becomes "-12".
        // reloadRequest removes every "-" and ticks llChk when that value reads negative.
        return std::array<std::string, 4>{in.linlogT[0], in.linlogT[1], in.linlogT[2],
                                          (in.logScale ? "-" : "") + in.linlogT[3]};
    }
    return std::nullopt;
}

} // namespace

double FunctionRecord::parameterValue(int index) const
{
    // An index outside 0..3 reads 0, as an empty parameter does.
    if (index < 0 || index > 3)
        return 0;
    return leadingNumber(parameters[static_cast<std::size_t>(index)]);
}

bool FunctionRecord::parameterEmpty(int index) const
{
    // An index outside 0..3 counts as empty, and so does a parameter that holds only blanks.
    return index < 0 || index > 3 || platform::trimBlanks(parameters[static_cast<std::size_t>(index)]).empty();
}

FunctionRecord parseFunctionRecord(std::string_view record)
{
    const platform::Fields fields(record, "|");
    FunctionRecord out;
    double number = 0;
    // Field 1 must read strictly as a whole number in [0, functionCount): " 9" is accepted, while
    // "9.5", "x" or a number past the table leaves function unset.
    if (platform::strictNumber(fields.field(1), number) && number == std::floor(number) && number >= 0 &&
        number < functionCount)
        out.function = static_cast<int>(number);
    for (int i = 0; i < 4; ++i)
        out.parameters[static_cast<std::size_t>(i)] = std::string(fields.field(i + 2));
    double curve = 0;
    // The 0..1e9 range keeps the int cast in range. A negative, too large or non-numeric field
    // leaves inputCurve at 0; the rounding is half-even, so "2.5" gives 2.
    if (platform::strictNumber(fields.field(6), curve) && curve >= 0 && curve <= 1e9)
        out.inputCurve = static_cast<int>(platform::roundHalfEven(curve));
    out.mnemonic = std::string(fields.field(7));
    // Field 8 is taken from its start to the end of the line, so a "|" inside the history
    // survives. With fewer than eight fields the history stays empty.
    if (fields.count() >= 8)
        out.history = std::string(fields.line().substr(fields.fieldBegin(8)));
    return out;
}

std::string formatFunctionRecord(const FunctionRecord& record)
{
    std::string text = record.function ? platform::numberText(*record.function) : std::string();
    // Parameters are written as they are. A "|" inside one would shift every later field, which is
    // why buildFunctionRequest refuses such text before it gets here.
    for (const std::string& p : record.parameters) {
        text += '|';
        text += p;
    }
    text += '|';
    text += platform::numberText(record.inputCurve);
    text += '|';
    text += record.mnemonic;
    text += '|';
    text += record.history;
    return text;
}

std::optional<std::string> functionDescription(const FunctionRequestInput& in)
{
    using P = FunctionParameters;
    // Descriptions quote the box text as shown, not the internal-unit values stored in the
    // parameters.
    switch (kindOf(in)) {
    case P::None:
        return std::string();
    case P::Density:
    case P::Slowness:
        return "Matrix=" + in.parT[0] + " Fluid=" + in.parT[1];
    case P::DensityMatrix:
        return "Matrix In=" + in.matrixEntry[0] + " Matrix Out=" + in.matrixEntry[1];
    case P::NeutronMatrix: {
        auto rockIn = rockName(in.matrixEntry[0]);
        auto rockOut = rockName(in.matrixEntry[1]);
        if (!rockIn || !rockOut)
            return std::nullopt;
        return "Matrix In=" + *rockIn + " Matrix Out=" + *rockOut;
    }
    case P::CountRates:
        // The description names the low values before the high ones, the reverse of their order in
        // ncr.
        return "Low Count=" + in.ncr[1] + " Hi Count=" + in.ncr[0] + " Low Poro=" + in.ncr[3] + " Hi poro=" + in.ncr[2];
    case P::Coefficients:
        return "A=" + in.fT[0] + " B=" + in.fT[1] + " C=" + in.fT[2] + " n=" + in.fT[3];
    case P::Limits: {
        const std::string& low = in.parT[0];
        const std::string& high = in.parT[1];
        // Either bound may be left blank. With both blank the description is empty, and the
        // history ends with the input curve and a blank.
        if (!low.empty() && !high.empty())
            return "Min =" + low + ". Max = " + high;
        if (!low.empty())
            return "Min =" + low;
        if (!high.empty())
            return "Max =" + high;
        return std::string();
    }
    case P::CurvePair:
        return "Compute PHIT from " + in.parT[0] + " and " + in.parT[1];
    case P::Replacement:
        return "Replace " + in.parT[0] + " with " + in.parT[1];
    case P::Averaging:
        return std::string(in.weightedAverage ? "Averaged 1 * point , 0.5 * point before,  0.5 * point after"
                                              : "Averaged over Point");
    case P::Scale:
        return "New Left Scale=" + in.linlogT[0] + "New Right Scale=" + in.linlogT[1] +
               " Old Left Track =" + in.linlogT[2] + "Old Right Track =" + in.linlogT[3];
    }
    return std::string();
}

RequestResult buildFunctionRequest(const FunctionRequestInput& input, const core::UnitPair& densityUnit,
                                   const core::UnitPair& sonicUnit, platform::Dialogs& dialogs)
{
    // A request without a function would be stored as a channel that computes nothing.
    if (!curveFunction(input.function))
        return {RequestOutcome::NoFunction, {}};
    // Checks run before anything is built, so a refused request shows its message and yields no
    // record. The count-rate check applies only to CountRates; the matrix/fluid check screens its
    // own kinds.
    if (kindOf(input) == FunctionParameters::CountRates && !calibrationAccepted(input, dialogs))
        return {RequestOutcome::Refused, {}};
    if (!matrixAndFluidAccepted(input, dialogs))
        return {RequestOutcome::Refused, {}};

    const auto parameters = requestParameters(input, densityUnit, sonicUnit);
    const auto description = functionDescription(input);
    // Failed, with no message, comes from an unusable unit factor or a matrix entry without ":".
    if (!parameters || !description)
        return {RequestOutcome::Failed, {}};

    FunctionRecord record;
    record.function = input.function;
    record.parameters = *parameters;
    // Stored one-based, so list index 2 stores 3 and no selection (-1) stores 0; fillFunStuff
    // subtracts 1 again when it selects the input curve.
    record.inputCurve = input.inputCurveIndex < 0 ? 0 : input.inputCurveIndex + 1;
    // With no new mnemonic typed, the channel takes the input curve's text as its name.
    record.mnemonic = input.newMnemonic.empty() ? input.inputCurveText : input.newMnemonic;
    // Example: input "GR" with description "A=2 B=0 C=5 n=1" gives "was :GR A=2 B=0 C=5 n=1".
    record.history = "was :" + input.inputCurveText + " " + *description;

    // Pasted text can carry what the boxes refuse to take from the keyboard; a "|" inside a field
    // would shift every later field of the record.
    bool separatorInside =
        record.mnemonic.find('|') != std::string::npos || record.history.find('|') != std::string::npos;
    for (const std::string& p : record.parameters)
        separatorInside = separatorInside || p.find('|') != std::string::npos;
    if (separatorInside)
        return {RequestOutcome::Failed, {}};

    return {RequestOutcome::Built, formatFunctionRecord(record)};
}

std::string channelFunctionRecord(const platform::Grid& channels, int column)
{
    const std::string& record = channels.cellData(channelFunctionRow, column);
    if (record.empty() || channels.text(channelFunctionRow, column) == noFunctionText)
        return {};
    return record;
}

void storeFunctionRecord(platform::Grid& channels, int column, const std::string& record)
{
    const FunctionRecord parsed = parseFunctionRecord(record);
    // Parsing first means a record whose number is outside funTable clears the channel just as an
    // empty one does. Clearing the cell data too makes channelFunctionRecord return "" for it.
    if (record.empty() || !parsed.function) {
        channels.setText(channelFunctionRow, column, std::string(noFunctionText));
        channels.setCellData(channelFunctionRow, column, {});
        return;
    }
    channels.setCellData(channelFunctionRow, column, record);
    channels.setText(channelFunctionRow, column, std::string(curveFunction(*parsed.function)->caption));
    // Only the name row's text changes; its cell data, which keeps the input curve's mnemonic, is
    // left as it was.
    channels.setText(channelMnemRow, column, parsed.mnemonic);
}

} // namespace corvalet::functions
